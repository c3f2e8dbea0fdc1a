/*
 * Checks the share, session, open-file and message methods of CLanbridgeCtrl, and the reading of
 * share access lists, against simulated computers. One fixture serves shares, sessions and
 * messages, the other access lists. Tests that change something read it back or repeat the call,
 * so the order inside a test matters: a second delete must fail because the first succeeded.
 * Access entries come one a call, begun with 1 and continued with 0, until a call returns false.
 */
#include "netcontrol/lanbridge.h"
#include "netcontrol/messages.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class LanbridgeShares : public ::testing::Test {
protected:
  // Must stay ahead of ctl: members are built in this order and destroyed in reverse, so the
  // control lives inside the world's lifetime.
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));
  CLanbridgeCtrl ctl;
};

class SharePermissions : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("security-lookups.json"));
  CLanbridgeCtrl ctl;
};

}  // namespace

TEST_F(LanbridgeShares, ReadsPathCommentAndLimit) {
  QString path, comment;
  qint32 limit = 0;
  // The server is accepted with leading backslashes here and without them below.
  ASSERT_TRUE(ctl.GetSharePath(QStringLiteral("\\\\FS1"), QStringLiteral("Public"), path));
  ASSERT_TRUE(ctl.GetShareComment(QStringLiteral("FS1"), QStringLiteral("Public"), comment));
  ASSERT_TRUE(ctl.GetShareUserLimit(QStringLiteral("FS1"), QStringLiteral("Public"), limit));
  EXPECT_EQ(path, QStringLiteral("D:\\Public"));
  EXPECT_EQ(comment, QStringLiteral("Everyone's files"));
  EXPECT_EQ(limit, 10);
  ASSERT_TRUE(ctl.GetShareUserLimit(QStringLiteral("FS1"), QStringLiteral("Apps"), limit));
  // A limit of -1 is the signed form of the all-ones value that stands for unlimited.
  EXPECT_EQ(limit, -1);
}

// The answer is a bare bool, so a missing share and a failing server look alike: D$ on FS1 and C$
// on OFFLINE both give false.
TEST_F(LanbridgeShares, CheckForShare) {
  struct Case {
    const char* server;
    const char* share;
    bool want;
  } cases[] = {{"FS1", "C$", true}, {"FS1", "D$", false}, {"OFFLINE", "C$", false}, {"", "C$", false}};
  for (const Case& c : cases)
    EXPECT_EQ(ctl.CheckForShare(QString::fromLatin1(c.server), QString::fromLatin1(c.share)), c.want) << c.server << c.share;
}

TEST_F(LanbridgeShares, SetSharePathKeepsTheRestOfTheRecord) {
  ASSERT_TRUE(ctl.SetSharePath(QStringLiteral("FS1"), QStringLiteral("Public"), QStringLiteral("C:\\Shared")));
  // None of these starting values is expected below, so a read that wrote nothing would show up in
  // the checks.
  QString path, comment;
  qint32 limit = 0;
  ctl.GetSharePath(QStringLiteral("FS1"), QStringLiteral("Public"), path);
  ctl.GetShareComment(QStringLiteral("FS1"), QStringLiteral("Public"), comment);
  ctl.GetShareUserLimit(QStringLiteral("FS1"), QStringLiteral("Public"), limit);
  EXPECT_EQ(path, QStringLiteral("C:\\Shared"));
  // Path, comment and limit belong to one share record, so changing the path must carry the other
  // two over unchanged.
  EXPECT_EQ(comment, QStringLiteral("Everyone's files"));
  EXPECT_EQ(limit, 10);
  EXPECT_FALSE(ctl.SetSharePath(QStringLiteral("FS1"), QStringLiteral("Nope"), QStringLiteral("C:\\x")));
  // Public exists, so this refusal is due to the path itself.
  EXPECT_FALSE(ctl.SetSharePath(QStringLiteral("FS1"), QStringLiteral("Public"), QStringLiteral("../etc")));
}

