/*
 * Tests granting, revoking and listing account rights, and the display names of privileges.
 * Expected lists check spelling and order as well as content. The granting test is one sequence in
 * which each step depends on the rights left by the steps before it, so its calls cannot be
 * reordered freely.
 */
#include "platform/lsa/privileges.h"
#include "platform/lsa/rights.h"
#include "platform/lsa/tests/lsafixture.h"

using namespace platform;
using namespace platform::lsa;

namespace {
// All three SIDs extend the CORP domain's S-1-5-21-1-2-3 and differ only in the last number.
const char* const kAlice = "S-1-5-21-1-2-3-1104";
const char* const kBob = "S-1-5-21-1-2-3-1105";
const char* const kCarol = "S-1-5-21-1-2-3-1106";
}  // namespace

TEST_F(LsaWorld, RightsLiveInTheServersAccountDatabase) {
  // The same account holds different rights on DC1 and WS1 and none on LONE, because each of these
  // policies leads to a different account database.
  const struct {
    const char* server;
    const char* account;
    NTSTATUS want;
    QStringList rights;
  } cases[] = {
      {"DC1", kAlice, STATUS_SUCCESS, {QStringLiteral("SeShutdownPrivilege")}},
      {"WS1", kAlice, STATUS_SUCCESS, {QStringLiteral("SeInteractiveLogonRight")}},
      {"DC1", kCarol, STATUS_SUCCESS, {QStringLiteral("SeBatchLogonRight"), QStringLiteral("SeBackupPrivilege")}},
      {"DC1", kBob, STATUS_OBJECT_NAME_NOT_FOUND, {}},
      {"LONE", kAlice, STATUS_OBJECT_NAME_NOT_FOUND, {}},
  };
  for (const auto& c : cases) {
    QStringList rights;
    EXPECT_EQ(LsaEnumerateAccountRights(open(c.server, POLICY_LOOKUP_NAMES), sid(c.account), rights), c.want) << c.server << c.account;
    // In the failing cases this shows that the output list was left as it was.
    EXPECT_EQ(rights, c.rights) << c.server << c.account;
  }
  QStringList rights;
  EXPECT_EQ(LsaEnumerateAccountRights(open("DC1", POLICY_VIEW_LOCAL_INFORMATION), sid(kAlice), rights), STATUS_ACCESS_DENIED);
  // A default-constructed SID is refused before the policy is looked at.
  EXPECT_EQ(LsaEnumerateAccountRights(open("DC1", POLICY_LOOKUP_NAMES), security::Sid(), rights), STATUS_INVALID_SID);
}

TEST_F(LsaWorld, GrantingAndRevoking) {
  // Two policies on the same computer that differ only in POLICY_CREATE_ACCOUNT, to show when that
  // bit matters.
  const Policy lookup = open("DC1", POLICY_LOOKUP_NAMES);
  const Policy create = open("DC1", POLICY_LOOKUP_NAMES | POLICY_CREATE_ACCOUNT);
  // Lower case on purpose; the listing further down expects the table's spelling.
  const QStringList shutdown = {QStringLiteral("seshutdownprivilege")};
  // A first right needs the right to create the LSA account.
  EXPECT_EQ(LsaAddAccountRights(lookup, sid(kBob), shutdown), STATUS_ACCESS_DENIED);
  ASSERT_EQ(LsaAddAccountRights(create, sid(kBob), shutdown), STATUS_SUCCESS);
  // The account now holds one right, so the policy without POLICY_CREATE_ACCOUNT is enough.
  EXPECT_EQ(LsaAddAccountRights(lookup, sid(kBob), {QStringLiteral("SeBackupPrivilege")}), STATUS_SUCCESS);
  // The first name is valid, yet the unknown second one makes the whole call fail before anything
  // is stored.
  EXPECT_EQ(LsaAddAccountRights(lookup, sid(kBob), {QStringLiteral("SeBackupPrivilege"), QStringLiteral("SeFlyPrivilege")}),
            STATUS_NO_SUCH_PRIVILEGE);
  QStringList rights;
  ASSERT_EQ(LsaEnumerateAccountRights(lookup, sid(kBob), rights), STATUS_SUCCESS);
  EXPECT_EQ(rights, (QStringList{QStringLiteral("SeShutdownPrivilege"), QStringLiteral("SeBackupPrivilege")}));

  EXPECT_EQ(LsaRemoveAccountRights(lookup, sid(kBob), false, {QStringLiteral("SeFlyPrivilege")}), STATUS_NO_SUCH_PRIVILEGE);
  // This right was never granted to the account; revoking it still succeeds because the account
  // holds others.
  EXPECT_EQ(LsaRemoveAccountRights(lookup, sid(kBob), false, {QStringLiteral("SeTcbPrivilege")}), STATUS_SUCCESS);
  ASSERT_EQ(LsaRemoveAccountRights(lookup, sid(kBob), false, shutdown), STATUS_SUCCESS);
  ASSERT_EQ(LsaEnumerateAccountRights(lookup, sid(kBob), rights), STATUS_SUCCESS);
  EXPECT_EQ(rights, QStringList{QStringLiteral("SeBackupPrivilege")});
  // With allRights set, the empty name list is not consulted.
  ASSERT_EQ(LsaRemoveAccountRights(lookup, sid(kCarol), true, {}), STATUS_SUCCESS);
  EXPECT_EQ(LsaEnumerateAccountRights(lookup, sid(kCarol), rights), STATUS_OBJECT_NAME_NOT_FOUND);
  // Repeating the call is an error, since an account without rights counts as not found.
  EXPECT_EQ(LsaRemoveAccountRights(lookup, sid(kCarol), true, {}), STATUS_OBJECT_NAME_NOT_FOUND);
}

TEST_F(LsaWorld, PrivilegeDisplayNames) {
  const struct {
    const char* name;
    Status want;
    const char* display;
  } cases[] = {
      {"SeShutdownPrivilege", ERROR_SUCCESS, "Shut down the system"},
      {"sebackupprivilege", ERROR_SUCCESS, "Back up files and directories"},
      {"SeInteractiveLogonRight", ERROR_NO_SUCH_PRIVILEGE, ""},   // a logon right is no privilege
      {"SeFlyPrivilege", ERROR_NO_SUCH_PRIVILEGE, ""},
  };
  for (const auto& c : cases) {
    QString display;
    quint32 language = 0;
    EXPECT_EQ(LookupPrivilegeDisplayName(QStringLiteral("DC1"), QString::fromLatin1(c.name), display, language), c.want) << c.name;
    EXPECT_EQ(display, QString::fromLatin1(c.display)) << c.name;
    QString viaPolicy;
    // The NTSTATUS is converted to a Win32 error so that both routes can be compared with the same
    // expected value.
    EXPECT_EQ(LsaNtStatusToWinError(LsaLookupPrivilegeDisplayName(open("DC1", POLICY_LOOKUP_NAMES), QString::fromLatin1(c.name), viaPolicy, language)),
              c.want) << c.name;
    EXPECT_EQ(viaPolicy, display);
  }
  QString display;
  quint32 language = 0;
  // This route passes on the Win32 error of reaching the computer, where opening a policy would
  // turn it into STATUS_RPC_SERVER_UNAVAILABLE.
  EXPECT_EQ(LookupPrivilegeDisplayName(QStringLiteral("OFFLINE"), QStringLiteral("SeShutdownPrivilege"), display, language), ERROR_BAD_NETPATH);
}
