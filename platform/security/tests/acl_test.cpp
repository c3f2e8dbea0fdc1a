/*
 * Tests reading, writing and merging of share access lists through the public calls, against a
 * world loaded from a JSON description. The fixture loads that world before each test, so a test
 * that rewrites a list does not affect the others. The read and write tests go through named
 * shares, while the merge tests pass lists in memory and use the world to resolve trustee names.
 */
#include "platform/security/acl.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::security;

namespace {

// For well-formed literals only: the result of parse is dereferenced without a check.
Sid sid(const char* text) { return *Sid::parse(QString::fromLatin1(text)); }

const Sid kEveryone = sid("S-1-1-0");
const Sid kAlice = sid("S-1-5-21-1-2-3-1104");
const Sid kAdmins = sid("S-1-5-32-544");

class ShareAcl : public ::testing::Test {
protected:
  void SetUp() override { world_ = test::worldFrom(QStringLiteral("security-lookups.json")); }
  // Held by the fixture so that the world lives as long as the test body that uses it.
  std::unique_ptr<test::World> world_;
};

}  // namespace

TEST_F(ShareAcl, ReadsTheShareAccessList) {
  std::optional<Acl> dacl;
  ASSERT_EQ(GetNamedSecurityInfo(QStringLiteral("\\\\WS1\\Data"), SE_LMSHARE, DACL_SECURITY_INFORMATION, dacl), ERROR_SUCCESS);
  ASSERT_TRUE(dacl.has_value());
  // An assertion, not an expectation, because the lines below index the entries.
  ASSERT_EQ(dacl->aces.size(), 2u);
  EXPECT_EQ(dacl->aces[0].sid, kEveryone);
  EXPECT_EQ(dacl->aces[0].mask, 0x1200A9u);
  EXPECT_EQ(dacl->aces[1].sid, kAlice);
  EXPECT_EQ(dacl->aces[1].mask, 0x1F01FFu);

  // "share" alone names a share of this computer (WS1).
  ASSERT_EQ(GetNamedSecurityInfo(QStringLiteral("data"), SE_LMSHARE, DACL_SECURITY_INFORMATION, dacl), ERROR_SUCCESS);
  EXPECT_EQ(dacl->aces.size(), 2u);
}

TEST_F(ShareAcl, AShareWithoutAccessListHasNone) {
  // Starts out holding an empty list, so the check below proves that the call cleared it and did
  // not merely leave it alone.
  std::optional<Acl> dacl = Acl{};
  ASSERT_EQ(GetNamedSecurityInfo(QStringLiteral("\\\\WS1\\Open"), SE_LMSHARE, DACL_SECURITY_INFORMATION, dacl), ERROR_SUCCESS);
  EXPECT_FALSE(dacl.has_value());
}

TEST_F(ShareAcl, FailuresAnswerThePlatformErrors) {
  // Each row is run through both the read and the write call, which must fail with the same
  // status. The rows cover a missing share, computers that cannot be reached or refuse access,
  // names without a share part, an empty information mask and an object type other than a share.
  const struct {
    const char* name;
    SeObjectType type;
    quint32 info;
    Status want;
  } cases[] = {
      {"\\\\WS1\\Missing", SE_LMSHARE, DACL_SECURITY_INFORMATION, NERR_NetNameNotFound},
      {"\\\\OFFLINE\\Data", SE_LMSHARE, DACL_SECURITY_INFORMATION, ERROR_BAD_NETPATH},
      {"\\\\LOCKED\\Data", SE_LMSHARE, DACL_SECURITY_INFORMATION, ERROR_ACCESS_DENIED},
      {"\\\\WS1", SE_LMSHARE, DACL_SECURITY_INFORMATION, ERROR_INVALID_NAME},
      {"\\\\WS1\\", SE_LMSHARE, DACL_SECURITY_INFORMATION, ERROR_INVALID_NAME},
      {"", SE_LMSHARE, DACL_SECURITY_INFORMATION, ERROR_INVALID_NAME},
      {"\\\\WS1\\Data", SE_LMSHARE, 0, ERROR_INVALID_PARAMETER},
      {"C:\\Data", SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, ERROR_NOT_SUPPORTED},
  };
  for (const auto& c : cases) {
    std::optional<Acl> dacl;
    EXPECT_EQ(GetNamedSecurityInfo(QString::fromLatin1(c.name), c.type, c.info, dacl), c.want) << c.name;
    // The list passed is a valid empty one, so the refusal must come from the name, type or mask.
    EXPECT_EQ(SetNamedSecurityInfo(QString::fromLatin1(c.name), c.type, c.info, Acl{}), c.want) << c.name;
  }
}

