/*
 * Checks account look-up in both directions, name to SID and SID to name, and the two calls that
 * tell which user the process runs as. Each test runs against a world loaded from
 * security-lookups.json, so the expected SIDs and domain texts hold only together with that
 * fixture. The tables pair a server text, given with or without leading backslashes, with an
 * account text that may carry a domain prefix. Failures are compared by their exact number,
 * because callers branch on it.
 */
#include "platform/security/lookup.h"
#include "platform/security/token.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::security;

namespace {

// gtest builds a new fixture object for each test, so SetUp loads the world again and no test sees
// changes left by another.
class Lookup : public ::testing::Test {
protected:
  void SetUp() override { world_ = test::worldFrom(QStringLiteral("security-lookups.json")); }
  // Owned by the fixture, so the world lives until the test body has ended.
  std::unique_ptr<test::World> world_;
};

// The expected result as plain C strings, which lets the tables be written as nested braces; the
// loops convert them to QString.
struct Answer {
  const char* sid;
  const char* name;
  const char* domain;
  SidNameUse use;
};

struct NameCase {
  const char* server;
  const char* account;
  Answer want;
};

}  // namespace

TEST_F(Lookup, NamesResolveWithTheDomainTextsOfThePlatform) {
  // Bare and prefixed names must meet the same account: "SYSTEM" and "NT AUTHORITY\SYSTEM" both
  // expect S-1-5-18. Input in another letter case must come back in the stored spelling, as
  // "builtin\backup operators" does with "Backup Operators".
  const NameCase cases[] = {
      {"", "Everyone", {"S-1-1-0", "Everyone", "", SidTypeWellKnownGroup}},
      {"", "SYSTEM", {"S-1-5-18", "SYSTEM", "NT AUTHORITY", SidTypeWellKnownGroup}},
      {"", "NT AUTHORITY\\SYSTEM", {"S-1-5-18", "SYSTEM", "NT AUTHORITY", SidTypeWellKnownGroup}},
      {"", "Administrators", {"S-1-5-32-544", "Administrators", "BUILTIN", SidTypeAlias}},
      {"", "builtin\\backup operators", {"S-1-5-32-551", "Backup Operators", "BUILTIN", SidTypeAlias}},
      {"", "Medium Mandatory Level", {"S-1-16-8192", "Medium Mandatory Level", "Mandatory Label", SidTypeLabel}},
      // The member computer's own database first, named by the computer.
      {"\\\\WS1", "Administrator", {"S-1-5-21-100-200-300-500", "Administrator", "WS1", SidTypeUser}},
      {"WS1", "WS1\\administrator", {"S-1-5-21-100-200-300-500", "Administrator", "WS1", SidTypeUser}},
      // Then its domain, named by the domain's NetBIOS name.
      {"", "alice", {"S-1-5-21-1-2-3-1104", "alice", "CORP", SidTypeUser}},
      {"", "CORP\\Domain Users", {"S-1-5-21-1-2-3-513", "Domain Users", "CORP", SidTypeGroup}},
      {"", "CORP\\Helpdesk", {"S-1-5-21-1-2-3-1200", "Helpdesk", "CORP", SidTypeAlias}},
      {"", "CORP", {"S-1-5-21-1-2-3", "CORP", "CORP", SidTypeDomain}},
      // A controller's own database is its domain's.
      {"\\\\DC1", "alice", {"S-1-5-21-1-2-3-1104", "alice", "CORP", SidTypeUser}},
      // Domains its domain trusts resolve too.
      {"", "bob", {"S-1-5-21-7-8-9-1500", "bob", "PARTNER", SidTypeUser}},
      {"DC1", "PARTNER\\bob", {"S-1-5-21-7-8-9-1500", "bob", "PARTNER", SidTypeUser}},
      {"LONE", "dave", {"S-1-5-21-11-22-33-1001", "dave", "LONE", SidTypeUser}},
  };
  for (const auto& c : cases) {
    AccountLookup got;
    // ASSERT leaves the whole test at the first failed look-up, since the checks below would read
    // a result that was never filled.
    ASSERT_EQ(LookupAccountName(QString::fromLatin1(c.server), QString::fromLatin1(c.account), got), ERROR_SUCCESS)
        << c.server << " " << c.account;
    EXPECT_EQ(got.sid.toString(), QString::fromLatin1(c.want.sid)) << c.account;
    EXPECT_EQ(got.name, QString::fromLatin1(c.want.name)) << c.account;
    EXPECT_EQ(got.domain, QString::fromLatin1(c.want.domain)) << c.account;
    EXPECT_EQ(got.use, c.want.use) << c.account;

    // The same computer names the identifier back the same way.
    AccountLookup back;
    // Compared with the first answer and not with the input text, so the round trip holds for bare
    // names and other letter cases too.
    ASSERT_EQ(LookupAccountSid(QString::fromLatin1(c.server), got.sid, back), ERROR_SUCCESS) << c.want.sid;
    EXPECT_EQ(back.name, got.name);
    EXPECT_EQ(back.domain, got.domain);
    EXPECT_EQ(back.use, got.use);
  }
}

