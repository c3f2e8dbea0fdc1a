/*
 * Checks three enumerations that return one item per call: the access entries of a share, the
 * rights of an account and the drivers of a computer. A nonzero start argument begins a new query
 * and zero continues the one held. They end differently: share entries and drivers come with TRUE
 * up to the last, and the FALSE after them carries no item, while the last account right is itself
 * delivered with FALSE. A loop over the first two may therefore stop at FALSE at once, but one
 * over rights must look at the text first.
 */
#include "netcontrol/lanbridge.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace {

class LanbridgeEnumSecurity : public ::testing::Test {
protected:
  // The old world is destroyed before the next is built. A plain assignment would build the new
  // one while the old still existed and destroy the old one afterwards.
  void use(const char* fixture) {
    world.reset();
    world = test::worldFrom(QString::fromLatin1(fixture));
  }
  std::unique_ptr<test::World> world;
  CLanbridgeCtrl ctl;
};

}  // namespace

TEST_F(LanbridgeEnumSecurity, ShareEntriesOneACall) {
  use("security-lookups.json");
  const QString share = QStringLiteral("\\\\WS1\\Data");
  QString account, permissions;
  // The empty server name stands for the local computer, and the share is named by its full
  // network path.
  ASSERT_TRUE(ctl.GetAccessControlEntries(QString(), share, account, permissions, 1));
  EXPECT_EQ(account, QStringLiteral("Everyone"));
  EXPECT_EQ(permissions, QStringLiteral("Read"));
  ASSERT_TRUE(ctl.GetAccessControlEntries(QString(), share, account, permissions, 0));
  EXPECT_EQ(account, QStringLiteral("CORP\\alice"));
  EXPECT_EQ(permissions, QStringLiteral("Full Control"));
  // The marker shows that the final FALSE brings no entry: the last real one, CORP\alice, already
  // came with TRUE.
  account = QStringLiteral("kept");
  EXPECT_FALSE(ctl.GetAccessControlEntries(QString(), share, account, permissions, 0));
  EXPECT_EQ(account, QStringLiteral("kept"));
  EXPECT_FALSE(ctl.GetAccessControlEntries(QString(), share, account, permissions, 0));   // nothing held any more
}

TEST_F(LanbridgeEnumSecurity, AShareWithoutAccessListIsEveryoneFullControl) {
  use("security-lookups.json");
  QString account, permissions;
  // The missing list is turned into one made-up entry, after which the enumeration ends as usual.
  // A share that doesn't exist fails on the first call instead, so the two cases can be told
  // apart.
  ASSERT_TRUE(ctl.GetAccessControlEntries(QString(), QStringLiteral("\\\\WS1\\Open"), account, permissions, 1));
  EXPECT_EQ(account, QStringLiteral("Everyone"));
  EXPECT_EQ(permissions, QStringLiteral("Full Control"));
  EXPECT_FALSE(ctl.GetAccessControlEntries(QString(), QStringLiteral("\\\\WS1\\Open"), account, permissions, 0));
  EXPECT_FALSE(ctl.GetAccessControlEntries(QString(), QStringLiteral("\\\\WS1\\Missing"), account, permissions, 1));
}

TEST_F(LanbridgeEnumSecurity, UnknownMaskKeepsTheWordAndUnknownAccountsAreSaid) {
  // The second entry combines both special cases. Its SID belongs to no account, which gives
  // "Account Unknown", and its mask 0x120089 matches no known permission, so the text still reads
  // "Full Control" from the entry before it.
  world = test::worldFromJson(R"({"local": {"computer": "FS1"}, "computers": [{"name": "FS1", "shares": [{"name": "S",
      "acl": [{"sid": "S-1-1-0", "mask": "0x1F01FF"}, {"sid": "S-1-5-21-9-9-9-1000", "mask": "0x120089"},
              {"sid": "S-1-5-32-544", "mask": "0x10000000"}, {"sid": "S-1-5-32-545", "mask": "0x1301BF"}]}]}]})");
  const QString share = QStringLiteral("\\\\FS1\\S");
  QString account, permissions;
  QStringList seen;
  // The same two variables are passed on every round. The second entry depends on that, since an
  // unrecognised mask leaves the permission text as the caller handed it in.
  for (qint32 start = 1; ctl.GetAccessControlEntries(QString(), share, account, permissions, start); start = 0)
    seen << account + QLatin1Char('=') + permissions;
  EXPECT_EQ(seen, (QStringList{QStringLiteral("Everyone=Full Control"), QStringLiteral("Account Unknown=Full Control"),
                               QStringLiteral("BUILTIN\\Administrators=Full Control"), QStringLiteral("BUILTIN\\Users=Change")}));
}

