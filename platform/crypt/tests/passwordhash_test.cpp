/*
 * Exercises making and matching of password hashes together: round trips, wrong passwords,
 * salting, and stored texts that are not well formed.
 */
#include "platform/crypt/passwordhash_p.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace pc = platform::crypt;

namespace {

TEST(PasswordHash, MatchesOnlyItsOwnPassword) {
  // The last letter is outside ASCII, so the match also covers the UTF-8 conversion.
  const QString hash = pc::passwordHash(QStringLiteral(u"S3cret\u00e9"));
  EXPECT_TRUE(hash.startsWith(QLatin1String("b2$")));
  EXPECT_TRUE(pc::passwordMatches(hash, QStringLiteral(u"S3cret\u00e9")));
  EXPECT_FALSE(pc::passwordMatches(hash, QStringLiteral("S3cret")));
  EXPECT_FALSE(pc::passwordMatches(hash, QString()));
  EXPECT_NE(pc::passwordHash(QStringLiteral("same")), pc::passwordHash(QStringLiteral("same")));   // salted
  EXPECT_TRUE(pc::passwordMatches(pc::passwordHash(QString()), QString()));
}

TEST(PasswordHash, MalformedHashesMatchNothing) {
  const QString good = pc::passwordHash(QStringLiteral("pw"));
  const QStringList parts = good.split(QLatin1Char('$'));
  const QString zeros(64, QLatin1Char('0'));
  // The cases are asked about "pw", the password behind the good parts, so that only the malformed
  // shape can cause the refusal. "b2$$" still splits into three parts and fails on its empty salt;
  // 62 hex digits decode to 31 bytes, one short; 130 digits make a 65-byte salt.
  const QString cases[] = {
      QString(), QStringLiteral("pw"), QStringLiteral("b2$$"), parts[1] + QLatin1Char('$') + parts[2],
      QStringLiteral("md5$") + parts[1] + QLatin1Char('$') + parts[2],
      QStringLiteral("b2$") + parts[1] + QLatin1Char('$') + parts[2].left(62),      // short hash
      QStringLiteral("b2$") + QString(130, QLatin1Char('a')) + QLatin1Char('$') + zeros,   // oversized salt
      QStringLiteral("b2$$") + zeros,                                                       // no salt
  };
  for (const QString& hash : cases) EXPECT_FALSE(pc::passwordMatches(hash, QStringLiteral("pw"))) << hash.toStdString();
}

}  // namespace
