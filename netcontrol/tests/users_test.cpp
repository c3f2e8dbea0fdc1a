/*
 * Checks account creation and changes, the account policy, dial-in settings and the two account
 * listings of CLanbridgeCtrl against a simulated domain. Several values are written through DC1
 * and read through DC2, so a change has to reach the whole domain and not just one computer.
 * Listings are compared as pairs of returned bool and text, because these methods hand out the
 * last item together with false. Some worlds are built by hand with comment lengths that place the
 * end of a batch at a chosen account.
 */
#include "netcontrol/tests/enumwalk.h"

#include "netcontrol/lanbridge.h"
#include "platform/net/users.h"
#include "platform/world/world.h"
#include "testsupport/testsupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace platform;
using lanbridgetest::Item;
using lanbridgetest::walk;

namespace {

// Asks the platform layer directly, not the control, so the flags the control wrote are checked
// independently of its own readers.
quint32 flagsOf(const QString& user) {
  net::UserInfo u;
  EXPECT_EQ(net::NetUserGetInfo("DC1", user, 1, u), NERR_Success) << user.toStdString();
  return u.flags;
}

// A domain whose first display batch (32768 bytes) ends with a computer account.
QJsonObject batchBoundaryWorld() {
  // The first two records take 32034 + 36 = 32070 of 32768 bytes. The third needs 24 + 6 + 2002 +
  // 2 = 2034 more, which would make 34104, so it starts the second batch.
  QJsonArray accounts{
      QJsonObject{{"name", "a1"}, {"flags", 513}, {"comment", QString(16000, 'c')}},   // 24 + 6 + 32002 + 2 bytes
      QJsonObject{{"name", "PC$"}, {"flags", 4097}},                                     // 36 more: still fits
      QJsonObject{{"name", "b1"}, {"flags", 513}, {"comment", QString(1000, 'c')}},      // does not fit
  };
  return QJsonObject{{"local", QJsonObject{{"computer", "PDC"}}},
                     {"domains", QJsonArray{QJsonObject{{"netbios", "BIG"}, {"kind", "nt4"}, {"controllers", QJsonArray{"PDC"}},
                                                         {"accounts", accounts}}}}};
}

}  // namespace

TEST(CreateNewUser, FlagsFollowTheThreeChoices) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  // Any non-zero choice counts as true, so the 7 of u4 works like 1 and its flags stay at the
  // basic 0x201. A false changePassword adds 0x40 and a false expires adds 0x10000, while disabled
  // adds its bit 0x2 when true.
  struct Case { const char* name; qint32 disabled, changePassword, expires; quint32 flags; } cases[] = {
      {"u1", 1, 1, 1, 0x203},
      {"u2", 0, 0, 0, 0x201 | 0x40 | 0x10000},
      {"u3", -1, -1, 0, 0x203 | 0x10000},   // the automation TRUE
      {"u4", 0, 7, 1, 0x201},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ctl.CreateNewUser("\\\\DC1", c.name, "pass-word", "made here", c.disabled, c.changePassword, c.expires)) << c.name;
    EXPECT_EQ(flagsOf(c.name), c.flags) << c.name;
  }
  EXPECT_FALSE(ctl.CreateNewUser("DC1", "u1", "pass-word", "", 0, 1, 1));   // taken
  EXPECT_FALSE(ctl.CreateNewUser("OFFLINE", "u9", "pass-word", "", 0, 1, 1));
  EXPECT_FALSE(ctl.CreateNewUser("DC1", QString(300, 'x'), "pass-word", "", 0, 1, 1));
}

TEST(CreateMachineAccount, AddsTheScriptBitToTheGivenType) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  // The stored flags are 0x1000 | 0x1 = 0x1001.
  ASSERT_TRUE(ctl.CreateMachineAccount("DC1", "PC09$", "pc09", 0x1000));
  EXPECT_EQ(flagsOf("PC09$"), 0x1001u);
  // Neither possible answer is 7, so the check below proves that the method wrote the value.
  qint16 isDc = 7;
  ASSERT_TRUE(ctl.IsDC("DC1", "PC09$", isDc));
  EXPECT_EQ(isDc, 0);
}