TEST_F(LanbridgeEnumSecurity, AccountRightsNoneOneAndMany) {
  use("lsa-policy.json");
  QString right = QStringLiteral("kept");
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("DC1"), QStringLiteral("bob"), right, 1));   // holds none
  EXPECT_EQ(right, QStringLiteral("kept"));
  // FALSE has two meanings here, and only the text tells them apart: bob has no rights and "kept"
  // stays, while alice has exactly one and it is written. The start value -1 begins a query just
  // as 1 does.
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("DC1"), QStringLiteral("alice"), right, -1));   // one: written with FALSE
  EXPECT_EQ(right, QStringLiteral("SeShutdownPrivilege"));
  // The only right has been handed out, so continuing gives FALSE. The account name may be empty
  // on a continuing call, as it is for carol below.
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("DC1"), QString(), right, 0));
  EXPECT_TRUE(ctl.EnumAccountRights(QStringLiteral("DC1"), QStringLiteral("carol"), right, 1));
  EXPECT_EQ(right, QStringLiteral("SeBatchLogonRight"));
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("DC1"), QString(), right, 0));
  EXPECT_EQ(right, QStringLiteral("SeBackupPrivilege"));
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("OFFLINE"), QStringLiteral("alice"), right, 1));
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("DC1"), QStringLiteral("nobody"), right, 1));
}

TEST_F(LanbridgeEnumSecurity, DevicesOfAComputerWithOneDriver) {
  use("scm-services.json");
  QString internal, display;
  qint32 state = -1;
  // Even a single driver is returned with TRUE, unlike the single right of alice above; the end
  // shows only on the next call.
  ASSERT_TRUE(ctl.EnumDevices(QStringLiteral("LONE"), internal, display, state, 1));
  EXPECT_EQ(internal, QStringLiteral("Only"));
  EXPECT_EQ(display, QStringLiteral("Only Driver"));
  EXPECT_EQ(state, 4);
  EXPECT_FALSE(ctl.EnumDevices(QStringLiteral("LONE"), internal, display, state, 0));
  EXPECT_FALSE(ctl.EnumDevices(QStringLiteral("LONE"), internal, display, state, 0));

  // An empty computer name lists the local computer. Starting with 1 also drops whatever the
  // enumeration of LONE had left.
  QStringList drivers;
  for (qint32 start = 1; ctl.EnumDevices(QString(), internal, display, state, start); start = 0) drivers << internal;
  EXPECT_EQ(drivers, (QStringList{QStringLiteral("Fsdrv"), QStringLiteral("Kdrv")}));
  EXPECT_FALSE(ctl.EnumDevices(QStringLiteral("OFFLINE"), internal, display, state, 1));
}

TEST_F(LanbridgeEnumSecurity, StateIsSharedByEveryInstance) {
  use("scm-services.json");
  CLanbridgeCtrl other;
  QString internal, display;
  qint32 state = 0;
  ASSERT_TRUE(ctl.EnumDevices(QString(), internal, display, state, 1));
  EXPECT_EQ(internal, QStringLiteral("Fsdrv"));
  // The second instance continues the query of the first and gets the second driver; the first
  // instance then finds the shared list used up.
  ASSERT_TRUE(other.EnumDevices(QString(), internal, display, state, 0));
  EXPECT_EQ(internal, QStringLiteral("Kdrv"));
  EXPECT_FALSE(ctl.EnumDevices(QString(), internal, display, state, 0));
}

TEST_F(LanbridgeEnumSecurity, AComputerWithoutDriversHasNone) {
  // The one service has no driver type, so the first call already answers FALSE and leaves the
  // name alone.
  world = test::worldFromJson(R"({"local": {"computer": "WS9"}, "computers": [{"name": "WS9", "services": [{"name": "S"}]}]})");
  QString internal = QStringLiteral("kept"), display;
  qint32 state = 0;
  EXPECT_FALSE(ctl.EnumDevices(QString(), internal, display, state, 1));
  EXPECT_EQ(internal, QStringLiteral("kept"));
}
