// The byte form of automation values between a client and its local server.
// Each value is a tag and its data; reading checks every tag, count and
// length, so a malformed message is refused rather than trusted. Numbers,
// texts and byte arrays are laid out as Qt's data streams (version 6.4) lay
// them out, written and read straight in memory.
#pragma once

#include "platform/private.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace platform::com::wire {

// Appends to a message.
class CORVANA_PLATFORM_INTERNAL_EXPORT Writer {
public:
  explicit Writer(QByteArray& out) : out_(out) {}
  void u8(quint8 v) { out_.append(char(v)); }
  void i16(qint16 v) { number(quint64(quint16(v)), 2); }
  void i32(qint32 v) { number(quint64(quint32(v)), 4); }
  void i64(qint64 v) { number(quint64(v), 8); }
  void f64(double v);
  // A length of 0xFFFFFFFF stands for a null text or byte array.
  void bytes(const QByteArray& v);
  void text(const QString& v);
  // A text as UTF-8, its length first; false, with nothing written, for a
  // text that is not well-formed UTF-16.
  bool utf8(QStringView v);
  QByteArray& out() { return out_; }

private:
  void number(quint64 v, int size);
  QByteArray& out_;
};

// Reads a message from its start; after a failure every read fails.
class CORVANA_PLATFORM_INTERNAL_EXPORT Reader {
public:
  explicit Reader(const QByteArray& in) : at_(in.constData()), end_(in.constData() + in.size()) {}
  bool u8(quint8& v);
  bool i16(qint16& v);
  bool i32(qint32& v);
  bool i64(qint64& v);
  bool f64(double& v);
  bool bytes(QByteArray& v);
  bool text(QString& v);
  // A length field and the bytes it counts; data is nullptr for a null
  // text or byte array.
  bool counted(const char*& data, qint32& length);
  // The next n bytes, which are then passed; nullptr when fewer remain.
  const char* take(qsizetype n);
  qsizetype remaining() const { return end_ - at_; }
  bool atEnd() const { return ok_ && at_ == end_; }
  bool ok() const { return ok_; }

private:
  bool number(quint64& v, int size);
  const char* at_;
  const char* end_;
  bool ok_ = true;
};

// Writes value; false for a value that cannot cross processes (an object
// reference, an unsupported type).
CORVANA_PLATFORM_INTERNAL_EXPORT bool write(Writer& out, const QVariant& value);
CORVANA_PLATFORM_INTERNAL_EXPORT bool writeList(Writer& out, const QVariantList& values);
// Reads one value; false on malformed data.
CORVANA_PLATFORM_INTERNAL_EXPORT bool read(Reader& in, QVariant& value);
CORVANA_PLATFORM_INTERNAL_EXPORT bool readList(Reader& in, QVariantList& values);

}  // namespace platform::com::wire
