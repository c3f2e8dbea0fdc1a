// The control as the other programs reach it: registered into a world, created
// by its ProgID and called late-bound by DISPID from a script host.
#include "platform/world/db.h"
#include "testsupport/testsupport.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Administrator is an administrator only by way of two groups: it belongs to the global group
// Domain Admins, which is a member of the local group Administrators. The account bob is in no
// group, and WS1$ is a computer account, which user lists must skip.
const char kFixture[] = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "kind": "nt4", "controllers": ["PDC1"],
                 "accounts": [ { "name": "Administrator" }, { "name": "alice" },
                               { "name": "Domain Admins", "kind": "global", "members": ["Administrator"] },
                               { "name": "Administrators", "kind": "local", "members": ["Domain Admins"] },
                               { "name": "Guests", "kind": "local", "members": ["alice"] },
                               { "name": "bob" }, { "name": "WS1$", "flags": 4097 } ] } ],
  "computers": [ { "name": "PDC1", "os": "4.0" } ]
})";

class LanbridgeByAutomation : public ::testing::Test {
protected:
  // Registration runs as a program of its own against the world's file, and must succeed before a
  // script can create the control by its ProgID. A failed assertion here keeps the test body from
  // running.
  void SetUp() override {
    world_ = test::worldFromJson(kFixture);
    const test::Outcome reg = test::runProgram(QStringLiteral(CORVANA_REGSVR), {"--world", world_->path(), LANBRIDGE_MODULE});
    ASSERT_EQ(reg.exitCode, 0) << reg.out.toStdString() << reg.err.toStdString();
  }

  // Each call starts a new host process and feeds it the lines on standard input. Enumeration
  // state held by the control therefore lasts for one script only, and calls that continue each
  // other must be sent together.
  test::Outcome script(const QByteArray& lines, const QStringList& env = {}) {
    return test::runProgram(QStringLiteral(CORVANA_CALL), {"--world", world_->path(), "LANBRIDGE.LanbridgeCtrl.1", "--script", "-"},
                            lines, env);
  }

  std::unique_ptr<test::World> world_;
};

}  // namespace

TEST_F(LanbridgeByAutomation, ScriptWalksTheUserListByDispid) {
  // The number after # is the DISPID, s: and i: pass a text and an integer, and &s: passes a text
  // by reference. The third call returns bob with FALSE because only the computer account WS1$ is
  // left after him; the fourth has nothing to give and leaves "kept" in place.
  const test::Outcome r = script("#8 s:\\\\PDC1 &s: i:1\n#8 s:\\\\PDC1 &s: i:0\n#8 s:\\\\PDC1 &s: i:0\n#8 s:\\\\PDC1 &s:kept i:0\n");
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out,
            "{\"result\": true, \"byref\": [\"Administrator\"], \"error\": null}\n"
            "{\"result\": true, \"byref\": [\"alice\"], \"error\": null}\n"
            "{\"result\": false, \"byref\": [\"bob\"], \"error\": null}\n"
            "{\"result\": false, \"byref\": [\"kept\"], \"error\": null}\n");
}

TEST_F(LanbridgeByAutomation, BooleanOutputsTakeABooleanVariableAndPrivilegeFollowsMembership) {
  // IsAdmin answers through its result, whereas IsDC and GetAuditPolicy return success as the
  // result and the actual answer in a by-reference boolean. Passing true there makes the change to
  // false visible.
  const test::Outcome r = script("IsAdmin s:PDC1 s:Administrator\nIsAdmin s:PDC1 s:bob\n"
                                 "IsDC s:PDC1 s:WS1$ &b:true\nGetAuditPolicy s:PDC1 &b:true &i:7 &i:7 &i:7\n");
  ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
  const QList<QByteArray> lines = r.out.split('\n');
  // The output ends with a line break, so splitting it yields an extra empty element; hence at
  // least 4 and not exactly 4.
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], "{\"result\": true, \"byref\": [], \"error\": null}");
  EXPECT_EQ(lines[1], "{\"result\": false, \"byref\": [], \"error\": null}");
  // The call succeeded, and the output 0 says that WS1$ is not a domain controller. By-reference
  // booleans are printed as numbers, the result as true or false.
  EXPECT_EQ(lines[2], "{\"result\": true, \"byref\": [0], \"error\": null}");
  EXPECT_TRUE(lines[3].startsWith("{\"result\": true, \"byref\": [0,")) << lines[3].toStdString();
}

