/*
 * Runs the user account calls against worlds built from JSON, checking the returned status and
 * what the world's database holds afterwards. Each test builds its own world before its first
 * call. The SQL helpers below query that database directly, which shows effects the calls do not
 * report, such as the stored password hash or the directory object tied to an account. Account
 * names like alice, bob and Sales come from the JSON world, so changing it can break several tests
 * at once.
 */
#include "platform/crypt/passwordhash_p.h"
#include "platform/net/users.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace platform;
using namespace platform::net;

namespace {

// Returns the first column of the first row for a query with one text parameter. No row gives a
// null string, which compares equal to "", so a caller cannot tell a missing row from an empty
// value.
QString column(const char* sql, const QString& arg) {
  world::Stmt s(world::db(), sql);
  s.bind(1, arg);
  return s.step() ? s.text(0) : QString();
}

// The join keeps only databases that belong to a domain, so an account of the same name on a
// stand-alone machine is not picked up. It does not say which domain, so the name should exist in
// just one.
QString storedPassword(const QString& name) {
  return column("SELECT password FROM accounts a JOIN sams s ON s.id = a.samId WHERE s.domainId IS NOT NULL AND a.name = ?1", name);
}

// Follows the accountId link instead of searching by name in the directory, so it yields whatever
// DN the account is tied to now, and nothing once the account row is gone.
QString objectDn(const QString& name) {
  return column("SELECT d.dn FROM dirobjects d JOIN accounts a ON a.id = d.accountId WHERE a.name = ?1", name);
}

}  // namespace

// Rows come in contrasting pairs: alice is found through DC1 but not on this machine, and carol
// through NTPDC but not DC1. Sales exists as a group, so asking for it as a user must answer not
// found. The row with only two backslashes has no computer name left, which is a malformed name
// and not an unknown computer.
TEST(NetUserGetInfo, ReachesTheRightAccountDatabase) {
  auto w = test::worldFrom("lanbridge-users.json");
  struct Case { const char* server; const char* user; quint32 level; Status want; } cases[] = {
      {"\\\\DC1", "alice", 3, NERR_Success},        {"DC2", "alice", 1, NERR_Success},   // controllers share the domain's
      {"", "alice", 1, NERR_UserNotFound},          {"", "Administrator", 1, NERR_Success},   // this machine's own
      {"NTPDC", "carol", 2, NERR_Success},          {"DC1", "carol", 2, NERR_UserNotFound},
      {"DC1", "Sales", 1, NERR_UserNotFound},       {"DC1", "", 1, NERR_UserNotFound},
      {"\\\\OFFLINE", "alice", 1, ERROR_BAD_NETPATH}, {"NOSUCH", "alice", 1, ERROR_BAD_NETPATH},
      {"LOCKED", "alice", 1, ERROR_ACCESS_DENIED},  {"\\\\", "alice", 1, ERROR_INVALID_NAME},
      {"DC1", "alice", 99, ERROR_INVALID_LEVEL},
  };
  for (const auto& c : cases) {
    UserInfo u;
    EXPECT_EQ(NetUserGetInfo(c.server, c.user, c.level, u), c.want) << c.server << " " << c.user;
  }
}

TEST(NetUserGetInfo, LevelsFillTheirFields) {
  auto w = test::worldFrom("lanbridge-users.json");
  UserInfo u;
  ASSERT_EQ(NetUserGetInfo("DC1", "bob", 3, u), NERR_Success);
  EXPECT_EQ(u.name, "bob");
  EXPECT_TRUE(u.password.isNull());
  // 577 is 0x241: UF_NORMAL_ACCOUNT (0x200), UF_PASSWD_CANT_CHANGE (0x40) and UF_SCRIPT (0x1). The
  // middle bit is what makes the password change test refuse bob.
  EXPECT_EQ(u.flags, 577u);
  EXPECT_EQ(u.passwordExpired, 1u);
  EXPECT_EQ(u.primaryGroupId, 513u);
  // Relative identifiers below 1000 are reserved for built-in accounts.
  EXPECT_GE(u.userId, 1000u);
  EXPECT_TRUE(u.logonHours.isNull());

  UserInfo one;
  ASSERT_EQ(NetUserGetInfo("DC1", "alice", 1, one), NERR_Success);
  EXPECT_EQ(one.comment, "Sales lead");
  EXPECT_TRUE(one.fullName.isEmpty());   // not a level-1 field
}