TEST_F(Lookup, UnknownNamesAndFailuresAnswerThePlatformErrors) {
  // Three kinds of failure are kept apart: a name that maps to nothing (1332), a computer that
  // cannot be reached or refuses (53 and 5), and a server text with nothing after its backslashes
  // (123).
  const struct {
    const char* server;
    const char* account;
    Status want;
  } cases[] = {
      {"", "nobody", ERROR_NONE_MAPPED},
      {"", "carol", ERROR_NONE_MAPPED},            // INBOUND trusts CORP, not the other way
      {"", "INBOUND\\carol", ERROR_NONE_MAPPED},
      {"", "NT AUTHORITY\\alice", ERROR_NONE_MAPPED},
      {"", "LONE\\dave", ERROR_NONE_MAPPED},       // another computer's own database
      {"LONE", "alice", ERROR_NONE_MAPPED},        // a workgroup computer has no domain
      {"", "", ERROR_NONE_MAPPED},
      {"", "CORP\\", ERROR_NONE_MAPPED},
      {"", "\\alice", ERROR_NONE_MAPPED},
      {"\\\\OFFLINE", "alice", ERROR_BAD_NETPATH},
      {"\\\\NOWHERE", "alice", ERROR_BAD_NETPATH},
      {"\\\\LOCKED", "alice", ERROR_ACCESS_DENIED},
      {"\\\\", "alice", ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    AccountLookup got;
    // A marker value: a failing look-up must leave the caller's result as it was, and an
    // overwritten name would show here.
    got.name = QStringLiteral("untouched");
    EXPECT_EQ(LookupAccountName(QString::fromLatin1(c.server), QString::fromLatin1(c.account), got), c.want)
        << c.server << " " << c.account;
    EXPECT_EQ(got.name, QStringLiteral("untouched"));
  }
}

TEST_F(Lookup, UnknownIdentifiersAreNotMapped) {
  // The first has CORP's domain part but a RID without an account; the second has the familiar RID
  // 500 under a domain part that does not resolve, so a known RID alone is not enough.
  const char* sids[] = {"S-1-5-21-1-2-3-9999", "S-1-5-21-9-9-9-500", "S-1-5-32-999", "S-1-5-21-4-5-6-1600", "S-1-4-1"};
  for (const char* t : sids) {
    AccountLookup got;
    // The parse result is dereferenced unchecked, so each text in the list has to be a well-formed
    // SID.
    EXPECT_EQ(LookupAccountSid(QString(), *Sid::parse(QString::fromLatin1(t)), got), ERROR_NONE_MAPPED) << t;
  }
  AccountLookup got;
  // A default-built Sid is invalid, which is a different answer from a valid one that nobody owns.
  EXPECT_EQ(LookupAccountSid(QString(), Sid(), got), ERROR_INVALID_SID);
}

TEST_F(Lookup, TheProcessRunsAsTheLocalUser) {
  QString name;
  ASSERT_EQ(GetUserName(name), ERROR_SUCCESS);
  EXPECT_EQ(name, QStringLiteral("alice"));
  Sid user;
  ASSERT_EQ(GetTokenUser(user), ERROR_SUCCESS);
  // The same SID that the name table expects for CORP's alice, so the token and the look-up agree.
  EXPECT_EQ(user.toString(), QStringLiteral("S-1-5-21-1-2-3-1104"));
}
