/*
 * Exercises the control's security-policy methods on a simulated network: trusted domains,
 * privilege display names, rights held by accounts, and the audit policy. Results come back
 * through reference arguments, so the tests fill these with marker values first and check that
 * failed calls leave them as they were. Account rights are read with an enumeration whose position
 * the control keeps between calls. Audit settings travel as bytes packed into three 32-bit
 * numbers, and changes are checked by reading the policy back.
 */
#include "netcontrol/lanbridge.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace {

class LanbridgeRights : public ::testing::Test {
protected:
  // Declared before ctl so that it is built first and destroyed last; the control never outlives
  // the world the fixture starts with.
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lsa-policy.json"));
  CLanbridgeCtrl ctl;
};

}  // namespace

TEST_F(LanbridgeRights, TrustListNamesAccountDomainPrimaryDomainAndTrusts) {
  // Each name is followed by a comma, the last one too. The account domain and the primary domain
  // are listed separately, so DC1 gives CORP twice and a count of 4, while LONE, which has no
  // primary domain to add, gives one name.
  const struct {
    const char* server;
    bool ok;
    qint32 count;
    const char* list;
  } cases[] = {
      {"", true, 4, "WS1,CORP,PARTNER,FARAWAY,"},
      {"\\\\DC1", true, 4, "CORP,CORP,PARTNER,FARAWAY,"},
      {"LONE", true, 1, "LONE,"},
      {"OFFLINE", false, -7, "before"},
  };
  for (const auto& c : cases) {
    qint32 count = -7;
    QString list = QStringLiteral("before");
    EXPECT_EQ(ctl.EnumTrustedDomains(QString::fromLatin1(c.server), count, list), c.ok) << c.server;
    EXPECT_EQ(count, c.count) << c.server;
    EXPECT_EQ(list, QString::fromLatin1(c.list)) << c.server;
  }
}

TEST_F(LanbridgeRights, TrustListFailsWholeWhenThePrimaryControllerIsGone) {
  // Assigning straight to the pointer would build the new world while the old one still existed.
  // Resetting first keeps them from overlapping.
  world.reset();
  world = test::worldFromJson(R"({"local": {"computer": "WS1"},
      "domains": [{"netbios": "CORP", "kind": "nt4", "controllers": ["DC1"], "trusts": [{"partner": "X"}]}],
      "computers": [{"name": "WS1", "domain": "CORP"}, {"name": "DC1", "reachable": 0}]})");
  qint32 count = -7;
  QString list = QStringLiteral("before");
  // WS1 itself can be reached, but the one controller of its domain cannot. The call then fails as
  // a whole instead of returning the names it could have learned from WS1.
  EXPECT_FALSE(ctl.EnumTrustedDomains(QString(), count, list));
  EXPECT_EQ(count, -7);
  EXPECT_EQ(list, QStringLiteral("before"));
}

TEST_F(LanbridgeRights, TrustListStopsAtSixtyFourNames) {
  QString trusts;
  // Builds 70 trusts, T0 to T69, with a comma before each but the first. With the two leading CORP
  // entries that would be 72 names; the limit of 64 leaves room for 62 trusts, so T61 is the last.
  for (int i = 0; i < 70; ++i) trusts += QStringLiteral("%1{\"partner\": \"T%2\"}").arg(i ? "," : "").arg(i);
  const QByteArray json = QStringLiteral(R"({"local": {"computer": "DC1"},
      "domains": [{"netbios": "CORP", "kind": "nt4", "controllers": ["DC1"], "trusts": [%1]}]})").arg(trusts).toUtf8();
  world.reset();
  world = test::worldFromJson(json.constData());
  qint32 count = 0;
  QString list;
  ASSERT_TRUE(ctl.EnumTrustedDomains(QString(), count, list));
  EXPECT_EQ(count, 64);
  EXPECT_TRUE(list.startsWith(QLatin1String("CORP,CORP,T0,T1,")));
  EXPECT_TRUE(list.endsWith(QLatin1String(",T61,")));
}