TEST(NetUserAdd, CreatesHashedAccountWithNextRidAndDirectoryObject) {
  auto w = test::worldFrom("lanbridge-users.json");
  // Has to be read before the add, which takes this number for the new account.
  const QString nextRid = column("SELECT s.nextRid FROM sams s JOIN domains d ON d.id = s.domainId WHERE d.netbios = ?1", "CORP");
  UserInfo u;
  u.name = "dave";
  u.password = "s3cret-pw";
  u.comment = "new";
  u.flags = UF_SCRIPT | UF_NORMAL_ACCOUNT | UF_DONT_EXPIRE_PASSWD;
  ASSERT_EQ(NetUserAdd("\\\\DC2", 1, u), NERR_Success);

  UserInfo back;
  // The account was added through DC2 and is read through DC1, which proves that both controllers
  // work on one database.
  ASSERT_EQ(NetUserGetInfo("DC1", "dave", 3, back), NERR_Success);
  EXPECT_EQ(QString::number(back.userId), nextRid);
  EXPECT_EQ(back.flags, u.flags);
  EXPECT_EQ(back.comment, "new");
  const QString hash = storedPassword("dave");
  EXPECT_FALSE(hash.contains("s3cret-pw"));
  EXPECT_TRUE(crypt::passwordMatches(hash, "s3cret-pw"));
  EXPECT_EQ(objectDn("dave"), "CN=dave,CN=Users,DC=corp,DC=example,DC=test");

  // The trailing $ of a computer account is dropped in the CN, and the trust flag selects
  // CN=Computers instead of CN=Users. The password set above is still in u.
  u.name = "PC7$";
  u.flags = UF_SCRIPT | UF_WORKSTATION_TRUST_ACCOUNT;
  ASSERT_EQ(NetUserAdd("DC1", 1, u), NERR_Success);
  EXPECT_EQ(objectDn("PC7$"), "CN=PC7,CN=Computers,DC=corp,DC=example,DC=test");
}