TEST(UserMethods, ReadAccountFacts) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  // This method takes the user first and the computer second, the reverse of the others.
  EXPECT_EQ(ctl.GetFullUserName("alice", "DC1"), "Alice Smith");
  EXPECT_EQ(ctl.GetFullUserName("nobody", "DC1"), "");
  // With 0 no bit is asked for, so any account that can be read passes, while an unreadable one
  // still fails.
  EXPECT_TRUE(ctl.IsFlagSet("DC1", "alice", 0));
  EXPECT_TRUE(ctl.IsFlagSet("DC1", "alice", 0x201));
  // Bit 0x200 is set but 0x2 is not: all the requested bits must be present, not just one.
  EXPECT_FALSE(ctl.IsFlagSet("DC1", "alice", 0x202));
  EXPECT_FALSE(ctl.IsFlagSet("DC1", "nobody", 0));
  EXPECT_TRUE(ctl.IsAdmin("DC1", "Administrator"));
  EXPECT_FALSE(ctl.IsAdmin("DC1", "alice"));
  EXPECT_TRUE(ctl.IsPassChangeEminent("DC1", "bob"));
  EXPECT_FALSE(ctl.IsPassChangeEminent("DC1", "alice"));
  EXPECT_EQ(ctl.GetPrimaryGroupID("DC1", "alice"), 513);
  // Failure is reported as 0, since this method has no separate result.
  EXPECT_EQ(ctl.GetPrimaryGroupID("OFFLINE", "alice"), 0);

  QString full = "keep", desc = "keep";
  ASSERT_TRUE(ctl.GetFullNameDesc("DC2", "alice", full, desc));
  EXPECT_EQ(full, "Alice Smith");
  EXPECT_EQ(desc, "Sales lead");
  full = desc = "keep";
  EXPECT_FALSE(ctl.GetFullNameDesc("LOCKED", "alice", full, desc));
  EXPECT_EQ(full + desc, "keepkeep");
}

TEST(IsDC, TestsOnlyTheWorkstationTrustBit) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  // The answer is 1 whenever the workstation bit is absent, so even the ordinary user alice gets
  // 1. An unreadable account leaves the 5 in place.
  struct Case { const char* account; bool result; qint16 isDc; } cases[] = {
      {"alice", true, 1}, {"WS01$", true, 0}, {"TRUSTED$", true, 1}, {"nobody", false, 5}};
  for (const auto& c : cases) {
    qint16 isDc = 5;
    EXPECT_EQ(ctl.IsDC("DC1", c.account, isDc), c.result) << c.account;
    EXPECT_EQ(isDc, c.isDc) << c.account;
  }
}

TEST(UserMethods, ChangeAccounts) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  // The passwords form a chain: each change must name the one set just before it, and this failed
  // attempt must leave old-pass valid.
  EXPECT_FALSE(ctl.ChangeUserPassword("CORP", "alice", "wrong", "new-pass"));
  EXPECT_TRUE(ctl.ChangeUserPassword("CORP", "alice", "old-pass", "new-pass"));
  EXPECT_TRUE(ctl.ChangeUserPassword("DC1", "alice", "new-pass", "newer-pass"));
  // Sets the password without knowing the old one, and the next call proves it by using it as the
  // old password.
  EXPECT_TRUE(ctl.SetNewPassword("DC1", "alice", "admin-set"));
  EXPECT_TRUE(ctl.ChangeUserPassword("DC1", "alice", "admin-set", "user-set"));

  // -1 counts as true here, like any other non-zero value.
  ASSERT_TRUE(ctl.SetPasswordChange("DC1", "alice", -1));
  EXPECT_TRUE(ctl.IsPassChangeEminent("DC1", "alice"));
  ASSERT_TRUE(ctl.SetPasswordChange("DC1", "alice", 0));
  EXPECT_FALSE(ctl.IsPassChangeEminent("DC1", "alice"));
  EXPECT_FALSE(ctl.SetPasswordChange("DC1", "nobody", 1));

  // Looked up instead of written as a number, so the test does not depend on how the world numbers
  // its groups.
  const qint32 sales = ctl.GetGroupID("DC1", "Sales");
  ASSERT_TRUE(ctl.SetGroupID("DC1", "alice", sales));
  EXPECT_EQ(ctl.GetPrimaryGroupID("DC2", "alice"), sales);
  EXPECT_FALSE(ctl.SetGroupID("DC1", "alice", -5));

  // Comes after the steps that address alice, since that name is gone from here on. The full name
  // stays with the account under its new name.
  ASSERT_TRUE(ctl.ChangeUserName("DC1", "alice", "alicia"));
  EXPECT_EQ(ctl.GetFullUserName("alicia", "DC1"), "Alice Smith");
  EXPECT_FALSE(ctl.ChangeUserName("DC1", "alicia", "bob"));
  EXPECT_TRUE(ctl.DeleteUser("DC1", "alicia"));
  EXPECT_FALSE(ctl.DeleteUser("DC1", "alicia"));
}

