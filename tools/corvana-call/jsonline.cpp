/*
 * Writes the outcome of a call as one line of JSON with the result, the by-reference values and
 * the error. appendJsonLine writes the frame and hands each value to appendJson, which picks a
 * form by the variant's kind and calls itself for list items. Texts go through appendJsonString,
 * which escapes and encodes to UTF-8 in one pass. They append to the caller's buffer and keep what
 * it already holds.
 */
#include "tools/corvana-call/jsonline.h"

#include "platform/com/variant.h"

#include <QDateTime>

#include <cmath>

namespace corvana_call {

namespace {

using platform::com::Kind;

void appendDouble(QByteArray& out, double d) {
  // JSON has no infinities or NaN.
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  // Whole numbers within a double's exact range print without a fraction or exponent.
  constexpr double kExact = 9007199254740992.0;   // 2^53
  // 3.0 prints as 3, while 2.5 goes on to the general form. The bound also keeps the conversion to
  // qint64 within range.
  if (d == std::trunc(d) && std::fabs(d) < kExact) {
    out += QByteArray::number(qint64(d));
    return;
  }
  // The fewest digits that read back as the same double, so 0.1 stays 0.1.
  out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

void appendJsonString(QByteArray& out, QStringView text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Written in place: no character becomes more than the six bytes of \uXXXX.
  const qsizetype start = out.size();
  // Room for the worst case plus two quotes: 14 bytes for two characters. p points into this
  // buffer, so out must not be resized again before the final truncate.
  out.resize(start + 6 * text.size() + 2);
  char* p = out.data() + start;
  const auto escaped = [&](char16_t u) {
    *p++ = '\\';
    *p++ = 'u';
    // Takes four bits at a time from the top: 0x1F gives 0, 0, 1, f.
    for (int shift = 12; shift >= 0; shift -= 4) *p++ = kHex[(u >> shift) & 0xF];
  };
  const auto pair = [&](char c) {
    *p++ = '\\';
    *p++ = c;
  };
  *p++ = '"';
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    // The continue in each case goes on to the next character and skips the encoding below.
    switch (u) {
      case '"': pair('"'); continue;
      case '\\': pair('\\'); continue;
      case '\b': pair('b'); continue;
      case '\f': pair('f'); continue;
      case '\n': pair('n'); continue;
      case '\r': pair('r'); continue;
      case '\t': pair('t'); continue;
      default: break;
    }
    if (u < 0x20) {
      escaped(u);
    } else if (u < 0x80) {
      *p++ = char(u);
    } else if (u < 0x800) {
      *p++ = char(0xC0 | (u >> 6));
      *p++ = char(0x80 | (u & 0x3F));
    } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      // The ++i consumes the low half as well. D83D DE00 joins to U+1F600 and is written as F0 9F
      // 98 80.
      const char32_t c = QChar::surrogateToUcs4(u, text[++i].unicode());
      *p++ = char(0xF0 | (c >> 18));
      *p++ = char(0x80 | ((c >> 12) & 0x3F));
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    } else if (QChar::isSurrogate(u)) {
      escaped(u);   // a half of a pair alone cannot be UTF-8
    } else {
      *p++ = char(0xE0 | (u >> 12));
      *p++ = char(0x80 | ((u >> 6) & 0x3F));
      *p++ = char(0x80 | (u & 0x3F));
    }
  }
  *p++ = '"';
  // Cuts off the unused room: a lone "a" keeps 3 of its 8 bytes.
  out.truncate(p - out.constData());
}

void appendJson(QByteArray& out, const QVariant& v) {
  switch (platform::com::kindOf(v)) {
    case Kind::Empty:
    case Kind::Null: out += "null"; return;
    case Kind::Text: appendJsonString(out, v.toString()); return;
    case Kind::Integer: out += QByteArray::number(v.toLongLong()); return;
    case Kind::Boolean: out += v.toBool() ? "true" : "false"; return;
    case Kind::Double: appendDouble(out, v.toDouble()); return;
    case Kind::Date: appendJsonString(out, v.toDateTime().toString(Qt::ISODateWithMs)); return;
    case Kind::Bytes:
      out += '"';
      // Hex digits need no escaping, so they go straight between the quotes.
      out += v.toByteArray().toHex();
      out += '"';
      return;
    case Kind::List: {
      out += '[';
      bool first = true;
      for (const QVariant& item : v.toList()) {
        if (!first) out += ',';
        first = false;
        appendJson(out, item);
      }
      out += ']';
      return;
    }
    case Kind::Object: out += "\"[object]\""; return;
    // A kind without a JSON form is shown by its type name, so the line stays valid.
    default: appendJsonString(out, QString::fromLatin1(v.typeName()));
  }
}

void appendJsonLine(QByteArray& out, const QVariant& result, const QVariantList& byRef,
                    const std::optional<platform::com::Error>& error) {
  out += "{\"result\": ";
  // With an error the result is written as null whatever was passed in; the by-reference values
  // are still listed.
  appendJson(out, error ? QVariant() : result);
  out += ", \"byref\": [";
  for (qsizetype i = 0; i < byRef.size(); ++i) {
    if (i) out += ", ";
    appendJson(out, byRef[i]);
  }
  out += "], \"error\": ";
  if (error) {
    out += "{\"number\": ";
    out += QByteArray::number(error->number);
    out += ", \"description\": ";
    appendJsonString(out, error->description);
    out += '}';
  } else {
    out += "null";
  }
  // Line breaks inside texts are escaped, so this is the only one and each call stays on one line.
  out += "}\n";
}

}  // namespace corvana_call