TEST(NetUserAdd, RefusesBadAccountsAndWritesNothing) {
  auto w = test::worldFrom("lanbridge-users.json");
  // Flags 0x201 are UF_SCRIPT | UF_NORMAL_ACCOUNT, so rows with that value pass the account type
  // check, while 0x1 in the "notype" row has no type bit. "boss" fails because an account can only
  // be added with USER_PRIV_USER. The first three rows show that users, global groups and aliases
  // share one set of names, with a different status for each kind of clash.
  struct Case { const char* name; const char* password; quint32 flags; quint32 priv; Status want; } cases[] = {
      {"alice", "long-enough", 0x201, 1, NERR_UserExists},
      {"Sales", "long-enough", 0x201, 1, NERR_GroupExists},
      {"Helpdesk", "long-enough", 0x201, 1, ERROR_ALIAS_EXISTS},
      {"bad/name", "long-enough", 0x201, 1, NERR_BadUsername},
      {"...", "long-enough", 0x201, 1, NERR_BadUsername},
      {"", "long-enough", 0x201, 1, NERR_BadUsername},
      {"waytoolongaccountname21", "long-enough", 0x201, 1, NERR_BadUsername},
      {"shorty", "abc", 0x201, 1, NERR_PasswordTooShort},
      {"notype", "long-enough", 0x1, 1, ERROR_INVALID_PARAMETER},
      {"boss", "long-enough", 0x201, 2, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    UserInfo u;
    u.name = c.name;
    u.password = c.password;
    u.flags = c.flags;
    u.priv = c.priv;
    EXPECT_EQ(NetUserAdd("DC1", 1, u), c.want) << c.name;
  }
  // "shorty" has a valid, unused name and fails only at the password check, the last one before
  // anything is written, so it is the row to look for leftovers of. The % matches its object in
  // whichever container it might be.
  UserInfo u;
  EXPECT_EQ(NetUserGetInfo("DC1", "shorty", 1, u), NERR_UserNotFound);
  EXPECT_EQ(column("SELECT count(*) FROM dirobjects WHERE dn LIKE ?1", "CN=shorty%"), "0");
}

TEST(NetUserSetInfo, RenameKeepsTheDirectoryInStep) {
  auto w = test::worldFrom("lanbridge-users.json");
  ASSERT_EQ(objectDn("alice"), "CN=alice,CN=Users,DC=corp,DC=example,DC=test");
  UserInfo u;
  u.name = "alicia";
  ASSERT_EQ(NetUserSetInfo("DC1", "alice", 0, u), NERR_Success);
  EXPECT_EQ(objectDn("alicia"), "CN=alicia,CN=Users,DC=corp,DC=example,DC=test");
  UserInfo back;
  EXPECT_EQ(NetUserGetInfo("DC1", "alice", 0, back), NERR_UserNotFound);
  // The account is now called alicia, so these refused renames must address it by that name.
  u.name = "bob";
  EXPECT_EQ(NetUserSetInfo("DC1", "alicia", 0, u), NERR_UserExists);
  u.name = "a*b";
  EXPECT_EQ(NetUserSetInfo("DC1", "alicia", 0, u), NERR_BadUsername);
}

TEST(NetUserSetInfo, SingleFieldLevels) {
  auto w = test::worldFrom("lanbridge-users.json");
  // The same record serves all the writes below. A single-field level reads just its own field, so
  // leftovers such as the refused password "no" do not disturb later calls.
  UserInfo in;
  in.password = "brand-new";
  ASSERT_EQ(NetUserSetInfo("DC1", "alice", 1003, in), NERR_Success);
  EXPECT_TRUE(crypt::passwordMatches(storedPassword("alice"), "brand-new"));
  in.password = "no";
  EXPECT_EQ(NetUserSetInfo("DC1", "alice", 1003, in), NERR_PasswordTooShort);

  // The type bit is left out on purpose: 0x3 is sent, and 0x203 must come back.
  in.flags = UF_SCRIPT | UF_ACCOUNTDISABLE;   // the account-type bits stay as they are
  ASSERT_EQ(NetUserSetInfo("DC1", "alice", 1008, in), NERR_Success);
  UserInfo back;
  ASSERT_EQ(NetUserGetInfo("DC1", "alice", 1, back), NERR_Success);
  EXPECT_EQ(back.flags, UF_SCRIPT | UF_ACCOUNTDISABLE | UF_NORMAL_ACCOUNT);

  const quint32 salesRid = column("SELECT rid FROM accounts WHERE name = ?1", "Sales").toUInt();
  in.primaryGroupId = salesRid;
  ASSERT_EQ(NetUserSetInfo("DC1", "alice", 1051, in), NERR_Success);
  // Level 1051 fills only primaryGroupId, so the other fields of back still hold the level 1 read.
  ASSERT_EQ(NetUserGetInfo("DC1", "alice", 1051, back), NERR_Success);
  EXPECT_EQ(back.primaryGroupId, salesRid);
  in.primaryGroupId = 4242;
  EXPECT_EQ(NetUserSetInfo("DC1", "alice", 1051, in), NERR_GroupNotFound);

  // One bit per hour makes 168 / 8 = 21 bytes, so 20 bytes must be refused.
  in.logonHours = QByteArray(20, '\xff');
  EXPECT_EQ(NetUserSetInfo("DC1", "alice", 1020, in), ERROR_INVALID_PARAMETER);
  in.logonHours = QByteArray(21, '\x0f');
  ASSERT_EQ(NetUserSetInfo("DC1", "alice", 1020, in), NERR_Success);
  // Level 1 does not carry the logon hours, hence the read at level 11.
  ASSERT_EQ(NetUserGetInfo("DC1", "alice", 11, back), NERR_Success);
  EXPECT_EQ(back.logonHours, QByteArray(21, '\x0f'));
  EXPECT_EQ(NetUserSetInfo("DC1", "alice", 7, in), ERROR_INVALID_LEVEL);
}

TEST(NetUserSetInfo, LevelThreeWritesBackWhatWasRead) {
  auto w = test::worldFrom("lanbridge-users.json");
  const QString before = storedPassword("bob");
  UserInfo u;
  // The read leaves password null and bob has no logon hours map, so the level 3 write must skip
  // both. Comparing the stored hash itself would also reveal a rehash of the same password, if the
  // hash is salted.
  ASSERT_EQ(NetUserGetInfo("DC1", "bob", 3, u), NERR_Success);
  u.passwordExpired = 0;
  ASSERT_EQ(NetUserSetInfo("DC1", "bob", 3, u), NERR_Success);
  UserInfo back;
  ASSERT_EQ(NetUserGetInfo("DC1", "bob", 3, back), NERR_Success);
  EXPECT_EQ(back.passwordExpired, 0u);
  EXPECT_EQ(back.flags, u.flags);
  EXPECT_EQ(storedPassword("bob"), before);   // a null password leaves it alone
  EXPECT_TRUE(back.logonHours.isNull());
}

TEST(NetUserDel, RemovesMembershipsAndDirectoryObject) {
  auto w = test::worldFrom("lanbridge-users.json");
  ASSERT_EQ(NetUserDel("DC1", "alice"), NERR_Success);
  EXPECT_EQ(objectDn("alice"), "");
  // objectDn joins through the account, so it would be empty even if the object had been left
  // behind. This query looks for the object by its DN alone.
  EXPECT_EQ(column("SELECT count(*) FROM dirobjects WHERE dn = ?1", "CN=alice,CN=Users,DC=corp,DC=example,DC=test"), "0");
  // Counts every member of Sales, so it reaches zero only because alice was the last one.
  EXPECT_EQ(column("SELECT count(*) FROM members m JOIN accounts g ON g.id = m.groupId WHERE g.name = ?1", "Sales"), "0");
  EXPECT_EQ(NetUserDel("DC1", "alice"), NERR_UserNotFound);
  EXPECT_EQ(NetUserDel("DC1", "Sales"), NERR_UserNotFound);
}

TEST(NetUserChangePassword, ChecksTheOldPassword) {
  auto w = test::worldFrom("lanbridge-users.json");
  // No row may change a password. The third gives bob's correct old password, so the refusal comes
  // from his flag and not from the password check.
  struct Case { const char* domain; const char* user; const char* oldPw; const char* newPw; Status want; } cases[] = {
      {"CORP", "alice", "wrong", "next-pass", ERROR_INVALID_PASSWORD},
      {"CORP", "alice", "old-pass", "no", NERR_PasswordTooShort},
      {"CORP", "bob", "bob-pass", "next-pass", ERROR_ACCESS_DENIED},   // user cannot change the password
      {"CORP", "nobody", "x", "next-pass", NERR_UserNotFound},
      {"OFFLINE", "alice", "old-pass", "next-pass", ERROR_BAD_NETPATH},
  };
  for (const auto& c : cases) EXPECT_EQ(NetUserChangePassword(c.domain, c.user, c.oldPw, c.newPw), c.want) << c.user;
  EXPECT_TRUE(crypt::passwordMatches(storedPassword("alice"), "old-pass"));
  // The first argument may also name a computer, here a controller of the same domain.
  ASSERT_EQ(NetUserChangePassword("\\\\DC2", "alice", "old-pass", "next-pass"), NERR_Success);
  EXPECT_TRUE(crypt::passwordMatches(storedPassword("alice"), "next-pass"));
}

TEST(NetUserEnum, FiltersAndBatchesWithTheResumeHandle) {
  auto w = test::worldFrom("lanbridge-users.json");
  std::vector<QString> names;
  quint32 total = 0, resume = 0;
  ASSERT_EQ(NetUserEnum("DC1", FILTER_INTERDOMAIN_TRUST_ACCOUNT, MAX_PREFERRED_LENGTH, names, total, resume), NERR_Success);
  EXPECT_EQ(names, std::vector<QString>{"TRUSTED$"});
  EXPECT_EQ(total, 1u);
  EXPECT_EQ(resume, 0u);

  // "Administrator" takes 4 + 14 * 2 = 32 bytes, "alice" 4 + 12: only one fits in 40.
  std::vector<QString> all;
  std::vector<quint32> totals;
  // Starts as ERROR_MORE_DATA so that the loop makes its first call.
  Status st = ERROR_MORE_DATA;
  resume = 0;
  while (st == ERROR_MORE_DATA) {
    st = NetUserEnum("DC1", FILTER_NORMAL_ACCOUNT, 40, names, total, resume);
    ASSERT_TRUE(st == NERR_Success || st == ERROR_MORE_DATA) << st;
    all.insert(all.end(), names.begin(), names.end());
    totals.push_back(total);
  }
  EXPECT_EQ(all, (std::vector<QString>{"Administrator", "alice", "bob"}));
  // The second batch holds alice (16 bytes) and bob (4 + 4 * 2 = 12), 28 in all, which fits in 40.
  // Each total counts from the resume position: 3 entries at the start, 2 after Administrator.
  EXPECT_EQ(totals, (std::vector<quint32>{3, 2}));
  EXPECT_EQ(resume, 0u);
}

TEST(NetUserCalls, InjectedFaultAnswersOnce) {
  // Code 5 is ERROR_ACCESS_DENIED. With a count of 1 the fault is used up by the first call, and
  // the second reaches the account.
  auto w = test::worldFromJson(R"({"local": {"computer": "PDC"}, "domains": [{"netbios": "D", "kind": "nt4", "controllers": ["PDC"],
      "accounts": [{"name": "u1"}]}], "faults": [{"computer": "PDC", "call": "NetUserGetInfo", "code": 5, "count": 1}]})");
  UserInfo u;
  EXPECT_EQ(NetUserGetInfo("PDC", "u1", 1, u), ERROR_ACCESS_DENIED);
  EXPECT_EQ(NetUserGetInfo("PDC", "u1", 1, u), NERR_Success);
}

// Another program holding the world's write lock past the busy timeout makes a
// change fail with the busy result, not with a result that reads as "not found".
TEST(NetUserAdd, AnswersBusyWhileAnotherProgramHoldsTheWriteLock) {
  auto w = test::worldFrom("lanbridge-users.json");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(w->path()).constData(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without needing a write first.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Shortens the wait to 50 ms so that the refused add returns quickly.
  sqlite3_busy_timeout(platform::world::db().handle(), 50);
  UserInfo u;
  u.name = "erin";
  u.password = "s3cret-pw";
  u.flags = UF_SCRIPT | UF_NORMAL_ACCOUNT;
  EXPECT_EQ(NetUserAdd("\\\\DC1", 1, u), ERROR_BUSY);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The same record succeeds once the lock is gone, so the busy result left nothing behind that
  // would count as a duplicate.
  EXPECT_EQ(NetUserAdd("\\\\DC1", 1, u), NERR_Success);
}
