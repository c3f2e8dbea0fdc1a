#include "platform/adsi/dn.h"

#include <array>

namespace platform::adsi {

namespace {

bool isEscapable(QChar c) {
  switch (c.unicode()) {
    case ',': case '+': case '"': case '\\': case '<': case '>': case ';': case '=': case '#': case ' ':
      return true;
    default:
      return false;
  }
}

// A character an unquoted value holds as it is.
bool isPlain(QChar c) {
  switch (c.unicode()) {
    case ',': case ';': case '+': case '"': case '<': case '>': case '\\': case 0:
      return false;
    default:
      return true;
  }
}

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

bool isAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// A reader over the DN text; every step checks the end first.
class Reader {
public:
  explicit Reader(const QString& text) : s_(text) {}
  bool atEnd() const { return i_ >= s_.size(); }
  QChar peek() const { return atEnd() ? QChar() : s_[i_]; }
  bool take(char c) {
    if (peek() != QLatin1Char(c)) return false;
    ++i_;
    return true;
  }
  void skipBlanks() {
    while (take(' ')) {}
  }

  bool type(QString& out) {
    const qsizetype start = i_;
    if (atEnd()) return false;
    if (s_[i_].isDigit()) {   // a numeric OID: digits separated by single dots
      while (!atEnd() && ((s_[i_].unicode() >= '0' && s_[i_].unicode() <= '9') || s_[i_] == QLatin1Char('.'))) ++i_;
      out = s_.mid(start, i_ - start);
      return !out.endsWith(QLatin1Char('.')) && !out.contains(QLatin1String(".."));
    }
    if (!isAsciiLetter(s_[i_])) return false;
    while (!atEnd() && (isAsciiLetter(s_[i_]) || (s_[i_].unicode() >= '0' && s_[i_].unicode() <= '9') ||
                        s_[i_] == QLatin1Char('-')))
      ++i_;
    out = s_.mid(start, i_ - start);
    return true;
  }

  bool value(QString& out, bool& hex) {
    out.clear();
    hex = peek() == QLatin1Char('#');
    if (hex) return hexValue(out);
    if (peek() == QLatin1Char('"')) return quotedValue(out);
    QByteArray pending;       // bytes of hex escapes, decoded as UTF-8 together
    qsizetype kept = 0;       // length of out up to its last escaped or non-blank character
    while (!atEnd()) {
      const QChar c = s_[i_];
      if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('+')) break;
      if (c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') || c.isNull()) return false;
      if (c == QLatin1Char('\\')) {
        if (i_ + 1 >= s_.size()) return false;
        const QChar n = s_[i_ + 1];
        const int hi = hexDigit(n), lo = i_ + 2 < s_.size() ? hexDigit(s_[i_ + 2]) : -1;
        if (hi >= 0 && lo >= 0) {
          pending.append(char(hi * 16 + lo));
          i_ += 3;
          continue;
        }
        if (!isEscapable(n) || !flush(pending, out, kept)) return false;
        out += n;
        kept = out.size();
        i_ += 2;
        continue;
      }
      if (!flush(pending, out, kept)) return false;
      // A run of plain characters goes in at once.
      qsizetype end = i_;
      for (; end < s_.size() && isPlain(s_[end]); ++end)
        if (s_[end] != QLatin1Char(' ')) kept = out.size() + (end - i_) + 1;
      out.append(s_.constData() + i_, end - i_);
      i_ = end;
    }
    if (!flush(pending, out, kept)) return false;
    out.truncate(kept);   // unescaped trailing blanks are not part of the value
    return true;
  }

private:
  static bool flush(QByteArray& pending, QString& out, qsizetype& kept) {
    if (pending.isEmpty()) return true;
    const QString decoded = QString::fromUtf8(pending);
    pending.clear();
    if (decoded.contains(QChar(QChar::ReplacementCharacter))) return false;
    out += decoded;
    kept = out.size();
    return true;
  }

  bool hexValue(QString& out) {
    ++i_;
    QByteArray bytes;
    while (!atEnd() && hexDigit(s_[i_]) >= 0) {
      if (i_ + 1 >= s_.size() || hexDigit(s_[i_ + 1]) < 0) return false;
      bytes.append(char(hexDigit(s_[i_]) * 16 + hexDigit(s_[i_ + 1])));
      i_ += 2;
    }
    if (bytes.isEmpty()) return false;
    out = QLatin1Char('#') + QString::fromLatin1(bytes.toHex().toUpper());
    skipBlanks();
    return true;
  }

  bool quotedValue(QString& out) {
    ++i_;
    while (!atEnd() && s_[i_] != QLatin1Char('"')) {
      if (s_[i_] == QLatin1Char('\\')) {
        if (i_ + 1 >= s_.size()) return false;
        ++i_;
      }
      out += s_[i_++];
    }
    if (!take('"')) return false;
    skipBlanks();
    return true;
  }

