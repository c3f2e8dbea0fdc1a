#include "platform/com/localserver/wire_p.h"

#include "platform/com/variant.h"

#include <QDateTime>
#include <QIODevice>

namespace platform::com::wire {

namespace {

// tText8: a text as UTF-8, half the bytes of tText's UTF-16 for most texts;
// tText keeps null texts and texts that are not well-formed UTF-16 as they are.
enum Tag : quint8 { tEmpty, tNull, tText, tInt32, tInt16, tBool, tDouble, tDate, tBytes, tList, tInt64, tText8 };

constexpr int kMaxDepth = 32;

bool writeAt(QDataStream& out, const QVariant& v, int depth);

bool writeListAt(QDataStream& out, const QVariantList& values, int depth) {
  if (depth > kMaxDepth) return false;
  out << quint32(values.size());
  for (const QVariant& v : values)
    if (!writeAt(out, v, depth)) return false;
  return true;
}

bool writeAt(QDataStream& out, const QVariant& v, int depth) {
  switch (v.metaType().id()) {
    case QMetaType::UnknownType: out << quint8(tEmpty); return true;
    case QMetaType::Nullptr: out << quint8(tNull); return true;
    case QMetaType::QString: {
      const QString s = v.toString();
      if (s.isNull() || !QStringView(s).isValidUtf16()) out << quint8(tText) << s;
      else out << quint8(tText8) << s.toUtf8();
      return true;
    }
    case QMetaType::Int: out << quint8(tInt32) << qint32(v.toInt()); return true;
    case QMetaType::Short: out << quint8(tInt16) << qint16(v.value<qint16>()); return true;
    case QMetaType::Bool: out << quint8(tBool) << v.toBool(); return true;
    case QMetaType::Double: out << quint8(tDouble) << v.toDouble(); return true;
    case QMetaType::QDateTime: out << quint8(tDate) << v.toDateTime(); return true;
    case QMetaType::QByteArray: out << quint8(tBytes) << v.toByteArray(); return true;
    case QMetaType::QVariantList: out << quint8(tList); return writeListAt(out, v.toList(), depth + 1);
    default: break;
  }
  if (kindOf(v) == Kind::Integer) {   // other integer widths travel as 64 bits
    out << quint8(tInt64) << qint64(v.toLongLong());
    return true;
  }
  return false;
}

template <typename T>
bool readPlain(QDataStream& in, QVariant& value) {
  T t{};
  in >> t;
  value = QVariant::fromValue(t);
  return in.status() == QDataStream::Ok;
}

bool readAt(QDataStream& in, QVariant& value, int depth);

bool readListAt(QDataStream& in, QVariantList& values, int depth) {
  if (depth > kMaxDepth) return false;
  quint32 count = 0;
  in >> count;
  // Every value takes at least its tag byte.
  if (in.status() != QDataStream::Ok || count > quint64(in.device()->bytesAvailable())) return false;
  values.clear();
  values.reserve(qsizetype(count));
  for (quint32 i = 0; i < count; ++i) {
    QVariant v;
    if (!readAt(in, v, depth)) return false;
    values.append(v);
  }
  return true;
}

bool readAt(QDataStream& in, QVariant& value, int depth) {
  quint8 tag = 0;
  in >> tag;
  if (in.status() != QDataStream::Ok) return false;
  switch (tag) {
    case tEmpty: value = QVariant(); return true;
    case tNull: value = null(); return true;
    case tText: return readPlain<QString>(in, value);
    case tText8: {
      QByteArray utf8;
      in >> utf8;
      value = QString::fromUtf8(utf8.isNull() ? QByteArray("") : utf8);
      return in.status() == QDataStream::Ok;
    }
    case tInt32: return readPlain<qint32>(in, value);
    case tInt16: return readPlain<qint16>(in, value);
    case tBool: return readPlain<bool>(in, value);
    case tDouble: return readPlain<double>(in, value);
    case tDate: return readPlain<QDateTime>(in, value);
    case tBytes: return readPlain<QByteArray>(in, value);
    case tInt64: return readPlain<qint64>(in, value);
    case tList: {
      QVariantList list;
      if (!readListAt(in, list, depth + 1)) return false;
      value = list;
      return true;
    }
    default: return false;
  }
}

}  // namespace

bool write(QDataStream& out, const QVariant& value) { return writeAt(out, value, 0); }
bool writeList(QDataStream& out, const QVariantList& values) { return writeListAt(out, values, 0); }
bool read(QDataStream& in, QVariant& value) { return readAt(in, value, 0); }
bool readList(QDataStream& in, QVariantList& values) { return readListAt(in, values, 0); }

}  // namespace platform::com::wire