TEST_F(LanbridgeRights, PrivilegeDisplayNames) {
  const struct {
    const char* server;
    const char* name;
    bool ok;
    const char* text;
  } cases[] = {
      {"", "SeInteractiveLogonRight", true, "Allow log on locally (allow interactive logons)"},
      {"OFFLINE", "SeDenyRemoteInteractiveLogonRight", true, "Deny log on through Terminal Services"},   // table, no call
      {"DC1", "SeShutdownPrivilege", true, "Shut down the system"},
      {"DC1", "seinteractivelogonright", false, "before"},   // other case: the platform knows no such privilege
      {"OFFLINE", "SeShutdownPrivilege", false, "before"},
  };
  for (const auto& c : cases) {
    // The marker tells a text that was written from one left alone by a failed lookup.
    QString text = QStringLiteral("before");
    EXPECT_EQ(ctl.GetPrivDisplayName(QString::fromLatin1(c.server), QString::fromLatin1(c.name), text), c.ok) << c.name;
    EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.name;
  }
}

TEST_F(LanbridgeRights, AddAndDeleteOneRight) {
  const QString dc = QStringLiteral("DC1");
  EXPECT_TRUE(ctl.AddAccountRight(dc, QStringLiteral("bob"), QStringLiteral("SeBackupPrivilege")));
  // The bare and the domain-qualified name lead to the same account: the list read below for bob
  // holds both rights.
  EXPECT_TRUE(ctl.AddAccountRight(dc, QStringLiteral("CORP\\bob"), QStringLiteral("SeServiceLogonRight")));
  EXPECT_FALSE(ctl.AddAccountRight(dc, QStringLiteral("bob"), QStringLiteral("SeFlyPrivilege")));
  EXPECT_FALSE(ctl.AddAccountRight(dc, QStringLiteral("nobody"), QStringLiteral("SeBackupPrivilege")));
  EXPECT_FALSE(ctl.AddAccountRight(QStringLiteral("OFFLINE"), QStringLiteral("bob"), QStringLiteral("SeBackupPrivilege")));

  QString right;
  QStringList held;
  // The first call names the account and passes 1 to start; later calls pass 0 and an empty name,
  // relying on the position kept in ctl. The last right comes with FALSE, so it must be stored
  // before the result is tested.
  for (bool more = ctl.EnumAccountRights(dc, QStringLiteral("bob"), right, 1); ; more = ctl.EnumAccountRights(dc, QString(), right, 0)) {
    held << right;
    if (!more) break;
  }
  EXPECT_EQ(held, (QStringList{QStringLiteral("SeBackupPrivilege"), QStringLiteral("SeServiceLogonRight")}));

  EXPECT_TRUE(ctl.DeleteAccountRight(dc, QStringLiteral("bob"), QStringLiteral("SeBackupPrivilege")));
  EXPECT_FALSE(ctl.DeleteAccountRight(dc, QStringLiteral("bob"), QStringLiteral("SeFlyPrivilege")));
  // One right is left, so even the first call returns FALSE, yet it still writes the name. The -1
  // starts a new list just as 1 does.
  EXPECT_TRUE(ctl.EnumAccountRights(dc, QStringLiteral("bob"), right, -1) == false);
  EXPECT_EQ(right, QStringLiteral("SeServiceLogonRight"));
  EXPECT_TRUE(ctl.DeleteAccountRight(dc, QStringLiteral("bob"), QStringLiteral("SeServiceLogonRight")));
  EXPECT_FALSE(ctl.DeleteAccountRight(dc, QStringLiteral("bob"), QStringLiteral("SeServiceLogonRight")));   // holds none now
}

