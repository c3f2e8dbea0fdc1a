/*
 * Builds, parses, formats and compares security identifiers held as an authority and a fixed array
 * of sub-authorities, of which the first count_ are in use. Bad input gives the empty identifier
 * or nothing, never a partly filled one. withRid and domainPart work on copies and undo each
 * other, which is how an account's SID is joined from its domain and taken apart again.
 */
#include "platform/security/sid.h"

#include <QStringList>

namespace platform::security {

namespace {

constexpr quint64 kMaxAuthority = (quint64(1) << 48) - 1;

// Digits only: the platform refuses signs, spaces and empty numbers.
std::optional<quint64> number(const QString& text, int base, quint64 max) {
  if (text.isEmpty()) return std::nullopt;
  for (QChar c : text) {
    // Characters outside ASCII become '\0' and fail the digit test, so digits of other scripts are
    // refused.
    const char a = c.unicode() < 128 ? char(c.unicode()) : '\0';
    const bool digit = (a >= '0' && a <= '9') || (base == 16 && ((a >= 'a' && a <= 'f') || (a >= 'A' && a <= 'F')));
    if (!digit) return std::nullopt;
  }
  bool ok = false;
  const quint64 n = text.toULongLong(&ok, base);
  // ok is false when the value overflows 64 bits; max then applies the narrower limit, 48 bits for
  // an authority and 32 for a sub-authority.
  if (!ok || n > max) return std::nullopt;
  return n;
}

}  // namespace

Sid::Sid(quint64 authority, std::initializer_list<quint32> subAuthorities) {
  if (authority > kMaxAuthority || subAuthorities.size() > size_t(kMaxSubAuthorities)) return;
  valid_ = true;
  authority_ = authority;
  for (quint32 s : subAuthorities) subs_[size_t(count_++)] = s;
}

std::optional<Sid> Sid::parse(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('-'));
  // "S", "1" and the authority are required, so "S-1-5" parses with no sub-authorities, and 18
  // parts is the limit.
  if (parts.size() < 3 || parts.size() > 3 + kMaxSubAuthorities) return std::nullopt;
  if (parts[0].compare(QLatin1String("S"), Qt::CaseInsensitive) != 0 || parts[1] != QLatin1String("1")) return std::nullopt;
  std::optional<quint64> authority;
  if (parts[2].startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) authority = number(parts[2].mid(2), 16, kMaxAuthority);
  else authority = number(parts[2], 10, kMaxAuthority);
  if (!authority) return std::nullopt;
  Sid sid;
  sid.valid_ = true;
  sid.authority_ = *authority;
  for (qsizetype i = 3; i < parts.size(); ++i) {
    const auto sub = number(parts[i], 10, 0xFFFFFFFFu);
    if (!sub) return std::nullopt;
    sid.subs_[size_t(sid.count_++)] = quint32(*sub);
  }
  return sid;
}

Sid Sid::withRid(quint32 rid) const {
  if (!valid_ || count_ == kMaxSubAuthorities) return Sid();
  Sid s = *this;
  s.subs_[size_t(s.count_++)] = rid;
  return s;
}

Sid Sid::domainPart() const {
  if (!valid_ || count_ == 0) return Sid();
  Sid s = *this;
  // Clearing the dropped slot keeps the slots beyond count_ at zero.
  s.subs_[size_t(--s.count_)] = 0;
  return s;
}

QString Sid::toString() const {
  if (!valid_) return QString();
  // Written into one buffer: a look-up of many accounts formats as many SIDs.
  char text[4 + 14 + 11 * kMaxSubAuthorities] = {'S', '-', '1', '-'};
  // The buffer fits the longest text: 4 for "S-1-", 14 for "0x" and twelve digits, and 11 for each
  // dash with up to ten digits, 183 in all.
  char* end = text + 4;
  const auto decimal = [&end](quint64 n) {
    char digits[20];
    int count = 0;
    // Digits come out lowest first and are copied back in reverse. The body runs at least once, so
    // zero is written as "0".
    do digits[count++] = char('0' + n % 10);
    while ((n /= 10) != 0);
    while (count) *end++ = digits[--count];
  };
  if (authority_ >> 32) {
    // Authorities of 2^32 and above: twelve upper-case hexadecimal digits.
    *end++ = '0';
    *end++ = 'x';
    // Leading zeros stay: an authority of 2^32 gives 0x000100000000.
    for (int shift = 44; shift >= 0; shift -= 4) *end++ = "0123456789ABCDEF"[(authority_ >> shift) & 0xF];
  } else {
    decimal(authority_);
  }
  for (int i = 0; i < count_; ++i) {
    *end++ = '-';
    decimal(subs_[size_t(i)]);
  }
  return QString::fromLatin1(text, end - text);
}

bool Sid::operator==(const Sid& other) const {
  if (valid_ != other.valid_ || authority_ != other.authority_ || count_ != other.count_) return false;
  for (int i = 0; i < count_; ++i)
    if (subs_[size_t(i)] != other.subs_[size_t(i)]) return false;
  return true;
}

}  // namespace platform::security
