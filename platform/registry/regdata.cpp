/*
 * Converts registry values between Qt types and the little-endian bytes they are stored as, and
 * value types to and from their names. The multi-string functions build on the single-string ones,
 * so both share one text form. Short or unterminated data decodes to a fallback instead of
 * failing.
 */
#include "platform/registry/regdata.h"

#include <QtEndian>

namespace platform::registry {

QByteArray encodeString(const QString& text) {
  QByteArray out;
  // One extra unit for the NUL: "A" takes 4 bytes, an empty text 2.
  out.resize((text.size() + 1) * 2);
  char* p = out.data();
  for (QChar c : text) {
    qToLittleEndian<quint16>(c.unicode(), p);
    p += 2;
  }
  qToLittleEndian<quint16>(0, p);
  return out;
}

// {"a", "b"} gives 4 + 4 + 2 = 10 bytes; an empty list gives just the final 2.
QByteArray encodeMultiString(const QStringList& strings) {
  QByteArray out;
  for (const QString& s : strings) out += encodeString(s);
  out += QByteArray(2, '\0');
  return out;
}

QByteArray encodeDword(quint32 value) {
  QByteArray out(4, '\0');
  qToLittleEndian<quint32>(value, out.data());
  return out;
}

QByteArray encodeQword(quint64 value) {
  QByteArray out(8, '\0');
  qToLittleEndian<quint64>(value, out.data());
  return out;
}

QString decodeString(const QByteArray& data) {
  QString out;
  out.reserve(data.size() / 2);
  for (qsizetype i = 0; i + 1 < data.size(); i += 2)
    out += QChar(qFromLittleEndian<quint16>(data.constData() + i));
  return out;
}

QStringList decodeMultiString(const QByteArray& data) {
  QStringList out;
  const QString all = decodeString(data);
  qsizetype start = 0;
  while (start < all.size()) {
    const qsizetype end = all.indexOf(QChar(0), start);
    // Without a closing NUL, the remaining text still counts as the last string.
    if (end < 0) {
      out << all.mid(start);
      break;
    }
    // An empty string inside the list ends it too: "a", "", "b" decodes to just "a".
    if (end == start) break;   // the empty string that ends the list
    out << all.mid(start, end - start);
    start = end + 1;
  }
  return out;
}

quint32 decodeDword(const QByteArray& data) {
  return data.size() < 4 ? 0 : qFromLittleEndian<quint32>(data.constData());
}

quint64 decodeQword(const QByteArray& data) {
  return data.size() < 8 ? 0 : qFromLittleEndian<quint64>(data.constData());
}

namespace {
struct TypeNameEntry {
  ValueType type;
  const char* name;
};
constexpr TypeNameEntry kTypeNames[] = {
    {REG_NONE, "REG_NONE"},   {REG_SZ, "REG_SZ"},       {REG_EXPAND_SZ, "REG_EXPAND_SZ"},
    {REG_BINARY, "REG_BINARY"}, {REG_DWORD, "REG_DWORD"}, {REG_MULTI_SZ, "REG_MULTI_SZ"},
    {REG_QWORD, "REG_QWORD"},
};
}  // namespace

// The match is exact, including case. REG_NONE is also a valid name, so only ok tells it from a
// failure.
ValueType typeFromName(const QString& name, bool* ok) {
  for (const auto& e : kTypeNames)
    if (name == QLatin1String(e.name)) {
      if (ok) *ok = true;
      return e.type;
    }
  if (ok) *ok = false;
  return REG_NONE;
}

// A type outside the table keeps its number, so 5 gives "REG_5", which typeFromName does not
// accept back.
QString typeName(quint32 type) {
  for (const auto& e : kTypeNames)
    if (e.type == type) return QString::fromLatin1(e.name);
  return QStringLiteral("REG_%1").arg(type);
}

}  // namespace platform::registry