TEST_F(LanbridgeByAutomation, AboutBoxInAHostWithoutWindowsReturnsQuietly) {
  QStringList env = QProcessEnvironment::systemEnvironment().toStringList();
  // Without these variables the child process finds no display and no chosen Qt platform, even
  // when the tests themselves run on a desktop.
  env.erase(std::remove_if(env.begin(), env.end(), [](const QString& v) {
              return v.startsWith("DISPLAY=") || v.startsWith("WAYLAND_DISPLAY=") || v.startsWith("QT_QPA_PLATFORM=");
            }), env.end());
  // -552 is the standard DISPID of the about box. The method returns nothing, so the result is
  // printed as null.
  const test::Outcome r = script("#-552\n", env);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "{\"result\": null, \"byref\": [], \"error\": null}\n");
}

TEST_F(LanbridgeByAutomation, LogonHoursPassAsHexByteArrays) {
  // These 42 hex digits are 21 bytes, or 168 bits: one for each hour of a week.
  const QByteArray week = "0102040810204080ff00ff00ff00ff00ff00ff00aa";
  // Digits are accepted in upper case and printed in lower case. The two reads start from an empty
  // array and from one of a single byte, and both get all 21 bytes, so the size of the array
  // passed in doesn't limit the answer.
  const test::Outcome r = script("SetLogonHours s:PDC1 s:alice x:" + week.toUpper() + "\nGetLogonHours s:PDC1 s:alice &x:\n" +
                                 "GetLogonHours s:PDC1 s:alice &x:00\n");
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "{\"result\": true, \"byref\": [], \"error\": null}\n"
                   "{\"result\": true, \"byref\": [\"" + week + "\"], \"error\": null}\n"
                   "{\"result\": true, \"byref\": [\"" + week + "\"], \"error\": null}\n");
  // An odd number of digits and a character that is not a hex digit are errors in the script
  // itself, reported with exit code 2; a failure inside the world gives 1, as the next test shows.
  for (const char* bad : {"x:abc", "x:0g", "&x:1"})
    EXPECT_EQ(script(QByteArray("GetLogonHours s:PDC1 s:alice ") + bad + "\n").exitCode, 2) << bad;
}

// A world that lost its accounts table: the members answer FALSE with their
// outputs as they were, and the host says on standard error what failed.
TEST_F(LanbridgeByAutomation, AWorldWithoutItsAccountsAnswersFalseAndTheHostSaysWhy) {
  // With foreign keys enforced, SQLite deletes the rows of a table before dropping it, and
  // references from other tables could make that fail. Enforcement is therefore switched off just
  // for the drop.
  platform::world::db().exec("PRAGMA foreign_keys=OFF; DROP TABLE accounts; PRAGMA foreign_keys=ON");
  const test::Outcome r = script("#8 s:\\\\PDC1 &s:kept i:1\nIsAdmin s:PDC1 s:Administrator\nEnumGlobalGroups s:PDC1 &s:kept i:1\n");
  // Callers see only FALSE and no automation error, so the exit code and standard error are the
  // places where the damage shows. The message names the missing table but must not quote the SQL
  // statement.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "{\"result\": false, \"byref\": [\"kept\"], \"error\": null}\n"
                   "{\"result\": false, \"byref\": [], \"error\": null}\n"
                   "{\"result\": false, \"byref\": [\"kept\"], \"error\": null}\n");
  EXPECT_TRUE(r.err.contains("is damaged: no such table: accounts")) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("SELECT")) << r.err.toStdString();
}
