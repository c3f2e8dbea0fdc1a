#include "platform/runtime/asciicase.h"

#include <gtest/gtest.h>

using namespace platform::runtime;

// The quick case mappings and the comparison of upper-cased texts give what
// Qt's give, beyond ASCII too (a sharp s grows to two letters, a dotless i
// becomes I).
TEST(AsciiCase, GivesWhatQtGives) {
  const QString texts[] = {QString(),
                           QString(""),
                           QStringLiteral("CN=Ann,DC=corp,DC=test"),
                           QStringLiteral("ALREADY UPPER 123"),
                           QStringLiteral("already lower 123"),
                           QStringLiteral("cn=stra\u00dfe,dc=x"),
                           QStringLiteral("\u0131stanbul"),
                           QStringLiteral("caf\u00e9"),
                           QStringLiteral("abc\u00df"),
                           QStringLiteral("ABCSS"),
                           QStringLiteral("z{|}~\u007f`@[")};
  for (const QString& t : texts) {
    EXPECT_EQ(asciiUpper(t), t.toUpper()) << qPrintable(t);
    EXPECT_EQ(asciiLower(t), t.toLower()) << qPrintable(t);
    EXPECT_EQ(asciiFolded(t), t.toCaseFolded()) << qPrintable(t);
    for (const QString& u : texts)
      EXPECT_EQ(sameUpper(t, u), t.toUpper() == u.toUpper()) << qPrintable(t) << " / " << qPrintable(u);
  }
  EXPECT_TRUE(sameUpper(u"Dc=Corp,dc=TEST", u"DC=corp,DC=test"));
  EXPECT_TRUE(sameUpper(u"stra\u00dfe", u"STRASSE"));
  EXPECT_FALSE(sameUpper(u"dc=corp", u"dc=corp2"));
}
