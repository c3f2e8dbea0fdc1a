#include "platform/wevt/evtxtree.h"

#include "platform/wevt/evtxbytes_p.h"
#include "platform/wevt/evtxforeign_p.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::wevt::evtx {

namespace {

std::uint64_t widened(const std::string& b, int size) {
  std::uint64_t v = 0;
  for (int i = std::min(size, int(b.size())) - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(b[size_t(i)]);
  return v;
}

}  // namespace

int fixedSize(std::uint8_t type) {
  switch (type) {
    case EvtVarTypeSByte: case EvtVarTypeByte: return 1;
    case EvtVarTypeInt16: case EvtVarTypeUInt16: return 2;
    case EvtVarTypeInt32: case EvtVarTypeUInt32: case EvtVarTypeHexInt32: case EvtVarTypeSingle: case EvtVarTypeBoolean: return 4;
    case EvtVarTypeInt64: case EvtVarTypeUInt64: case EvtVarTypeHexInt64: case EvtVarTypeDouble: case EvtVarTypeFileTime: return 8;
    case EvtVarTypeGuid: case EvtVarTypeSysTime: return 16;
    default: return 0;
  }
}

namespace {

// Writes v's decimal digits, at least width of them, at p; answers the end.
char* decimal(char* p, std::uint64_t v, int width = 1) {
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

char* signedDecimal(char* p, std::int64_t v) {
  if (v < 0) *p++ = '-';
  return decimal(p, v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v));
}

// Writes v's hexadecimal digits, exactly width of them, at p.
char* hex(char* p, std::uint64_t v, int width, bool upper) {
  const char* const digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  for (int i = width - 1; i >= 0; --i) p[i] = digits[(v >> (4 * (width - 1 - i))) & 0xF];
  return p + width;
}

// "0x" and the number in lower-case hexadecimal, at least digits long.
char* hexNumber(char* p, std::uint64_t v, int digits) {
  int width = 1;
  while (width < 16 && (v >> (4 * width))) ++width;
  *p++ = '0', *p++ = 'x';
  return hex(p, v, std::max(width, digits), false);
}

char* guidText(char* p, const char* b) {
  const auto byte = [&](int i) { return std::uint64_t(std::uint8_t(b[i])); };
  *p++ = '{';
  p = hex(p, le32(b), 8, true);
  *p++ = '-';
  p = hex(p, le16(b + 4), 4, true);
  *p++ = '-';
  p = hex(p, le16(b + 6), 4, true);
  *p++ = '-';
  for (int i = 8; i < 16; ++i) {
    if (i == 10) *p++ = '-';
    p = hex(p, byte(i), 2, true);
  }
  *p++ = '}';
  return p;
}

// "2013-10-23T16:22:39." and the fraction's digits and "Z".
char* timeText(char* p, std::uint64_t year, std::uint64_t month, std::uint64_t day, std::uint64_t hour, std::uint64_t minute, std::uint64_t second,
               std::uint64_t nanoseconds) {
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
  auto w = [&](int i) { return std::uint64_t(le16(b + 2 * i)); };
  return timeText(p, w(0), w(1), w(3), w(4), w(5), w(6), w(7) * 1000000);
}

// The text of a value of a type whose text is ASCII that never needs
// escaping (numbers, times, identifiers), written at p (room for 64
// characters); nullptr for the other types.
char* plainText(char* p, std::uint8_t type, const std::string& b) {
  const std::uint64_t v = widened(b, fixedSize(type));
  switch (type) {
    case EvtVarTypeSByte: return signedDecimal(p, std::int8_t(v));
    case EvtVarTypeInt16: return signedDecimal(p, std::int16_t(v));
    case EvtVarTypeInt32: return signedDecimal(p, std::int32_t(v));
    case EvtVarTypeInt64: return signedDecimal(p, std::int64_t(v));
    case EvtVarTypeByte: case EvtVarTypeUInt16: case EvtVarTypeUInt32: case EvtVarTypeUInt64: return decimal(p, v);
    case EvtVarTypeBoolean: return v ? std::copy_n("true", 4, p) : std::copy_n("false", 5, p);
    case EvtVarTypeGuid: return b.size() < 16 ? p : guidText(p, b.data());
    case EvtVarTypeSizeT: return hexNumber(p, widened(b, int(b.size())), 1);   // "0x24c", as the platform writes a size
    case EvtVarTypeFileTime: return fileTimeText(p, v);
    case EvtVarTypeSysTime: return b.size() < 16 ? p : sysTimeText(p, b.data());
    case EvtVarTypeHexInt32: return hexNumber(p, v, 8);
    case EvtVarTypeHexInt64: return hexNumber(p, v, 16);
    default: return nullptr;
  }
}

// A number with `digits` significant digits, trailing zeros left out, in
// the fixed or the exponent form, whichever is shorter (printf's %g); an
// exact half rounds away from zero, and a NaN and a zero go without a sign.
void appendNumber(std::u16string& out, double d, int digits) {
  char text[900];
  if (std::isnan(d) || d == 0) {
    out += d == 0 ? u"0" : u"nan";
    return;
  }
  if (std::isfinite(d) && d != 0) {
    // printf rounds an exact half to even: the next number away from zero
    // rounds the same way but up.
    const int n = std::snprintf(text, sizeof text, "%.*e", 799, std::fabs(d));
    const char* exact = text;
    std::string mantissa;
    for (const char* c = exact; c < exact + n && *c != 'e'; ++c)
      if (*c != '.') mantissa += *c;
    if (mantissa.size() > size_t(digits) && mantissa[size_t(digits)] == '5' &&
        mantissa.find_first_not_of('0', size_t(digits) + 1) == std::string::npos)
      d = std::nextafter(d, d > 0 ? INFINITY : -INFINITY);
  }
  const int n = std::snprintf(text, sizeof text, "%.*g", digits, d);
  out.append(text, text + n);
}

void appendUpperHex(std::u16string& out, const std::string& b) {
  for (const char c : b) {
    out += u"0123456789ABCDEF"[std::uint8_t(c) >> 4];
    out += u"0123456789ABCDEF"[std::uint8_t(c) & 0xF];
  }
}

void appendScalarText(std::u16string& out, std::uint8_t type, const std::string& b) {
  char text[64];
  if (const char* end = plainText(text, type, b)) {
    out.append(static_cast<const char*>(text), end);
    return;
  }
  const std::uint64_t v = widened(b, fixedSize(type));
  switch (type) {
    case EvtVarTypeNull: return;
    case EvtVarTypeString: {
      Size chars = Size(b.size() / 2);
      const Size from = Size(out.size());
      out.resize(size_t(from + chars));
      std::memcpy(out.data() + from, b.data(), size_t(chars) * 2);
      if (const size_t zero = out.find(u'\0', size_t(from)); zero != std::u16string::npos) out.resize(zero);
      return;
    }
    case EvtVarTypeAnsiString: out += ansiValueText(b.substr(0, b.find('\0'))); return;
    case EvtVarTypeSingle: { float f; std::uint32_t u = std::uint32_t(v); std::memcpy(&f, &u, 4); appendNumber(out, double(f), 7); return; }
    case EvtVarTypeDouble: { double d; std::memcpy(&d, &v, 8); appendNumber(out, d, 15); return; }
    case EvtVarTypeSid: out += sidValueText(b); return;
    default: appendUpperHex(out, b); return;   // binary values and types without a text of their own
  }
}

}  // namespace

std::uint64_t Value::integer() const { return widened(bytes, fixedSize(type & 0x7F) ? fixedSize(type & 0x7F) : int(bytes.size())); }

char* asciiValueText(char* p, const Value& v) { return plainText(p, v.type, v.bytes); }

char* fileTimeText(char* p, std::uint64_t fileTime) {
  // Days since 1601-01-01 to a civil date (the proleptic Gregorian calendar).
  const std::uint64_t seconds = fileTime / 10000000;
  const std::int64_t days = std::int64_t(seconds / 86400) + 584694;   // counted from 0000-03-01
  const std::int64_t era = days / 146097, doe = days % 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2);
  const std::uint64_t inDay = seconds % 86400;
  return timeText(p, std::uint64_t(year), std::uint64_t(month), std::uint64_t(day), inDay / 3600, inDay / 60 % 60, inDay % 60,
                  fileTime % 10000000 * 100);
}

