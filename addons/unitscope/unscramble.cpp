/*
 * Decodes the stored query text by reversing the string, restoring the digit order within groups
 * of three and turning successive pairs into characters. A digit that cannot be read counts as 0
 * and is not reported, so damaged input gives wrong characters and no error. No state is kept
 * between calls.
 */
#include "addons/unitscope/unscramble.h"

#include "platform/runtime/codepage.h"

#include <algorithm>

namespace unitscope::modMain {

namespace {

// Where each position of a group of the reversed text goes: the group
// "abc" reads "cab".
constexpr int kPermutation[3] = {2, 0, 1};

int digitValue(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return 0;
}

}  // namespace

QString HexPairToChar(const QString& pair) {
  // A missing digit counts as 0 too, so the one-digit text "4" reads as code 40, "@".
  const auto digit = [&](qsizetype i) { return i < pair.size() ? digitValue(pair.at(i)) : 0; };
  const int code = digit(0) * 16 + digit(1);
  return platform::runtime::fromAnsi(QByteArray(1, char(code)));
}

QString UnscrambleText(const QString& scrambled) {
  QString reversed = scrambled;
  std::reverse(reversed.begin(), reversed.end());
  const qsizetype n = reversed.size();
  QString ordered;
  ordered.reserve(n);
  qsizetype i = 0;
  for (; i + 3 <= n; i += 3)
    for (int p : kPermutation) ordered += reversed.at(i + p);
  // One or two leftover digits were not reordered when stored, so they are copied as they stand.
  ordered += reversed.mid(i);
  QString plain;
  // A last digit without a partner is dropped: ordered digits "414" give just "A".
  for (qsizetype j = 0; j + 2 <= n; j += 2) plain += HexPairToChar(ordered.mid(j, 2));
  return plain;
}

}  // namespace unitscope::modMain