TEST_F(LanbridgeShares, SetCommentLimitAndDelete) {
  // The rows depend on their order: -5 and 2147483647 are refused, and the 0 read after them is
  // the limit set by the row before.
  struct Case {
    qint32 limit;
    bool ok;
    qint32 read;
  } cases[] = {{5, true, 5}, {-1, true, -1}, {0, true, 0}, {-5, false, 0}, {2147483647, false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ctl.SetShareUserLimit(QStringLiteral("FS1"), QStringLiteral("Apps"), c.limit), c.ok) << c.limit;
    // No row expects 99, so a read that wrote nothing would be noticed.
    qint32 limit = 99;
    ctl.GetShareUserLimit(QStringLiteral("FS1"), QStringLiteral("Apps"), limit);
    EXPECT_EQ(limit, c.read) << c.limit;
  }
  ASSERT_TRUE(ctl.SetShareComment(QStringLiteral("FS1"), QStringLiteral("Apps"), QString()));
  // Starts as a non-empty text so that reading back the cleared comment is visible. QString
  // compares null and empty as equal, so either passes.
  QString comment = QStringLiteral("x");
  ctl.GetShareComment(QStringLiteral("FS1"), QStringLiteral("Apps"), comment);
  EXPECT_EQ(comment, QString());
  EXPECT_TRUE(ctl.DeleteShare(QStringLiteral("FS1"), QStringLiteral("Apps")));
  EXPECT_FALSE(ctl.DeleteShare(QStringLiteral("FS1"), QStringLiteral("Apps")));
}

TEST_F(LanbridgeShares, SessionsAndOpenFiles) {
  EXPECT_TRUE(ctl.DeleteSession(QStringLiteral("FS1"), QStringLiteral("\\\\WS3"), QStringLiteral("bob")));
  EXPECT_FALSE(ctl.DeleteSession(QStringLiteral("FS1"), QStringLiteral("\\\\WS3"), QStringLiteral("bob")));
  // Naming neither a client nor a user gives false.
  EXPECT_FALSE(ctl.DeleteSession(QStringLiteral("FS1"), QString(), QString()));
  // The identifier 7 works once, because closing the file removes it.
  EXPECT_TRUE(ctl.DeleteResource(QStringLiteral("FS1"), 7));
  EXPECT_FALSE(ctl.DeleteResource(QStringLiteral("FS1"), 7));
  EXPECT_FALSE(ctl.DeleteResource(QStringLiteral("FS1"), -1));
}

// The size is 2 * length + 1: "Hi" takes 2 * 2 + 1 = 5 bytes, and the accented letter is one
// UTF-16 unit, so 3 bytes. Empty text still gives the single zero byte.
TEST(MessageBuffer, TakesTwoBytesPerCharacterAndOne) {
  EXPECT_EQ(lanbridge::messageBuffer(QString()), QByteArray(1, '\0'));
  // The length is given explicitly because the text contains zero bytes, and a plain literal would
  // end after the H.
  EXPECT_EQ(lanbridge::messageBuffer(QStringLiteral("Hi")), QByteArray("H\0i\0\0", 5));
  EXPECT_EQ(lanbridge::messageBuffer(QStringLiteral("é")).size(), 3);
}

TEST_F(LanbridgeShares, SendMessage) {
  // The recipient may be a computer, as here, or a user, as in the next call, which also shows
  // that empty text can be sent.
  EXPECT_TRUE(ctl.SendMessage(QStringLiteral("WS1"), QStringLiteral("Server going down")));
  EXPECT_TRUE(ctl.SendMessage(QStringLiteral("alice"), QString()));
  EXPECT_FALSE(ctl.SendMessage(QStringLiteral("NOBODY"), QStringLiteral("x")));
  EXPECT_FALSE(ctl.SendMessage(QStringLiteral("WS9X"), QStringLiteral("x")));   // its messenger is not running
}

