#include "platform/com/localserver/wire_p.h"

#include "platform/com/variant.h"

#include <QDateTime>
#include <QIODevice>
#include <QtEndian>

#include <string>

namespace platform::com::wire {

namespace {

// tText8: a text as UTF-8, half the bytes of tText's UTF-16 for most texts;
// tText keeps null texts and texts that are not well-formed UTF-16 as they are.
enum Tag : quint8 { tEmpty, tNull, tText, tInt32, tInt16, tBool, tDouble, tDate, tBytes, tList, tInt64, tText8 };

constexpr int kMaxDepth = 32;
// QDataStream's length of a null byte array or text, and the mark of a 64-bit length.
constexpr quint32 kNullLength = 0xFFFFFFFFu, kExtendedLength = 0xFFFFFFFEu;

// The values are written and read here byte by byte in the form QDataStream
// gives them (the stream's byte order and version), a whole value at a time:
// a batch of records is thousands of small values, and a stream operator per
// tag, count and text costs more than the values themselves. Dates, doubles
// and UTF-16 texts, which are rare, go through a QDataStream of their own.

class Writer {
public:
  explicit Writer(const QDataStream& format) : bigEndian_(format.byteOrder() == QDataStream::BigEndian), version_(format.version()) {}

  bool value(const QVariant& v, int depth) {
    switch (v.metaType().id()) {
      case QMetaType::UnknownType: tag(tEmpty); return true;
      case QMetaType::Nullptr: tag(tNull); return true;
      case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.isNull() || !QStringView(s).isValidUtf16()) streamed(tText, [&](QDataStream& out) { out << s; });
        else {
          tag(tText8);
          utf8(s);
        }
        return true;
      }
      case QMetaType::Int: tag(tInt32); number(quint32(v.toInt())); return true;
      case QMetaType::Short: tag(tInt16); number(quint16(v.value<qint16>())); return true;
      case QMetaType::Bool: tag(tBool); out_.push_back(char(v.toBool() ? 1 : 0)); return true;
      case QMetaType::Double: streamed(tDouble, [&](QDataStream& out) { out << v.toDouble(); }); return true;
      case QMetaType::QDateTime: streamed(tDate, [&](QDataStream& out) { out << v.toDateTime(); }); return true;
      case QMetaType::QByteArray: tag(tBytes); bytes(v.toByteArray()); return true;
      case QMetaType::QVariantList: tag(tList); return list(v.toList(), depth + 1);
      default: break;
    }
    if (kindOf(v) == Kind::Integer) {   // other integer widths travel as 64 bits
      tag(tInt64);
      number(quint64(v.toLongLong()));
      return true;
    }
    return false;
  }

  bool list(const QVariantList& values, int depth) {
    if (depth > kMaxDepth) return false;
    number(quint32(values.size()));
    for (const QVariant& v : values)
      if (!value(v, depth)) return false;
    return true;
  }

  bool writeTo(QDataStream& out) const { return qsizetype(out.writeRawData(out_.data(), int(out_.size()))) == qsizetype(out_.size()); }

private:
  void tag(Tag t) { out_.push_back(char(t)); }

  template <typename T>
  void number(T n) {
    const T wire = bigEndian_ ? qToBigEndian(n) : qToLittleEndian(n);
    out_.append(reinterpret_cast<const char*>(&wire), sizeof wire);
  }

  void bytes(const QByteArray& b) {
    if (b.isNull()) return number(kNullLength);
    number(quint32(b.size()));
    out_.append(b.constData(), size_t(b.size()));
  }

  // A well-formed text as UTF-8 with its length; plain ASCII is copied
  // across without a converted copy of its own.
  void utf8(const QString& s) {
    for (const QChar c : s)
      if (c.unicode() >= 0x80) return bytes(s.toUtf8());
    number(quint32(s.size()));
    for (const QChar c : s) out_.push_back(char(c.unicode()));
  }

  template <typename Put>
  void streamed(Tag t, Put put) {
    tag(t);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(bigEndian_ ? QDataStream::BigEndian : QDataStream::LittleEndian);
    out.setVersion(version_);
    put(out);
    out_.append(data.constData(), size_t(data.size()));
  }

  std::string out_;
  bool bigEndian_;
  int version_;
};

class Reader {
public:
  Reader(const QDataStream& format, const QByteArray& data)
      : data_(data), p_(data.constData()), end_(p_ + data.size()), bigEndian_(format.byteOrder() == QDataStream::BigEndian),
        version_(format.version()) {}