TEST_F(ShareAcl, WritesAndRemovesTheList) {
  const QString share = QStringLiteral("\\\\WS1\\Open");
  // The two entries differ in type, mask and trustee, so a swap of their order would show when the
  // list is read back.
  const Acl written{{{ACCESS_DENIED_ACE_TYPE, 0, 0x1F01FF, kAlice}, {ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_ALL, kAdmins}}};
  ASSERT_EQ(SetNamedSecurityInfo(share, SE_LMSHARE, DACL_SECURITY_INFORMATION, written), ERROR_SUCCESS);
  std::optional<Acl> read;
  ASSERT_EQ(GetNamedSecurityInfo(share, SE_LMSHARE, DACL_SECURITY_INFORMATION, read), ERROR_SUCCESS);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->aces.size(), 2u);
  EXPECT_EQ(read->aces[0].type, ACCESS_DENIED_ACE_TYPE);
  // GENERIC_ALL comes back as it was written, not mapped to more specific rights.
  EXPECT_EQ(read->aces[1].mask, GENERIC_ALL);

  // Passing nothing removes the list, which differs from writing a list without entries. read
  // still holds the two entries from before, so the last check shows that they were dropped.
  ASSERT_EQ(SetNamedSecurityInfo(share, SE_LMSHARE, DACL_SECURITY_INFORMATION, std::nullopt), ERROR_SUCCESS);
  ASSERT_EQ(GetNamedSecurityInfo(share, SE_LMSHARE, DACL_SECURITY_INFORMATION, read), ERROR_SUCCESS);
  EXPECT_FALSE(read.has_value());
}

TEST_F(ShareAcl, EntriesMergeByAccessMode) {
  const Acl start{{{ACCESS_ALLOWED_ACE_TYPE, 0, 0x1200A9, kEveryone}, {ACCESS_ALLOWED_ACE_TYPE, 0, 0x1200A9, kAlice}}};
  struct Want {
    // The rows below use 0 for an allowed entry and 1 for a denied one.
    quint8 type;
    quint32 mask;
    Sid sid;
  };
  // Each case applies one entry to the same start list. Trustees are given either as a SID or as a
  // name to be resolved. Granting combines masks: 0x1200A9 with 0x10000 gives 0x1300A9. Denying
  // puts a new entry in front and keeps the trustee's allowed entry, so two entries become three.
  const struct {
    const char* what;
    ExplicitAccess entry;
    std::vector<Want> want;
  } cases[] = {
      {"grant adds to the allowed mask", {0x10000, GRANT_ACCESS, 0, {kAlice, {}}},
       {{0, 0x1200A9, kEveryone}, {0, 0x1300A9, kAlice}}},
      {"grant by name to a new trustee", {0x1F01FF, GRANT_ACCESS, 0, {{}, QStringLiteral("BUILTIN\\Administrators")}},
       {{0, 0x1200A9, kEveryone}, {0, 0x1200A9, kAlice}, {0, 0x1F01FF, kAdmins}}},
      {"set replaces the trustee's entries", {0x1301BF, SET_ACCESS, 0, {{}, QStringLiteral("alice")}},
       {{0, 0x1200A9, kEveryone}, {0, 0x1301BF, kAlice}}},
      {"deny goes first", {0x1F01FF, DENY_ACCESS, 0, {kAlice, {}}},
       {{1, 0x1F01FF, kAlice}, {0, 0x1200A9, kEveryone}, {0, 0x1200A9, kAlice}}},
      {"revoke removes the trustee", {0, REVOKE_ACCESS, 0, {kEveryone, {}}}, {{0, 0x1200A9, kAlice}}},
      {"not used changes nothing", {0x1F01FF, NOT_USED_ACCESS, 0, {kAdmins, {}}},
       {{0, 0x1200A9, kEveryone}, {0, 0x1200A9, kAlice}}},
  };
  for (const auto& c : cases) {
    Acl out;
    ASSERT_EQ(SetEntriesInAcl({c.entry}, start, out), ERROR_SUCCESS) << c.what;
    // Stops the test on a size mismatch, before the loop could index past the end of out.
    ASSERT_EQ(out.aces.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(out.aces[i].type, c.want[i].type) << c.what << " #" << i;
      EXPECT_EQ(out.aces[i].mask, c.want[i].mask) << c.what << " #" << i;
      EXPECT_EQ(out.aces[i].sid, c.want[i].sid) << c.what << " #" << i;
    }
  }
}

TEST_F(ShareAcl, EntriesRefuseAuditModesAndUnknownTrustees) {
  Acl out;
  // A default entry serves as a marker: the refused calls below must leave it in place.
  out.aces.push_back({});
  EXPECT_EQ(SetEntriesInAcl({{1, SET_AUDIT_SUCCESS, 0, {kAlice, {}}}}, std::nullopt, out), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SetEntriesInAcl({{1, AccessMode(42), 0, {kAlice, {}}}}, std::nullopt, out), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SetEntriesInAcl({{1, GRANT_ACCESS, 0, {{}, QStringLiteral("nobody")}}}, std::nullopt, out), ERROR_NONE_MAPPED);
  EXPECT_EQ(out.aces.size(), 1u);   // untouched on failure
  // No old list: the new list holds the entries alone.
  ASSERT_EQ(SetEntriesInAcl({{0x1F01FF, GRANT_ACCESS, 0, {kAlice, {}}}}, std::nullopt, out), ERROR_SUCCESS);
  ASSERT_EQ(out.aces.size(), 1u);
  // The size is 1 before and after the successful call, so it is the SID that shows the marker was
  // replaced.
  EXPECT_EQ(out.aces[0].sid, kAlice);
}