TEST(LanbridgeMessages, FalseWithoutTheSendFunction) {
  // The sending side is what lacks the messenger: the local computer is OLD, while the recipient
  // WS1 is an ordinary entry.
  auto world = test::worldFromJson(R"({"local": {"computer": "OLD"},
    "computers": [{"name": "OLD", "hasMessenger": false}, {"name": "WS1"}]})");
  CLanbridgeCtrl ctl;
  EXPECT_FALSE(ctl.SendMessage(QStringLiteral("WS1"), QStringLiteral("x")));
}

TEST_F(SharePermissions, ShareEntriesOneACall) {
  const QString share = QStringLiteral("\\\\WS1\\Data");
  QString account, permissions;
  ASSERT_TRUE(ctl.GetAccessControlEntries(QString(), share, account, permissions, 1));
  EXPECT_EQ(account, QStringLiteral("Everyone"));
  EXPECT_EQ(permissions, QStringLiteral("Read"));
  // The last entry still comes with true. The end is a separate call that returns false and leaves
  // account as it was.
  ASSERT_TRUE(ctl.GetAccessControlEntries(QString(), share, account, permissions, 0));
  EXPECT_EQ(account, QStringLiteral("CORP\\alice"));
  EXPECT_EQ(permissions, QStringLiteral("Full Control"));
  account = QStringLiteral("kept");
  EXPECT_FALSE(ctl.GetAccessControlEntries(QString(), share, account, permissions, 0));
  EXPECT_EQ(account, QStringLiteral("kept"));
  EXPECT_FALSE(ctl.GetAccessControlEntries(QString(), share, account, permissions, 0));   // nothing held any more
}

TEST_F(SharePermissions, AShareWithoutAccessListIsEveryoneFullControl) {
  QString account, permissions;
  // With no access list to read, a single entry is reported in its place, and the listing ends
  // after it like any other.
  ASSERT_TRUE(ctl.GetAccessControlEntries(QString(), QStringLiteral("\\\\WS1\\Open"), account, permissions, 1));
  EXPECT_EQ(account, QStringLiteral("Everyone"));
  EXPECT_EQ(permissions, QStringLiteral("Full Control"));
  EXPECT_FALSE(ctl.GetAccessControlEntries(QString(), QStringLiteral("\\\\WS1\\Open"), account, permissions, 0));
  // A share that does not exist fails at the first call, unlike one without a list.
  EXPECT_FALSE(ctl.GetAccessControlEntries(QString(), QStringLiteral("\\\\WS1\\Missing"), account, permissions, 1));
}

TEST_F(SharePermissions, UnknownMaskKeepsTheWordAndUnknownAccountsAreSaid) {
  world.reset();
  world = test::worldFromJson(R"({"local": {"computer": "FS1"}, "computers": [{"name": "FS1", "shares": [{"name": "S",
      "acl": [{"sid": "S-1-1-0", "mask": "0x1F01FF"}, {"sid": "S-1-5-21-9-9-9-1000", "mask": "0x120089"},
              {"sid": "S-1-5-32-544", "mask": "0x10000000"}, {"sid": "S-1-5-32-545", "mask": "0x1301BF"}]}]}]})");
  const QString share = QStringLiteral("\\\\FS1\\S");
  QString account, permissions;
  QStringList seen;
  // The same two strings are passed in every round, so whatever a call does not write is carried
  // into the next entry.
  for (qint32 start = 1; ctl.GetAccessControlEntries(QString(), share, account, permissions, start); start = 0)
    seen << account + QLatin1Char('=') + permissions;
  // The mask 0x120089 of the second entry matches no known word, so permissions still reads "Full
  // Control" from Everyone before it. Its identifier belongs to no account, hence "Account
  // Unknown". The mask 0x10000000 is generic all access, and 0x1301BF reads as "Change".
  EXPECT_EQ(seen, (QStringList{QStringLiteral("Everyone=Full Control"), QStringLiteral("Account Unknown=Full Control"),
                               QStringLiteral("BUILTIN\\Administrators=Full Control"), QStringLiteral("BUILTIN\\Users=Change")}));
}
