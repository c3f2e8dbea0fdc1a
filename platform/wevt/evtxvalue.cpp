#include "platform/wevt/evtxvalue.h"

#include "platform/eventlog/evtrecord.h"
#include "platform/runtime/codepage.h"

#include <QtEndian>

#include <cstdio>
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

// "0x" and the number in lower-case hexadecimal, at least digits long.
QString hexText(quint64 v, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%0*llx", digits, static_cast<unsigned long long>(v));
  return QString::fromLatin1(text);
}

QString guidText(const QByteArray& b) {
  if (b.size() < 16) return QString();
  const char* p = b.constData();
  const auto byte = [&](int i) { return unsigned(quint8(p[i])); };
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(qFromLittleEndian<quint32>(p)),
                unsigned(qFromLittleEndian<quint16>(p + 4)), unsigned(qFromLittleEndian<quint16>(p + 6)), byte(8), byte(9), byte(10), byte(11),
                byte(12), byte(13), byte(14), byte(15));
  return QString::fromLatin1(text);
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
    case EvtVarTypeHexInt32: return hexText(v, 8);
    case EvtVarTypeHexInt64: return hexText(v, 16);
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
  // Days since 1601-01-01 to a civil date (the proleptic Gregorian calendar).
  const quint64 seconds = fileTime / 10000000;
  const qint64 days = qint64(seconds / 86400) + 584694;   // counted from 0000-03-01
  const qint64 era = days / 146097, doe = days % 146097;
  const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const qint64 mp = (5 * doy + 2) / 153;
  const qint64 day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
  const qint64 year = yoe + era * 400 + (month <= 2);
  const quint64 inDay = seconds % 86400;
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02llu:%02llu:%02llu.%09lluZ", static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<unsigned long long>(inDay / 3600), static_cast<unsigned long long>(inDay / 60 % 60),
                static_cast<unsigned long long>(inDay % 60), static_cast<unsigned long long>(fileTime % 10000000 * 100));
  return QString::fromLatin1(text);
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
