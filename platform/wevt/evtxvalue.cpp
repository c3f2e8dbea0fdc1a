#include "platform/wevt/evtxvalue.h"

#include "platform/eventlog/evtrecord.h"
#include "platform/runtime/codepage.h"

#include <QtEndian>

#include <algorithm>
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

// Writes v's decimal digits, at least width of them, at p; answers the end.
char* decimal(char* p, quint64 v, int width = 1) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v);
  while (n < width) digits[n++] = '0';
  while (n) *p++ = digits[--n];
  return p;
}

char* signedDecimal(char* p, qint64 v) {
  if (v < 0) *p++ = '-';
  return decimal(p, v < 0 ? 0 - quint64(v) : quint64(v));
}

// Writes v's hexadecimal digits, exactly width of them, at p.
char* hex(char* p, quint64 v, int width, bool upper) {
  const char* const digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  for (int i = width - 1; i >= 0; --i) p[i] = digits[(v >> (4 * (width - 1 - i))) & 0xF];
  return p + width;
}

// "0x" and the number in lower-case hexadecimal, at least digits long.
char* hexNumber(char* p, quint64 v, int digits) {
  int width = 1;
  while (width < 16 && (v >> (4 * width))) ++width;
  *p++ = '0', *p++ = 'x';
  return hex(p, v, qMax(width, digits), false);
}

char* guidText(char* p, const char* b) {
  const auto byte = [&](int i) { return quint64(quint8(b[i])); };
  *p++ = '{';
  p = hex(p, qFromLittleEndian<quint32>(b), 8, true);
  *p++ = '-';
  p = hex(p, qFromLittleEndian<quint16>(b + 4), 4, true);
  *p++ = '-';
  p = hex(p, qFromLittleEndian<quint16>(b + 6), 4, true);
  *p++ = '-';
  for (int i = 8; i < 16; ++i) {
    if (i == 10) *p++ = '-';
    p = hex(p, byte(i), 2, true);
  }
  *p++ = '}';
  return p;
}

// "2013-10-23T16:22:39." and the fraction's digits and "Z".
char* timeText(char* p, quint64 year, quint64 month, quint64 day, quint64 hour, quint64 minute, quint64 second, quint64 nanoseconds) {
  p = decimal(p, year, 4);
  *p++ = '-';
  p = decimal(p, month, 2);
  *p++ = '-';
  p = decimal(p, day, 2);
  *p++ = 'T';
  p = decimal(p, hour, 2);
  *p++ = ':';
  p = decimal(p, minute, 2);
  *p++ = ':';
  p = decimal(p, second, 2);
  *p++ = '.';
  p = decimal(p, nanoseconds, 9);
  *p++ = 'Z';
  return p;
}

char* sysTimeText(char* p, const char* b) {
  auto w = [&](int i) { return quint64(qFromLittleEndian<quint16>(b + 2 * i)); };
  return timeText(p, w(0), w(1), w(3), w(4), w(5), w(6), w(7) * 1000000);
}

char* fileTimeText(char* p, quint64 fileTime) {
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
  return timeText(p, quint64(year), quint64(month), quint64(day), inDay / 3600, inDay / 60 % 60, inDay % 60, fileTime % 10000000 * 100);
}

// The text of a value of a type whose text is ASCII that never needs
// escaping (numbers, times, identifiers), written at p (room for 64
// characters); nullptr for the other types.
char* plainText(char* p, quint8 type, const QByteArray& b) {
  const quint64 v = le(b, sizeOf(type));
  switch (type) {
    case EvtVarTypeSByte: return signedDecimal(p, qint8(v));
    case EvtVarTypeInt16: return signedDecimal(p, qint16(v));
    case EvtVarTypeInt32: return signedDecimal(p, qint32(v));
    case EvtVarTypeInt64: return signedDecimal(p, qint64(v));
    case EvtVarTypeByte: case EvtVarTypeUInt16: case EvtVarTypeUInt32: case EvtVarTypeUInt64: return decimal(p, v);
    case EvtVarTypeBoolean: return v ? std::copy_n("true", 4, p) : std::copy_n("false", 5, p);
    case EvtVarTypeGuid: return b.size() < 16 ? p : guidText(p, b.constData());
    case EvtVarTypeSizeT: *p++ = '0', *p++ = 'x'; return hex(p, le(b, int(b.size())), b.size() == 4 ? 8 : 16, false);
    case EvtVarTypeFileTime: return fileTimeText(p, v);
    case EvtVarTypeSysTime: return b.size() < 16 ? p : sysTimeText(p, b.constData());
    case EvtVarTypeHexInt32: return hexNumber(p, v, 8);
    case EvtVarTypeHexInt64: return hexNumber(p, v, 16);
    default: return nullptr;
  }
}

