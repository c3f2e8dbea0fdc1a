/*
 * Checks the conversions between account names and security identifiers, the name of the
 * interactive user, and edits of a share's access list, in a simulated network. Lookups run both
 * ways: numeric parts to a name, and a name to the identifier's text or its last number. The
 * control passes these numbers as signed 32-bit values, so large ones travel as negatives. Failed
 * lookups must leave their output parameters alone, and list edits are checked by reading the
 * entries back through the same control.
 */
#include "netcontrol/lanbridge.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace {

class LanbridgeSids : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("security-lookups.json"));
  CLanbridgeCtrl ctl;
};

}  // namespace

TEST_F(LanbridgeSids, NamesFromIdentifiers) {
  // A row holds the parts of an identifier: authority 5 with the two numbers 32 and 544 is
  // S-1-5-32-544. The count is passed as written even where it disagrees with the list, as with 9
  // and -1.
  const struct {
    const char* server;
    qint32 authority, count;
    std::vector<qint32> subs;
    bool ok;
    const char* name;
  } cases[] = {
      {"", 1, 1, {0}, true, "Everyone"},
      {"", 5, 2, {32, 544}, true, "BUILTIN\\Administrators"},
      {"", 5, 1, {18}, true, "NT AUTHORITY\\SYSTEM"},
      {"\\\\DC1", 5, 5, {21, 1, 2, 3, 1104}, true, "CORP\\alice"},
      {"", 5, 5, {21, 100, 200, 300, 500}, true, "WS1\\Administrator"},
      {"", 5, 5, {21, 1, 2, 3, 4242}, false, "before"},
      {"", 4, 1, {1}, false, "before"},      // no authority 4 here
      {"", -1, 1, {0}, false, "before"},
      {"", 16, 1, {8192}, false, "before"},  // nor 16
      {"", 5, 9, {1}, false, "before"},      // more than eight sub-authorities
      {"", 5, -1, {1}, false, "before"},
      {"OFFLINE", 1, 1, {0}, false, "before"},
  };
  for (const auto& c : cases) {
    std::vector<qint32> subs = c.subs;
    // The method takes eight numbers whatever the count says, so short lists are filled up with
    // zeros. This also keeps subs[7] a valid index.
    subs.resize(8, 0);
    QString name = QStringLiteral("before");
    EXPECT_EQ(ctl.GetNameFromSid(QString::fromLatin1(c.server), name, c.authority, c.count, subs[0], subs[1], subs[2], subs[3], subs[4],
                                 subs[5], subs[6], subs[7]),
              c.ok)
        << c.server << " " << c.authority << "/" << c.count;
    // Checked for failing rows as well, where the name must still be the "before" set above.
    EXPECT_EQ(name, QString::fromLatin1(c.name));
  }
}

TEST_F(LanbridgeSids, SubAuthoritiesAboveTwoToTheThirtyOneArriveSigned) {
  world.reset();
  world = test::worldFromJson(R"({"local": {"computer": "WS1"},
      "domains": [{"netbios": "BIG", "kind": "nt4", "sid": "S-1-5-21-3000000000-4294967295-2147483648",
                   "controllers": ["DC9"], "accounts": [{"name": "zed", "rid": 1000}]}],
      "computers": [{"name": "WS1", "domain": "BIG"}]})");
  QString name;
  // Values of 2^31 and more wrap: 3000000000 arrives as -1294967296, 4294967295 as -1 and
  // 2147483648 as -2147483648. The method has to read them back as unsigned to find the domain.
  ASSERT_TRUE(ctl.GetNameFromSid(QString(), name, 5, 5, 21, qint32(3000000000u), -1, qint32(2147483648u), 1000, 0, 0, 0));
  EXPECT_EQ(name, QStringLiteral("BIG\\zed"));
  QString domain, sid;
  ASSERT_TRUE(ctl.GetSIDFromName(QString(), QStringLiteral("zed"), domain, sid));
  // The text form shows the same numbers unsigned, not as the negatives passed in above.
  EXPECT_EQ(sid, QStringLiteral("S-1-5-21-3000000000-4294967295-2147483648-1000"));
}