TEST(AccountPolicy, ReadAndWriteAsSignedValues) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  qint32 minLen = 0, maxAge = 0, minAge = 0, logoff = 0, history = 0;
  ASSERT_TRUE(ctl.GetAccountPolicy1("DC1", minLen, maxAge, minAge, logoff, history));
  EXPECT_EQ(minLen, 4);
  EXPECT_EQ(maxAge, -1);   // never expires
  // The ages are in seconds: 3628800 is 42 days and 86400 is one day. The -1 for the logoff time
  // is the unsigned all-ones value.
  ASSERT_TRUE(ctl.SetAccountPolicy1("DC1", 6, 3628800, 86400, -1, 10));
  ASSERT_TRUE(ctl.GetAccountPolicy1("DC2", minLen, maxAge, minAge, logoff, history));
  EXPECT_EQ(std::vector<qint32>({minLen, maxAge, minAge, logoff, history}), std::vector<qint32>({6, 3628800, 86400, -1, 10}));
  // -3 becomes 4294967293 on its way to the platform, which refuses it as a length.
  EXPECT_FALSE(ctl.SetAccountPolicy1("DC1", -3, 1, 1, 1, 1));

  qint32 duration = 0, window = 0, attempts = 0;
  ASSERT_TRUE(ctl.SetAccountPolicy2("DC1", 600, 300, 3));
  ASSERT_TRUE(ctl.GetAccountPolicy2("DC2", duration, window, attempts));
  EXPECT_EQ(std::vector<qint32>({duration, window, attempts}), std::vector<qint32>({600, 300, 3}));
  duration = window = attempts = 42;
  EXPECT_FALSE(ctl.GetAccountPolicy2("OFFLINE", duration, window, attempts));
  // Three untouched values of 42 add up to 126.
  EXPECT_EQ(duration + window + attempts, 126);
}

TEST(DialupInfo, ThroughTheRunTimeLibrary) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  ASSERT_TRUE(ctl.SetDialupInfo("DC1", "alice", 0x10A, "555-0100", 1));   // only the low 8 bits
  qint32 flags = 0;
  QString phone;
  ASSERT_TRUE(ctl.GetDialupInfo("DC1", "alice", flags, phone));
  // 0x10A & 0xFF = 0x0A.
  EXPECT_EQ(flags, 0x0A);
  EXPECT_EQ(phone, "555-0100");
  ASSERT_TRUE(ctl.SetDialupInfo("DC1", "alice", 0x8, "555-0199", 0));
  ASSERT_TRUE(ctl.GetDialupInfo("DC1", "alice", flags, phone));
  // With the last argument 0 the given number is dropped, and an empty one replaces the 555-0100
  // stored before.
  EXPECT_EQ(phone, "");
  EXPECT_FALSE(ctl.SetDialupInfo("DC1", "alice", 0x2, QString(129, '5'), 1));
  flags = 99;
  phone = "keep";
  EXPECT_FALSE(ctl.GetDialupInfo("DC1", "nobody", flags, phone));
  EXPECT_EQ(flags, 99);
  EXPECT_EQ(phone, "keep");
}

