/*
 * Tests opening policies, translating statuses, querying domains and listing trusts against the
 * fixture's world. Most cases sit in tables of input and expected answer, and the refusals follow
 * as single checks. The trust test carries one context variable from call to call, as a real
 * caller would.
 */
#include "platform/lsa/policy.h"
#include "platform/lsa/tests/lsafixture.h"
#include "platform/lsa/trusts.h"

using namespace platform;
using namespace platform::lsa;

TEST_F(LsaWorld, OpeningAnswersNtStatus) {
  // In the literals each pair of backslashes is one character, so the last case is two backslashes
  // with no computer name behind them.
  const struct {
    const char* server;
    NTSTATUS want;
  } cases[] = {
      {"", STATUS_SUCCESS}, {"\\\\DC1", STATUS_SUCCESS}, {"\\\\OFFLINE", STATUS_RPC_SERVER_UNAVAILABLE},
      {"NOWHERE", STATUS_RPC_SERVER_UNAVAILABLE}, {"\\\\", STATUS_OBJECT_NAME_INVALID}};
  for (const auto& c : cases) {
    Policy p;
    EXPECT_EQ(LsaOpenPolicy(QString::fromLatin1(c.server), POLICY_ALL_ACCESS, p), c.want) << c.server;
    // A failed open must leave the policy null, not half filled.
    EXPECT_EQ(bool(p), c.want == STATUS_SUCCESS) << c.server;
  }
}

TEST_F(LsaWorld, StatusesMapToWin32Errors) {
  // The last value has no row in the status table and so exercises the fallback.
  const std::pair<NTSTATUS, Status> cases[] = {
      {STATUS_SUCCESS, ERROR_SUCCESS},           {STATUS_ACCESS_DENIED, ERROR_ACCESS_DENIED},
      {STATUS_NO_SUCH_PRIVILEGE, ERROR_NO_SUCH_PRIVILEGE}, {STATUS_OBJECT_NAME_NOT_FOUND, ERROR_FILE_NOT_FOUND},
      {STATUS_NONE_MAPPED, ERROR_NONE_MAPPED},   {STATUS_NO_MORE_ENTRIES, ERROR_NO_MORE_ITEMS},
      {STATUS_RPC_SERVER_UNAVAILABLE, RPC_S_SERVER_UNAVAILABLE}, {0xC0DEC0DE, ERROR_MR_MID_NOT_FOUND}};
  for (const auto& [nt, win] : cases) EXPECT_EQ(LsaNtStatusToWinError(nt), win) << std::hex << nt;
}

TEST_F(LsaWorld, DomainInformationOfControllersMembersAndWorkgroups) {
  // A controller gives the domain for both classes, a member gives itself and then its domain, and
  // a workgroup computer gives itself and then the workgroup.
  const struct {
    const char* server;
    PolicyInformationClass cls;
    const char* name;
    const char* sid;
  } cases[] = {
      {"DC1", PolicyAccountDomainInformation, "CORP", "S-1-5-21-1-2-3"},
      {"DC1", PolicyPrimaryDomainInformation, "CORP", "S-1-5-21-1-2-3"},
      {"WS1", PolicyAccountDomainInformation, "WS1", "S-1-5-21-100-200-300"},
      {"WS1", PolicyPrimaryDomainInformation, "CORP", "S-1-5-21-1-2-3"},
      {"LONE", PolicyAccountDomainInformation, "LONE", "S-1-5-21-11-22-33"},
      {"LONE", PolicyPrimaryDomainInformation, "WORKGRP", ""},
  };
  for (const auto& c : cases) {
    const Policy p = open(c.server, POLICY_VIEW_LOCAL_INFORMATION);
    PolicyDomainInfo info;
    ASSERT_EQ(LsaQueryInformationPolicy(p, c.cls, info), STATUS_SUCCESS) << c.server;
    EXPECT_EQ(info.name, QString::fromLatin1(c.name)) << c.server << " " << c.cls;
    EXPECT_EQ(info.sid.toString(), QString::fromLatin1(c.sid)) << c.server << " " << c.cls;
  }
  PolicyDomainInfo info;
  // POLICY_LOOKUP_NAMES is 0x800 and lacks the 0x1 bit that the query needs.
  EXPECT_EQ(LsaQueryInformationPolicy(open("WS1", POLICY_LOOKUP_NAMES), PolicyAccountDomainInformation, info), STATUS_ACCESS_DENIED);
  EXPECT_EQ(LsaQueryInformationPolicy(open("WS1", POLICY_ALL_ACCESS), PolicyInformationClass(4), info), STATUS_INVALID_PARAMETER);
  // The class is a supported one, so the call gets as far as the handle test in beginCall.
  EXPECT_EQ(LsaQueryInformationPolicy(Policy(), PolicyAccountDomainInformation, info), STATUS_INVALID_HANDLE);
}

TEST_F(LsaWorld, TrustedDomainsComeInBatches) {
  const Policy p = open("DC1", POLICY_VIEW_LOCAL_INFORMATION);
  // Everything at once, then nothing more.
  quint32 context = 0;
  std::vector<TrustInformation> batch;
  // Each entry counts 56 bytes: 16 for the record, 2 * (7 + 1) for the name, 8 plus 4 * 4 for the
  // identifier. Both together make 112, far below 32000.
  ASSERT_EQ(LsaEnumerateTrustedDomains(p, context, 32000, batch), STATUS_SUCCESS);
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[0].name, QStringLiteral("PARTNER"));
  EXPECT_EQ(batch[0].sid.toString(), QStringLiteral("S-1-5-21-7-8-9"));
  EXPECT_EQ(batch[1].name, QStringLiteral("FARAWAY"));
  EXPECT_EQ(batch[1].sid.toString(), QStringLiteral("S-1-5-21-70-80-90"));
  // context is now 2, equal to the number of trusts.
  EXPECT_EQ(LsaEnumerateTrustedDomains(p, context, 32000, batch), STATUS_NO_MORE_ENTRIES);

  // A tiny buffer still takes one entry per call.
  context = 0;
  // The first entry is taken although 56 exceeds 1, because the batch is still empty; the second
  // is held back and context becomes 1.
  ASSERT_EQ(LsaEnumerateTrustedDomains(p, context, 1, batch), STATUS_MORE_ENTRIES);
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0].name, QStringLiteral("PARTNER"));
  // The last entry ends the list, so the status is success even though the buffer is too small.
  ASSERT_EQ(LsaEnumerateTrustedDomains(p, context, 1, batch), STATUS_SUCCESS);
  EXPECT_EQ(batch[0].name, QStringLiteral("FARAWAY"));

  context = 0;
  EXPECT_EQ(LsaEnumerateTrustedDomains(open("LONE", POLICY_VIEW_LOCAL_INFORMATION), context, 32000, batch), STATUS_NO_MORE_ENTRIES);
  // The policy has the needed access bit, so this refusal comes from a fault injected for the call
  // and not from the bit test.
  EXPECT_EQ(LsaEnumerateTrustedDomains(open("NT4BOX", POLICY_VIEW_LOCAL_INFORMATION), context, 32000, batch), STATUS_ACCESS_DENIED);
}
