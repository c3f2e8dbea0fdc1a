/*
 * Checks the decoder against a local encoder that performs its steps backwards, so a round trip
 * must return the input. Single digit pairs are also tried directly, both good and bad ones. The
 * expected characters assume the Windows-1252 ANSI code page, where 80 is the euro sign.
 */
#include "addons/unitscope/unscramble.h"

#include <gtest/gtest.h>

#include <algorithm>

using unitscope::modMain::HexPairToChar;
using unitscope::modMain::UnscrambleText;

namespace {

// The stored form of a plain text (ANSI characters only), as the
// component's query texts were made.
QString scramble(const QString& plain) {
  QString hex;
  for (QChar c : plain) hex += QStringLiteral("%1").arg(c.unicode() < 256 ? c.unicode() : 0x3F, 2, 16, QLatin1Char('0')).toUpper();
  QString out;
  qsizetype i = 0;
  // Digits h0 h1 h2 are stored as h1 h2 h0, so "4A4" becomes "A44" before the reversal.
  for (; i + 3 <= hex.size(); i += 3) out += QString(hex.at(i + 1)) + hex.at(i + 2) + hex.at(i);
  out += hex.mid(i);
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(Unscramble, GivesBackEveryTextOfEveryLength) {
  const QString source = QStringLiteral(">;(objectClass=organizationalUnit);adsPath,name;onelevel \u00e9\u00ff");
  // At two digits a character, the tail after the last full group is 0, 2 or 1 digits long in
  // turn, so the growing prefixes cover each tail length.
  for (qsizetype n = 0; n <= source.size(); ++n) {
    const QString plain = source.left(n);
    EXPECT_EQ(UnscrambleText(scramble(plain)), plain) << n;
  }
  EXPECT_EQ(UnscrambleText(QString()), QString());
}

TEST(Unscramble, DigitsOtherThanUpperCaseHexReadAsZero) {
  EXPECT_EQ(HexPairToChar(QStringLiteral("41")), QStringLiteral("A"));
  EXPECT_EQ(HexPairToChar(QStringLiteral("E9")), QStringLiteral("\u00e9"));   // the ANSI code page's character
  EXPECT_EQ(HexPairToChar(QStringLiteral("80")), QStringLiteral("\u20ac"));
  EXPECT_EQ(HexPairToChar(QStringLiteral("4a")), QStringLiteral("@"));        // "a" counts as 0
  EXPECT_EQ(HexPairToChar(QStringLiteral("zz")), QString(QChar(0)));
  // "J" is 4A, too short for a group, so it is stored as "A4"; lowered and reversed it reads "4a",
  // which is code 40.
  EXPECT_EQ(UnscrambleText(scramble(QStringLiteral("J")).toLower()), QStringLiteral("@"));
}
