#include "platform/wevt/evtxvalue.h"

#include "platform/eventlog/evtrecord.h"
#include "platform/runtime/codepage.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtEndian>

#include <cstring>

namespace platform::wevt {

namespace {

quint64 le(const QByteArray& b, int size) {
  quint64 v = 0;
  for (int i = qMin(size, int(b.size())) - 1; i >= 0; --i) v = (v << 8) | quint8(b[i]);
  return v;
}

int sizeOf(quint8 type) {
  switch (type) {
    case EvtVarTypeSByte: case EvtVarTypeByte: return 1;
    case EvtVarTypeInt16: case EvtVarTypeUInt16: return 2;
    case EvtVarTypeInt32: case EvtVarTypeUInt32: case EvtVarTypeHexInt32: case EvtVarTypeSingle: case EvtVarTypeBoolean: return 4;
    case EvtVarTypeInt64: case EvtVarTypeUInt64: case EvtVarTypeHexInt64: case EvtVarTypeDouble: case EvtVarTypeFileTime: return 8;
    case EvtVarTypeGuid: case EvtVarTypeSysTime: return 16;
    default: return 0;
  }
}

QString guidText(const QByteArray& b) {
  if (b.size() < 16) return QString();
  const char* p = b.constData();
  return QStringLiteral("{%1-%2-%3-%4-%5}")
      .arg(qFromLittleEndian<quint32>(p), 8, 16, QLatin1Char('0'))
      .arg(qFromLittleEndian<quint16>(p + 4), 4, 16, QLatin1Char('0'))
      .arg(qFromLittleEndian<quint16>(p + 6), 4, 16, QLatin1Char('0'))
      .arg(QString::fromLatin1(b.mid(8, 2).toHex()))
      .arg(QString::fromLatin1(b.mid(10, 6).toHex()))
      .toUpper();
}

QString sysTimeText(const QByteArray& b) {
  if (b.size() < 16) return QString();
  const char* p = b.constData();
  auto w = [&](int i) { return int(qFromLittleEndian<quint16>(p + 2 * i)); };
  return QStringLiteral("%1-%2-%3T%4:%5:%6.%7Z")
      .arg(w(0), 4, 10, QLatin1Char('0')).arg(w(1), 2, 10, QLatin1Char('0')).arg(w(3), 2, 10, QLatin1Char('0'))
      .arg(w(4), 2, 10, QLatin1Char('0')).arg(w(5), 2, 10, QLatin1Char('0')).arg(w(6), 2, 10, QLatin1Char('0'))
      .arg(qint64(w(7)) * 1000000, 9, 10, QLatin1Char('0'));
}

QString scalarText(quint8 type, const QByteArray& b) {
  const quint64 v = le(b, sizeOf(type));
  switch (type) {
    case EvtVarTypeNull: return QString();
    case EvtVarTypeString: case EvtVarTypeAnsiString: return Value{type, b}.string();
    case EvtVarTypeSByte: return QString::number(qint8(v));
    case EvtVarTypeInt16: return QString::number(qint16(v));
    case EvtVarTypeInt32: return QString::number(qint32(v));
    case EvtVarTypeInt64: return QString::number(qint64(v));
    case EvtVarTypeByte: case EvtVarTypeUInt16: case EvtVarTypeUInt32: case EvtVarTypeUInt64: return QString::number(v);
    case EvtVarTypeSingle: { float f; quint32 u = quint32(v); std::memcpy(&f, &u, 4); return QString::number(double(f), 'g', 7); }
    case EvtVarTypeDouble: { double d; std::memcpy(&d, &v, 8); return QString::number(d, 'g', 15); }
    case EvtVarTypeBoolean: return v ? QStringLiteral("true") : QStringLiteral("false");
    case EvtVarTypeBinary: return QString::fromLatin1(b.toHex()).toUpper();
    case EvtVarTypeGuid: return guidText(b);
    case EvtVarTypeSizeT: return QStringLiteral("0x%1").arg(le(b, int(b.size())), b.size() == 4 ? 8 : 16, 16, QLatin1Char('0'));
    case EvtVarTypeFileTime: return fileTimeText(v);
    case EvtVarTypeSysTime: return sysTimeText(b);
    case EvtVarTypeSid: return eventlog::sidText(b);
    case EvtVarTypeHexInt32: return QStringLiteral("0x%1").arg(v, 8, 16, QLatin1Char('0'));
    case EvtVarTypeHexInt64: return QStringLiteral("0x%1").arg(v, 16, 16, QLatin1Char('0'));
    default: return QString::fromLatin1(b.toHex()).toUpper();
  }
}

}  // namespace

quint64 Value::integer() const { return le(bytes, sizeOf(type & 0x7F) ? sizeOf(type & 0x7F) : int(bytes.size())); }

QString Value::string() const {
  if (type == EvtVarTypeAnsiString) {
    QByteArray b = bytes;
    const qsizetype z = b.indexOf('\0');
    if (z >= 0) b.truncate(z);
    return runtime::fromAnsi(b);
  }
  QString s(bytes.size() / 2, Qt::Uninitialized);
  std::memcpy(s.data(), bytes.constData(), size_t(s.size()) * 2);
  const qsizetype z = s.indexOf(QChar(0));
  if (z >= 0) s.truncate(z);
  return s;
}

Value Value::ofString(const QString& s) {
  return Value{EvtVarTypeString, QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2)};
}

Value Value::ofInteger(quint8 type, quint64 v) {
  QByteArray b(sizeOf(type), '\0');
  for (int i = 0; i < b.size(); ++i) b[i] = char((v >> (8 * i)) & 0xFF);
  return Value{type, b};
}

QString fileTimeText(quint64 fileTime) {
  const qint64 seconds = qint64(fileTime / 10000000) - 11644473600LL;
  const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
  return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(".%1Z").arg(qint64(fileTime % 10000000) * 100, 9, 10, QLatin1Char('0'));
}

std::vector<Value> arrayItems(const Value& v) {
  const quint8 item = v.type & 0x7F;
  std::vector<Value> out;
  if (item == EvtVarTypeString) {
    QString all(v.bytes.size() / 2, Qt::Uninitialized);
    std::memcpy(all.data(), v.bytes.constData(), size_t(all.size()) * 2);
    QStringList parts = all.split(QChar(0));
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    for (const QString& p : parts) out.push_back(Value::ofString(p));
  } else if (const int n = sizeOf(item); n > 0) {
    for (qsizetype at = 0; at + n <= v.bytes.size(); at += n) out.push_back(Value{item, v.bytes.mid(at, n)});
  } else if (!v.bytes.isEmpty()) {
    out.push_back(Value{item, v.bytes});
  }
  return out;
}

QString valueText(const Value& v) {
  if (!(v.type & EVT_VARIANT_TYPE_ARRAY)) return scalarText(v.type, v.bytes);
  QStringList parts;
  for (const Value& item : arrayItems(v)) parts << scalarText(item.type, item.bytes);
  return parts.join(QLatin1Char('\n'));
}

}  // namespace platform::wevt
