#include "logreaders/accountnames/accountnames.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace {

using logreaders::AccountNames;

// This computer, WS1, is a member of CORP; LONE, a workgroup computer, alone
// knows its local accounts.
class AccountNamesTest : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("security-lookups.json"));
};

TEST_F(AccountNamesTest, AsThisComputerOrElseTheRecordsComputerNamesThem) {
  const struct {
    const char* sid;
    const char* computer;
    const char* account;
  } cases[] = {
      {"S-1-5-18", "LONE", "NT AUTHORITY\\SYSTEM"},
      {"S-1-1-0", "LONE", "Everyone"},                        // no domain: the name alone
      {"S-1-5-21-1-2-3-1104", "LONE", "CORP\\alice"},          // this computer's domain
      {"S-1-5-21-11-22-33-1001", "LONE", "LONE\\dave"},        // only the record's computer knows it
      {"S-1-5-21-11-22-33-1001", "", "S-1-5-21-11-22-33-1001"},
      {"S-1-5-21-11-22-33-1001", "OFFLINE", "S-1-5-21-11-22-33-1001"},
      {"S-1-5-21-1-2-3-4242", "LONE", "S-1-5-21-1-2-3-4242"},  // nobody's
      {"not a sid", "LONE", "not a sid"},
  };
  for (const auto& c : cases) {
    AccountNames names(10);
    EXPECT_EQ(names.of(QString::fromLatin1(c.sid), QString::fromLatin1(c.computer)), QString::fromLatin1(c.account))
        << c.sid << " on " << c.computer;
  }
}

TEST_F(AccountNamesTest, KeepsAnswersUpToItsNumberAndForgetsThemWhenCleared) {
  AccountNames names(1);
  const QString dave = QStringLiteral("S-1-5-21-11-22-33-1001"), administrator = QStringLiteral("S-1-5-21-11-22-33-500");
  EXPECT_EQ(names.of(dave, "LONE"), "LONE\\dave");
  EXPECT_EQ(names.of(administrator, "LONE"), "LONE\\Administrator");   // the table is full: not kept
  // Asked again where nobody knows them: the kept answer stands, the other is not known.
  EXPECT_EQ(names.of(dave, "OFFLINE"), "LONE\\dave");
  EXPECT_EQ(names.of(administrator, "OFFLINE"), administrator);
  names.clear();
  EXPECT_EQ(names.of(dave, "OFFLINE"), dave);
}

}  // namespace
