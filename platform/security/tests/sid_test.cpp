/*
 * Pins the text form and the limits of Sid: what parses, how it prints, how the last sub-authority
 * is split off and put back, and which inputs give an invalid value.
 */
#include "platform/security/sid.h"

#include <gtest/gtest.h>

using platform::security::Sid;

TEST(Sid, TextRoundTrips) {
  // Covers the edges that must survive: no sub-authority at all, fifteen of them, the largest
  // 32-bit value, and authorities from 2^32 up, which print as 0x and twelve upper-case hex
  // digits.
  const char* texts[] = {"S-1-1-0", "S-1-5-32-544", "S-1-5-21-1004336348-1177238915-682003330-512",
                         "S-1-16-12288", "S-1-5", "S-1-0x123456789ABC-7", "S-1-5-4294967295",
                         "S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15", "S-1-0x000100000000-4294967295-0"};
  for (const char* t : texts) {
    const auto sid = Sid::parse(QString::fromLatin1(t));
    ASSERT_TRUE(sid.has_value()) << t;
    EXPECT_TRUE(sid->isValid()) << t;
    EXPECT_EQ(sid->toString(), QString::fromLatin1(t));
  }
}

TEST(Sid, ParseAcceptsLowerCaseAndSmallHexAuthority) {
  EXPECT_EQ(Sid::parse(QStringLiteral("s-1-5-18"))->toString(), QStringLiteral("S-1-5-18"));
  // Authorities below 2^32 are written in decimal whatever form they came in.
  EXPECT_EQ(Sid::parse(QStringLiteral("S-1-0x5-18"))->toString(), QStringLiteral("S-1-5-18"));
}

TEST(Sid, RefusesMalformedText) {
  // Several are one past a limit: 4294967296 is 2^32, 281474976710656 and 0x1000000000000 are both
  // 2^48, and one text has sixteen sub-authorities. The last ends in a non-ASCII digit, hence
  // fromUtf8 below.
  const char* bad[] = {"", "S", "S-1", "S-2-5-18", "X-1-5-18", "S-1--18", "S-1-5-", "S-1-5-+18", "S-1-5- 18",
                       "S-1-5-4294967296", "S-1-281474976710656", "S-1-0x1000000000000", "S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16",
                       "S-1-5-18x", "S-1-5-\u0661"};
  for (const char* t : bad) EXPECT_FALSE(Sid::parse(QString::fromUtf8(t)).has_value()) << t;
}

TEST(Sid, PartsRidAndDomain) {
  const Sid sid(5, {21, 1, 2, 3, 1104});
  EXPECT_EQ(sid.authority(), 5u);
  EXPECT_EQ(sid.subAuthorityCount(), 5);
  EXPECT_EQ(sid.rid(), 1104u);
  EXPECT_EQ(sid.domainPart(), Sid(5, {21, 1, 2, 3}));
  EXPECT_EQ(sid.domainPart().withRid(1104), sid);
  // Without sub-authorities there is no RID to give or remove: the first answers 0, the second an
  // invalid Sid.
  EXPECT_EQ(Sid(1, {}).rid(), 0u);
  EXPECT_FALSE(Sid(1, {}).domainPart().isValid());
}

TEST(Sid, LimitsGiveTheEmptyIdentifier) {
  EXPECT_FALSE(Sid().isValid());
  EXPECT_TRUE(Sid().toString().isEmpty());
  EXPECT_FALSE(Sid(quint64(1) << 48, {1}).isValid());
  EXPECT_FALSE(Sid(5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}).isValid());
  // Fifteen sub-authorities are already the maximum, so adding a RID has no room.
  EXPECT_FALSE(Sid(5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}).withRid(1).isValid());
}