  qsizetype consumed() const { return p_ - data_.constData(); }

  bool value(QVariant& v, int depth) {
    quint8 t = 0;
    if (!number(t)) return false;
    switch (t) {
      case tEmpty: v = QVariant(); return true;
      case tNull: v = null(); return true;
      case tText: return streamed<QString>(v);
      case tText8: {
        const char* text = nullptr;
        qint64 size = 0;
        if (!bytes(text, size)) return false;
        v = text ? QString::fromUtf8(text, size) : QString::fromUtf8("");
        return true;
      }
      case tInt32: return plain<quint32, qint32>(v);
      case tInt16: return plain<quint16, qint16>(v);
      case tBool: {
        quint8 b = 0;
        if (!number(b)) return false;
        v = QVariant(b != 0);
        return true;
      }
      case tDouble: return streamed<double>(v);
      case tDate: return streamed<QDateTime>(v);
      case tBytes: {
        const char* b = nullptr;
        qint64 size = 0;
        if (!bytes(b, size)) return false;
        v = b ? QByteArray(b, size) : QByteArray();
        return true;
      }
      case tInt64: return plain<quint64, qint64>(v);
      case tList: {
        QVariantList values;
        if (!list(values, depth + 1)) return false;
        v = values;
        return true;
      }
      default: return false;
    }
  }

  bool list(QVariantList& values, int depth) {
    if (depth > kMaxDepth) return false;
    quint32 count = 0;
    // Every value takes at least its tag byte.
    if (!number(count) || count > quint64(end_ - p_)) return false;
    values.clear();
    values.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
      QVariant v;
      if (!value(v, depth)) return false;
      values.append(std::move(v));
    }
    return true;
  }

private:
  template <typename T>
  bool number(T& n) {
    if (end_ - p_ < qsizetype(sizeof n)) return false;
    n = bigEndian_ ? qFromBigEndian<T>(p_) : qFromLittleEndian<T>(p_);
    p_ += sizeof n;
    return true;
  }

  template <typename Wire, typename T>
  bool plain(QVariant& v) {
    Wire n = 0;
    if (!number(n)) return false;
    v = QVariant::fromValue(T(n));
    return true;
  }

  // A byte array's data: nullptr for a null one.
  bool bytes(const char*& data, qint64& size) {
    quint32 length = 0;
    if (!number(length)) return false;
    data = nullptr;
    size = 0;
    if (length == kNullLength) return true;
    size = length;
    if (length == kExtendedLength) {
      quint64 extended = 0;
      if (!number(extended) || extended > quint64(end_ - p_)) return false;
      size = qint64(extended);
    }
    if (size > end_ - p_) return false;
    data = p_;
    p_ += size;
    return true;
  }

  template <typename T>
  bool streamed(QVariant& v) {
    const QByteArray rest = QByteArray::fromRawData(p_, end_ - p_);
    QDataStream in(rest);
    in.setByteOrder(bigEndian_ ? QDataStream::BigEndian : QDataStream::LittleEndian);
    in.setVersion(version_);
    T t{};
    in >> t;
    if (in.status() != QDataStream::Ok) return false;
    p_ += in.device()->pos();
    v = QVariant::fromValue(t);
    return true;
  }

  const QByteArray& data_;
  const char* p_;
  const char* end_;
  bool bigEndian_;
  int version_;
};

template <typename Write>
bool writeWith(QDataStream& out, Write write) {
  Writer w(out);
  return write(w) && w.writeTo(out);
}

template <typename Read>
bool readWith(QDataStream& in, Read read) {
  if (in.status() != QDataStream::Ok || !in.device()) return false;
  const QByteArray rest = in.device()->peek(in.device()->bytesAvailable());
  Reader r(in, rest);
  if (!read(r)) return false;
  return in.skipRawData(int(r.consumed())) == r.consumed();
}

}  // namespace

bool write(QDataStream& out, const QVariant& value) {
  return writeWith(out, [&](Writer& w) { return w.value(value, 0); });
}
bool writeList(QDataStream& out, const QVariantList& values) {
  return writeWith(out, [&](Writer& w) { return w.list(values, 0); });
}
bool read(QDataStream& in, QVariant& value) {
  return readWith(in, [&](Reader& r) { return r.value(value, 0); });
}
bool readList(QDataStream& in, QVariantList& values) {
  return readWith(in, [&](Reader& r) { return r.list(values, 0); });
}

}  // namespace platform::com::wire