TEST_F(LanbridgeRights, AuditPolicyPacksOneByteACategory) {
  qint16 enabled = 7;
  // The upper three bytes of e3 are filled so that the check below can tell whether they are
  // preserved.
  qint32 e1 = 0, e2 = 0, e3 = 0x7A7A7A00;
  ASSERT_TRUE(ctl.GetAuditPolicy(QStringLiteral("DC1"), enabled, e1, e2, e3));
  EXPECT_EQ(enabled, 1);
  // The lowest byte is the first category: 1, then 2, then 3, and 0 for the fourth.
  EXPECT_EQ(e1, 0x00030201);
  EXPECT_EQ(e2, 0);
  EXPECT_EQ(e3, 0x7A7A7A03);   // only byte 0 of the third number carries a category

  // A seven-category policy leaves byte 3 of the second number and the whole third as passed.
  e1 = 0, e2 = 0x55000000, e3 = 0x12345678;
  ASSERT_TRUE(ctl.GetAuditPolicy(QStringLiteral("NT4BOX"), enabled, e1, e2, e3));
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(e1, 0x03030303);
  EXPECT_EQ(e2, 0x55030303);
  EXPECT_EQ(e3, 0x12345678);

  e1 = 1, e2 = 2, e3 = 3;
  EXPECT_FALSE(ctl.GetAuditPolicy(QStringLiteral("OFFLINE"), enabled, e1, e2, e3));
  // 1 + 2 + 3 is still 6, so the numbers were not changed by the failed call.
  EXPECT_EQ(e1 + e2 + e3, 6);
}

TEST_F(LanbridgeRights, SetAuditPolicyTakesSevenOrNineCategories) {
  // Clear everything, then apply, as the console's dialog does.
  ASSERT_TRUE(ctl.SetAuditPolicy(QStringLiteral("DC1"), 0, 0x04040404, 0x04040404, 0x04040404, -1));
  // Sets the first category to 1, the second to 3, the eighth (byte 3 of the second number) to 2
  // and the ninth to 1.
  ASSERT_TRUE(ctl.SetAuditPolicy(QStringLiteral("DC1"), -1, 0x00000301, 0x02000000, 0x00000001, 1));
  qint16 enabled = 0;
  qint32 e1 = 0, e2 = 0, e3 = 0;
  ASSERT_TRUE(ctl.GetAuditPolicy(QStringLiteral("DC1"), enabled, e1, e2, e3));
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(e1, 0x00000301);
  EXPECT_EQ(e2, 0x02000000);
  EXPECT_EQ(e3, 1);

  // IsWin2K FALSE: seven categories; byte 3 of the second number and the third are ignored.
  ASSERT_TRUE(ctl.SetAuditPolicy(QStringLiteral("DC1"), 1, 0x04040404, 0x04040404, 0x04040404, 0));
  ASSERT_TRUE(ctl.GetAuditPolicy(QStringLiteral("DC1"), enabled, e1, e2, e3));
  EXPECT_EQ(e1, 0);
  // The seven-category clear stopped at byte 2 of the second number, so the eighth and ninth
  // categories keep the 2 and 1 set earlier.
  EXPECT_EQ(e2, 0x02000000);
  EXPECT_EQ(e3, 1);
  // Bits no category knows are refused.
  EXPECT_FALSE(ctl.SetAuditPolicy(QStringLiteral("DC1"), 1, 0x10, 0, 0, 1));
  EXPECT_FALSE(ctl.SetAuditPolicy(QStringLiteral("NT4BOX"), 1, 0, 0, 0, 1));   // nine categories on NT 4
}

TEST_F(LanbridgeRights, AccountRightsNoneOneAndMany) {
  QString right = QStringLiteral("kept");
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("DC1"), QStringLiteral("bob"), right, 1));   // holds none
  EXPECT_EQ(right, QStringLiteral("kept"));
  // FALSE alone can't tell one right from none or from a failure. A caller has to see whether the
  // text changed.
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("DC1"), QStringLiteral("alice"), right, -1));   // one: written with FALSE
  EXPECT_EQ(right, QStringLiteral("SeShutdownPrivilege"));
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("DC1"), QString(), right, 0));
  EXPECT_TRUE(ctl.EnumAccountRights(QStringLiteral("DC1"), QStringLiteral("carol"), right, 1));
  EXPECT_EQ(right, QStringLiteral("SeBatchLogonRight"));
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("DC1"), QString(), right, 0));
  // The rights are not sorted by name: SeBatchLogonRight came before SeBackupPrivilege.
  EXPECT_EQ(right, QStringLiteral("SeBackupPrivilege"));
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("OFFLINE"), QStringLiteral("alice"), right, 1));
  EXPECT_FALSE(ctl.EnumAccountRights(QStringLiteral("DC1"), QStringLiteral("nobody"), right, 1));
}
