#include "platform/com/localserver/wire_p.h"

#include "platform/com/variant.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QStringEncoder>

#include <cstring>

namespace platform::com::wire {

namespace {

// tText8: a text as UTF-8, half the bytes of tText's UTF-16 for most texts;
// tText keeps null texts and texts that are not well-formed UTF-16 as they are.
enum Tag : quint8 { tEmpty, tNull, tText, tInt32, tInt16, tBool, tDouble, tDate, tBytes, tList, tInt64, tText8 };

constexpr int kMaxDepth = 32;
constexpr quint32 kNullLength = 0xFFFFFFFF;
constexpr QDataStream::Version kDateVersion = QDataStream::Qt_6_4;

bool writeAt(Writer& out, const QVariant& v, int depth);

bool writeListAt(Writer& out, const QVariantList& values, int depth) {
  if (depth > kMaxDepth) return false;
  out.i32(qint32(values.size()));
  for (const QVariant& v : values)
    if (!writeAt(out, v, depth)) return false;
  return true;
}

// A date as a data stream writes it.
void writeDate(Writer& out, const QDateTime& d) {
  QByteArray bytes;
  QDataStream s(&bytes, QIODevice::WriteOnly);
  s.setVersion(kDateVersion);
  s << d;
  out.out().append(bytes);
}

bool writeAt(Writer& out, const QVariant& v, int depth) {
  switch (v.metaType().id()) {
    case QMetaType::UnknownType: out.u8(tEmpty); return true;
    case QMetaType::Nullptr: out.u8(tNull); return true;
    case QMetaType::QString: {
      const QString s = v.toString();
      const qsizetype start = out.out().size();
      out.u8(tText8);
      if (!s.isNull() && out.utf8(s)) return true;
      out.out().truncate(start);
      out.u8(tText);
      out.text(s);
      return true;
    }
    case QMetaType::Int: out.u8(tInt32); out.i32(qint32(v.toInt())); return true;
    case QMetaType::Short: out.u8(tInt16); out.i16(v.value<qint16>()); return true;
    case QMetaType::Bool: out.u8(tBool); out.u8(v.toBool() ? 1 : 0); return true;
    case QMetaType::Double: out.u8(tDouble); out.f64(v.toDouble()); return true;
    case QMetaType::QDateTime: out.u8(tDate); writeDate(out, v.toDateTime()); return true;
    case QMetaType::QByteArray: out.u8(tBytes); out.bytes(v.toByteArray()); return true;
    case QMetaType::QVariantList: out.u8(tList); return writeListAt(out, v.toList(), depth + 1);
    default: break;
  }
  if (kindOf(v) == Kind::Integer) {   // other integer widths travel as 64 bits
    out.u8(tInt64);
    out.i64(qint64(v.toLongLong()));
    return true;
  }
  return false;
}

bool readDate(Reader& in, QDateTime& d) {
  const qsizetype left = in.remaining();
  if (!in.ok() || left <= 0) return false;
  const char* at = in.take(0);
  QDataStream s(QByteArray::fromRawData(at, left));
  s.setVersion(kDateVersion);
  s >> d;
  return s.status() == QDataStream::Ok && in.take(qsizetype(s.device()->pos()));
}

bool readAt(Reader& in, QVariant& value, int depth);

bool readListAt(Reader& in, QVariantList& values, int depth) {
  if (depth > kMaxDepth) return false;
  qint32 count = 0;
  // Every value takes at least its tag byte.
  if (!in.i32(count) || quint32(count) > quint64(in.remaining())) return false;
  values.clear();
  values.reserve(qsizetype(quint32(count)));
  for (quint32 i = 0; i < quint32(count); ++i) {
    QVariant v;
    if (!readAt(in, v, depth)) return false;
    values.append(std::move(v));
  }
  return true;
}

template <typename T, typename Read>
bool readPlain(Reader& in, QVariant& value, Read read) {
  T t{};
  if (!(in.*read)(t)) return false;
  value = QVariant::fromValue(t);
  return true;
}

bool readAt(Reader& in, QVariant& value, int depth) {
  quint8 tag = 0;
  if (!in.u8(tag)) return false;
  switch (tag) {
    case tEmpty: value = QVariant(); return true;
    case tNull: value = null(); return true;
    case tText: return readPlain<QString>(in, value, &Reader::text);
    case tText8: {
      const char* utf8 = nullptr;
      qint32 length = 0;
      if (!in.counted(utf8, length)) return false;
      value = utf8 && length ? QString::fromUtf8(utf8, length) : QStringLiteral("");
      return true;
    }
    case tInt32: return readPlain<qint32>(in, value, &Reader::i32);
    case tInt16: return readPlain<qint16>(in, value, &Reader::i16);
    case tBool: {
      quint8 b = 0;
      if (!in.u8(b)) return false;
      value = b != 0;
      return true;
    }
    case tDouble: return readPlain<double>(in, value, &Reader::f64);
    case tDate: {
      QDateTime d;
      if (!readDate(in, d)) return false;
      value = d;
      return true;
    }
    case tBytes: return readPlain<QByteArray>(in, value, &Reader::bytes);
    case tInt64: return readPlain<qint64>(in, value, &Reader::i64);
    case tList: {
      QVariantList list;
      if (!readListAt(in, list, depth + 1)) return false;
      value = std::move(list);
      return true;
    }
    default: return false;
  }
}

}  // namespace

void Writer::number(quint64 v, int size) {
  char bytes[8] = {};
  for (int i = 0; i < size; ++i) bytes[i] = char(v >> (8 * (size - 1 - i)));
  out_.append(QByteArrayView(bytes, size));
}

bool Writer::utf8(QStringView v) {
  const qsizetype start = out_.size();
  QStringEncoder encoder(QStringEncoder::Utf8);
  i32(0);
  out_.resize(start + 4 + encoder.requiredSpace(v.size()));
  char* const from = out_.data() + start + 4;
  const char* const end = encoder.appendToBuffer(from, v);
  if (encoder.hasError()) {
    out_.truncate(start);
    return false;
  }
  const quint32 length = quint32(end - from);
  char* const field = out_.data() + start;
  for (int i = 0; i < 4; ++i) field[i] = char(length >> (8 * (3 - i)));
  out_.truncate(start + 4 + qsizetype(length));
  return true;
}

void Writer::f64(double v) {
  quint64 bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  number(bits, 8);
}

void Writer::bytes(const QByteArray& v) {
  if (v.isNull()) {
    i32(qint32(kNullLength));
    return;
  }
  i32(qint32(v.size()));
  out_.append(v);
}

void Writer::text(const QString& v) {
  if (v.isNull()) {
    i32(qint32(kNullLength));
    return;
  }
  i32(qint32(2 * v.size()));
  const qsizetype at = out_.size();
  out_.resize(at + 2 * v.size());
  char* to = out_.data() + at;
  for (const QChar c : v) {
    *to++ = char(c.unicode() >> 8);
    *to++ = char(c.unicode());
  }
}

const char* Reader::take(qsizetype n) {
  if (!ok_ || n < 0 || n > end_ - at_) {
    ok_ = false;
    return nullptr;
  }
  const char* at = at_;
  at_ += n;
  return at;
}

bool Reader::number(quint64& v, int size) {
  const char* p = take(size);
  if (!p) return false;
  v = 0;
  for (int i = 0; i < size; ++i) v = v << 8 | quint8(p[i]);
  return true;
}

bool Reader::u8(quint8& v) {
  const char* p = take(1);
  if (p) v = quint8(*p);
  return p;
}

bool Reader::i16(qint16& v) {
  quint64 n = 0;
  if (!number(n, 2)) return false;
  v = qint16(quint16(n));
  return true;
}

bool Reader::i32(qint32& v) {
  quint64 n = 0;
  if (!number(n, 4)) return false;
  v = qint32(quint32(n));
  return true;
}

bool Reader::i64(qint64& v) {
  quint64 n = 0;
  if (!number(n, 8)) return false;
  v = qint64(n);
  return true;
}

bool Reader::f64(double& v) {
  quint64 bits = 0;
  if (!number(bits, 8)) return false;
  std::memcpy(&v, &bits, sizeof v);
  return true;
}

bool Reader::counted(const char*& data, qint32& length) {
  if (!i32(length)) return false;
  if (quint32(length) == kNullLength) {
    data = nullptr;
    return true;
  }
  data = take(length);
  return data;
}

bool Reader::bytes(QByteArray& v) {
  const char* p = nullptr;
  qint32 length = 0;
  if (!counted(p, length)) return false;
  v = !p ? QByteArray() : length ? QByteArray(p, length) : QByteArray("");
  return true;
}

bool Reader::text(QString& v) {
  const char* p = nullptr;
  qint32 length = 0;
  if (!counted(p, length)) return false;
  if (!p) {
    v = QString();
    return true;
  }
  if (length % 2) {
    ok_ = false;
    return false;
  }
  v = length ? QString(length / 2, Qt::Uninitialized) : QStringLiteral("");
  QChar* to = v.data();
  for (qint32 i = 0; i < length; i += 2) *to++ = QChar(char16_t(quint8(p[i]) << 8 | quint8(p[i + 1])));
  return true;
}

bool write(Writer& out, const QVariant& value) { return writeAt(out, value, 0); }
bool writeList(Writer& out, const QVariantList& values) { return writeListAt(out, values, 0); }
bool read(Reader& in, QVariant& value) { return readAt(in, value, 0); }
bool readList(Reader& in, QVariantList& values) { return readListAt(in, values, 0); }

}  // namespace platform::com::wire