// The bytes in upper-case hexadecimal, two digits each.
QString upperHex(const QByteArray& b) {
  QString text(2 * b.size(), Qt::Uninitialized);
  char16_t* p = reinterpret_cast<char16_t*>(text.data());
  for (const char c : b) {
    *p++ = u"0123456789ABCDEF"[quint8(c) >> 4];
    *p++ = u"0123456789ABCDEF"[quint8(c) & 0xF];
  }
  return text;
}

QString scalarText(quint8 type, const QByteArray& b) {
  char text[64];
  if (const char* end = plainText(text, type, b)) return QString::fromLatin1(text, end - text);
  const quint64 v = le(b, sizeOf(type));
  switch (type) {
    case EvtVarTypeNull: return QString();
    case EvtVarTypeString: case EvtVarTypeAnsiString: return Value{type, b}.string();
    case EvtVarTypeSingle: { float f; quint32 u = quint32(v); std::memcpy(&f, &u, 4); return QString::number(double(f), 'g', 7); }
    case EvtVarTypeDouble: { double d; std::memcpy(&d, &v, 8); return QString::number(d, 'g', 15); }
    case EvtVarTypeSid: return eventlog::sidText(b);
    default: return upperHex(b);   // binary values and types without a text of their own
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

char* asciiValueText(char* p, const Value& v) { return plainText(p, v.type, v.bytes); }

QString fileTimeText(quint64 fileTime) {
  char text[64];
  return QString::fromLatin1(text, fileTimeText(text, fileTime) - text);
}

bool nextArrayItem(const Value& v, qsizetype& at, Value& item) {
  const quint8 type = v.type & 0x7F;
  const char* data = v.bytes.constData();
  qsizetype end = v.bytes.size();
  qsizetype size = sizeOf(type);
  if (type == EvtVarTypeString) {
    // Strings end at a zero character; the last one may go without it.
    end = end / 2 * 2;
    if (at >= end) return false;
    size = 0;
    while (at + size < end && (data[at + size] || data[at + size + 1])) size += 2;
    item = Value{type, QByteArray::fromRawData(data + at, size)};
    at += size + 2;
    return true;
  }
  if (size == 0) size = at == 0 ? end : 0;   // an item type of no fixed size: the bytes are one item
  if (size == 0 || at + size > end) return false;
  item = Value{type, QByteArray::fromRawData(data + at, size)};
  at += size;
  return true;
}

std::vector<Value> arrayItems(const Value& v) {
  std::vector<Value> out;
  Value item;
  for (qsizetype at = 0; nextArrayItem(v, at, item);) out.push_back(Value{item.type, QByteArray(item.bytes.constData(), item.bytes.size())});
  return out;
}

void appendValueText(QString& out, const Value& v) {
  if (v.type == EvtVarTypeString) {
    const qsizetype from = out.size(), chars = v.bytes.size() / 2;
    out.resize(from + chars);
    std::memcpy(out.data() + from, v.bytes.constData(), size_t(chars) * 2);
    const qsizetype zero = out.indexOf(QChar(0), from);
    if (zero >= 0) out.truncate(zero);
    return;
  }
  char text[64];
  if (const char* end = plainText(text, v.type, v.bytes)) out += QLatin1String(text, end - text);
  else out += valueText(v);
}

QString valueText(const Value& v) {
  if (!(v.type & EVT_VARIANT_TYPE_ARRAY)) return scalarText(v.type, v.bytes);
  QStringList parts;
  for (const Value& item : arrayItems(v)) parts << scalarText(item.type, item.bytes);
  return parts.join(QLatin1Char('\n'));
}

}  // namespace platform::wevt