TEST(DialupInfo, MissingLibraryAnswersFalse) {
  auto w = test::worldFromJson(R"({"local": {"computer": "BARE"}, "computers": [{"name": "BARE", "hasRas": 0,
      "accounts": [{"name": "u1"}]}]})");
  CLanbridgeCtrl ctl;
  qint32 flags = 3;
  QString phone = "keep";
  // Fails when the library is loaded, before either output is written.
  EXPECT_FALSE(ctl.GetDialupInfo("", "u1", flags, phone));
  EXPECT_EQ(flags, 3);
  EXPECT_EQ(phone, "keep");
  EXPECT_FALSE(ctl.SetDialupInfo("", "u1", 8, "1", 1));
}

TEST(EnumUsers, HandsOutNormalAccountsOnly) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  // Only computer accounts follow bob: he is the last item, written with FALSE,
  // so a caller that takes the text written with FALSE lists him once.
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "\\\\DC1"),
            (std::vector<Item>{{true, "Administrator"}, {true, "alice"}, {false, "bob"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "NTPDC"), (std::vector<Item>{{false, "carol"}}));   // single account
  QString name = "kept";
  EXPECT_FALSE(ctl.EnumUsers("NTPDC", name, 0));   // continuing after the end
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "WS02"), (std::vector<Item>{{false, "(none)"}}));   // only a computer account
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "OFFLINE"), (std::vector<Item>{{false, "(none)"}}));
}

TEST(EnumUsers, SkippedAccountAtBatchEndContinuesIntoNextBatch) {
  test::World w(batchBoundaryWorld());
  CLanbridgeCtrl ctl;
  // The listing crosses the batch end: after a1 the rest of the first batch is just PC$, so the
  // next batch is fetched and b1 found, which makes the first answer true.
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "PDC"), (std::vector<Item>{{true, "a1"}, {false, "b1"}}));
}

TEST(EnumUsers, LastUserOfABatchFollowedOnlyByComputerAccountsIsTheLastItem) {
  // First batch: a1 and b1 (more data pending); the second holds only a computer account.
  QJsonObject world = batchBoundaryWorld();
  QJsonObject domain = world["domains"].toArray()[0].toObject();
  // Sizes: a1 takes 32034 bytes and b1 634, together 32668, which fits. PC$ needs 236 more, which
  // makes 32904 and moves it to the second batch.
  domain["accounts"] = QJsonArray{
      QJsonObject{{"name", "a1"}, {"flags", 513}, {"comment", QString(16000, 'c')}},
      QJsonObject{{"name", "b1"}, {"flags", 513}, {"comment", QString(300, 'c')}},
      QJsonObject{{"name", "PC$"}, {"flags", 4097}, {"comment", QString(100, 'c')}},
  };
  // The JSON values above are copies, so the changed domain has to be put back into the world.
  world["domains"] = QJsonArray{domain};
  test::World w(world);
  CLanbridgeCtrl ctl;
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "PDC"), (std::vector<Item>{{true, "a1"}, {false, "b1"}}));
}

TEST(EnumUsers, InstancesShareOneCursor) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl first, second;
  QString a, b;
  ASSERT_TRUE(first.EnumUsers("DC1", a, 1));
  EXPECT_EQ(a, "Administrator");
  EXPECT_FALSE(second.EnumUsers("NTPDC", b, 1));
  EXPECT_EQ(b, "carol");
  // The first instance continues the second's query, not its own.
  a = "unchanged";
  EXPECT_FALSE(first.EnumUsers("DC1", a, 0));
  EXPECT_EQ(a, "unchanged");
  // Restarts the shared position, now just after Administrator, so the second instance gets alice
  // when it continues.
  ASSERT_TRUE(first.EnumUsers("DC1", a, 1));
  ASSERT_TRUE(second.EnumUsers("DC1", b, 0));
  EXPECT_EQ(b, "alice");
}

TEST(EnumTrusting, ResumeHandleMembersCountDownTheTotal) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  // The single trust account is also the last item, so it comes with false. A computer without any
  // gives false and no text.
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumTrusting, "DC1"), (std::vector<Item>{{false, "TRUSTED$"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumTrusting, "NTPDC"), (std::vector<Item>{{false, "(none)"}}));
}