bool nextArrayItem(const Value& v, Size& at, Value& item) {
  const std::uint8_t type = v.type & 0x7F;
  const char* data = v.bytes.data();
  Size end = Size(v.bytes.size());
  Size size = fixedSize(type);
  if (type == EvtVarTypeString) {
    // Strings end at a zero character; the last one may go without it.
    end = end / 2 * 2;
    if (at >= end) return false;
    size = 0;
    while (at + size < end && (data[at + size] || data[at + size + 1])) size += 2;
    item.type = type;
    item.bytes.assign(data + at, size_t(size));
    at += size + 2;
    return true;
  }
  if (size == 0) size = at == 0 ? end : 0;   // an item type of no fixed size: the bytes are one item
  if (size == 0 || at + size > end) return false;
  item.type = type;
  item.bytes.assign(data + at, size_t(size));
  at += size;
  return true;
}

void appendValueText(std::u16string& out, const Value& v) {
  if (!(v.type & EVT_VARIANT_TYPE_ARRAY)) return appendScalarText(out, v.type, v.bytes);
  Value item;
  bool first = true;
  for (Size at = 0; nextArrayItem(v, at, item); first = false) {
    if (!first) out += u'\n';
    appendScalarText(out, item.type, item.bytes);
  }
}

}  // namespace platform::wevt::evtx