  const QString& s_;
  qsizetype i_ = 0;
};

}  // namespace

namespace {

// One relative name at the reader's position, up to its separator.
bool readRdn(Reader& r, Rdn& rdn) {
  rdn.clear();
  for (;;) {
    Ava ava;
    r.skipBlanks();
    if (!r.type(ava.type)) return false;
    r.skipBlanks();
    if (!r.take('=')) return false;
    r.skipBlanks();
    if (!r.value(ava.value, ava.hex)) return false;
    rdn.append(ava);
    if (!r.take('+')) return true;
  }
}

}  // namespace

bool parseDn(const QString& text, QList<Rdn>& out) {
  out.clear();
  Reader r(text);
  r.skipBlanks();
  if (r.atEnd()) return true;
  Rdn rdn;
  for (;;) {
    if (!readRdn(r, rdn)) return false;
    out.append(rdn);
    if (r.atEnd()) return true;
    if (!r.take(',') && !r.take(';')) return false;
    r.skipBlanks();
    if (r.atEnd()) return false;   // a trailing separator
  }
}

namespace {

// True when text is a DN in the form canonicalDn writes: relative names of
// one type (letters, digits and '-', from a letter) and one value each,
// joined by ',' without blanks around a separator or at either end, and no
// character the form escapes in a value. Most DNs the directory keeps are.
bool isCanonical(QStringView text) {
  // The characters the form gives a meaning, or does not allow: any other is skipped at once.
  static constexpr auto kMarked = [] {
    std::array<bool, 128> marked{};
    for (const char c : {'\\', '"', ';', '+', '#', '<', '>', '\0', '=', ','}) marked[size_t(c)] = true;
    return marked;
  }();
  qsizetype start = 0;   // of the relative name being read
  qsizetype equals = -1;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const char16_t c = i < text.size() ? text[i].unicode() : u',';
    if (c >= 128 || !kMarked[c]) continue;
    switch (c) {
      case u'\\': case u'"': case u';': case u'+': case u'#': case u'<': case u'>': case 0:
        return false;
      case u'=':
        if (equals >= 0 || i == start) return false;
        for (qsizetype t = start; t < i; ++t)
          if (!(isAsciiLetter(text[t]) || (t > start && ((text[t] >= u'0' && text[t] <= u'9') || text[t] == u'-')))) return false;
        equals = i;
        break;
      case u',':
        // A value of at least one character, without a blank at either end.
        if (equals < 0 || i == equals + 1 || text[equals + 1] == QLatin1Char(' ') || text[i - 1] == QLatin1Char(' ')) return false;
        start = i + 1;
        equals = -1;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

bool canonicalFirstRdn(QStringView text, QStringView& type, QStringView& value) {
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  const QStringView head = text.left(comma < 0 ? text.size() : comma);
  if (head.isEmpty() || !isCanonical(head)) return false;
  const qsizetype equals = head.indexOf(QLatin1Char('='));
  type = head.left(equals);
  value = head.mid(equals + 1);
  return true;
}

bool parseFirstRdn(const QString& text, Rdn& out) {
  // The common case: a first relative name in canonical form, read as it is.
  if (QStringView type, value; canonicalFirstRdn(text, type, value)) {
    Ava ava;
    ava.type = type.toString();
    ava.value = value.toString();
    out = {ava};
    return true;
  }
  Reader r(text);
  r.skipBlanks();
  if (r.atEnd() || !readRdn(r, out)) {
    out.clear();
    return false;
  }
  if (r.atEnd() || r.take(',') || r.take(';')) return true;
  out.clear();
  return false;
}

QString escapeDnValue(const QString& value) {
  QString out;
  out.reserve(value.size() + 4);
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c.isNull()) {
      out += QLatin1String("\\00");
      continue;
    }
    const bool edgeBlank = c == QLatin1Char(' ') && (i == 0 || i == value.size() - 1);
    const bool leadingHash = c == QLatin1Char('#') && i == 0;
    if (edgeBlank || leadingHash || (isEscapable(c) && c != QLatin1Char(' ') && c != QLatin1Char('#')))
      out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

QString formatRdn(const Rdn& rdn) {
  QString out;
  for (qsizetype i = 0; i < rdn.size(); ++i) {
    if (i) out += QLatin1Char('+');
    const Ava& a = rdn[i];
    out += a.type + QLatin1Char('=') + (a.hex ? a.value : escapeDnValue(a.value));
  }
  return out;
}

QString formatDn(const QList<Rdn>& dn) {
  QStringList parts;
  parts.reserve(dn.size());
  for (const Rdn& r : dn) parts << formatRdn(r);
  return parts.join(QLatin1Char(','));
}

QString dnOfDnsName(const QString& dns) {
  QStringList parts;
  for (const QString& label : dns.split(QLatin1Char('.'), Qt::SkipEmptyParts)) parts << QStringLiteral("DC=") + escapeDnValue(label);
  return parts.join(QLatin1Char(','));
}

bool canonicalDn(const QString& text, QString& out) {
  if (!text.isEmpty() && isCanonical(text)) {
    out = text;
    return true;
  }
  QList<Rdn> dn;
  if (!parseDn(text, dn)) {
    out.clear();
    return false;
  }
  out = formatDn(dn);
  return true;
}

}  // namespace platform::adsi