TEST_F(LanbridgeSids, SidTextAndRidOfNames) {
  // The rid is the last number of the identifier, whatever is named: for the domain CORP itself it
  // is 3, the end of S-1-5-21-1-2-3, and for Everyone it is 0.
  const struct {
    const char* server;
    const char* account;
    const char* domain;
    const char* sid;
    qint32 rid;
  } cases[] = {
      {"", "alice", "CORP", "S-1-5-21-1-2-3-1104", 1104},
      {"", "CORP\\Domain Users", "CORP", "S-1-5-21-1-2-3-513", 513},
      {"WS1", "Administrator", "WS1", "S-1-5-21-100-200-300-500", 500},
      {"", "Everyone", "", "S-1-1-0", 0},
      {"", "High Mandatory Level", "Mandatory Label", "S-1-16-12288", 12288},
      {"", "CORP", "CORP", "S-1-5-21-1-2-3", 3},
  };
  for (const auto& c : cases) {
    QString domain, sid, ridDomain;
    qint32 rid = -1;
    ASSERT_TRUE(ctl.GetSIDFromName(QString::fromLatin1(c.server), QString::fromLatin1(c.account), domain, sid)) << c.account;
    EXPECT_EQ(domain, QString::fromLatin1(c.domain));
    EXPECT_EQ(sid, QString::fromLatin1(c.sid));
    ASSERT_TRUE(ctl.GetRIDFromName(QString::fromLatin1(c.server), QString::fromLatin1(c.account), ridDomain, rid)) << c.account;
    EXPECT_EQ(ridDomain, domain);
    EXPECT_EQ(rid, c.rid);
    // Ties the two methods together: the number from one must be the end of the text from the
    // other.
    EXPECT_TRUE(sid.endsWith(QLatin1Char('-') + QString::number(rid))) << c.account;
  }
  // Markers for the failing calls below, compared once after the last of them.
  QString domain = QStringLiteral("d"), sid = QStringLiteral("s");
  qint32 rid = 77;
  EXPECT_FALSE(ctl.GetSIDFromName(QString(), QStringLiteral("nobody"), domain, sid));
  EXPECT_FALSE(ctl.GetRIDFromName(QStringLiteral("\\\\"), QStringLiteral("alice"), domain, rid));
  // Refused for its length of 300 characters.
  EXPECT_FALSE(ctl.GetSIDFromName(QString(), QString(300, QLatin1Char('a')), domain, sid));
  EXPECT_FALSE(ctl.GetSIDFromName(QString(), QStringLiteral("al\u4e00ce"), domain, sid));   // arrives as "al?ce"
  EXPECT_EQ(domain + sid, QStringLiteral("ds"));
  EXPECT_EQ(rid, 77);
}

TEST_F(LanbridgeSids, InteractiveUserIsTheProcessAccount) {
  QString user;
  ASSERT_TRUE(ctl.GetInteractiveUserName(user));
  EXPECT_EQ(user, QStringLiteral("CORP\\alice"));

  // A process running under another account names that one.
  world.reset();
  // The user's domain is empty and the account belongs to the computer, so the name is prefixed
  // with WS1.
  world = test::worldFromJson(R"({"local": {"computer": "WS1", "user": "svc", "domain": ""},
      "computers": [{"name": "WS1", "accounts": [{"name": "svc"}]}]})");
  ASSERT_TRUE(ctl.GetInteractiveUserName(user));
  EXPECT_EQ(user, QStringLiteral("WS1\\svc"));
}

TEST_F(LanbridgeSids, AddToAclChangesTheShareList) {
  const QString share = QStringLiteral("\\\\WS1\\Data");
  ASSERT_TRUE(ctl.AddToACL(share, 5, QStringLiteral("BUILTIN\\Administrators"), 0x1F01FF, 1));   // grant
  ASSERT_TRUE(ctl.AddToACL(share, 5, QStringLiteral("Everyone"), 0, 4));                          // revoke
  QString account, permissions;
  QStringList seen;
  for (qint32 start = 1; ctl.GetAccessControlEntries(QString(), share, account, permissions, start); start = 0)
    seen << account + QLatin1Char('=') + permissions;
  // The list began as Everyone, then CORP\alice. The grant adds the administrators at the end and
  // the revoke removes Everyone, which leaves these two in this order.
  EXPECT_EQ(seen, (QStringList{QStringLiteral("CORP\\alice=Full Control"), QStringLiteral("BUILTIN\\Administrators=Full Control")}));

  EXPECT_FALSE(ctl.AddToACL(share, 5, QStringLiteral("nobody"), 0x1F01FF, 1));
  EXPECT_FALSE(ctl.AddToACL(share, 5, QStringLiteral("alice"), 0x1F01FF, 5));    // an audit mode
  EXPECT_FALSE(ctl.AddToACL(share, 5, QStringLiteral("alice"), 0x1F01FF, -1));
  // The name alice resolves without its domain, as the table of names above shows, so this refusal
  // comes from the missing share and not from the account.
  EXPECT_FALSE(ctl.AddToACL(QStringLiteral("\\\\WS1\\Missing"), 5, QStringLiteral("alice"), 0x1F01FF, 1));
  EXPECT_FALSE(ctl.AddToACL(QStringLiteral("C:\\Data"), 1, QStringLiteral("alice"), 0x1F01FF, 1));
}
