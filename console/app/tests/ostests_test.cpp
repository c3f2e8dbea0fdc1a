// The version tests against computers and local machines of several versions.
#include "console/core/ostests.h"

#include "console/app/tests/consoletest.h"

namespace {

// Checks the Windows version tests of modMain against simulated machines. The remote test asks
// about computers in this network by name and compares four answers for each; the local test needs
// no fixture, since it opens a one-computer world per row and asks about the machine it runs on. A
// failing row prints the name or version it was using.
constexpr const char* kNetwork = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "kind": "ad", "controllers": ["DC1"] } ],
  "computers": [ { "name": "ADMIN01", "os": "5.1", "domain": "CORP" },
                 { "name": "NT4", "os": "4.0" }, { "name": "W2K", "os": "5.0" }, { "name": "XP", "os": "5.1" },
                 { "name": "W2K3", "os": "5.2" }, { "name": "VISTA", "os": "6.0" }, { "name": "W7", "os": "6.1" },
                 { "name": "NT3", "os": "3.51" }, { "name": "DOWN", "os": "5.2", "reachable": false },
                 { "name": "LOCKED", "os": "5.2", "accessDenied": true } ]
})";

class OsTests : public test::ConsoleTest {
protected:
  OsTests() : ConsoleTest(kNetwork) {}
};

// XP and 2003 each match a single version, 5.1 and 5.2. Vista means 6.0 or later: W7, at 6.1,
// answers true as well.
TEST_F(OsTests, RemoteComputers) {
  const struct {
    const char* computer;
    bool xp, w2003, vista, w2000;
  } cases[] = {
      {"NT4", false, false, false, false},   {"W2K", false, false, false, true},
      {"\\\\XP", true, false, false, true},  {"W2K3", false, true, false, true},
      {"VISTA", false, false, true, true},   {"W7", false, false, true, true},
      {"NT3", false, false, false, true},    {"DOWN", false, false, false, false},
      {"LOCKED", false, false, false, false}, {"NOSUCH", false, false, false, false},
  };
  // A name works bare or with leading backslashes, as the XP row shows. DOWN and LOCKED are listed
  // as 5.2, yet answer false throughout, because a version that cannot be read counts as no match,
  // just like an unknown name.
  for (const auto& c : cases) {
    const QString name = QString::fromLatin1(c.computer);
    EXPECT_EQ(modMain::IsRemoteMachineXP(name), c.xp) << c.computer;
    EXPECT_EQ(modMain::IsRemoteMachine2003(name), c.w2003) << c.computer;
    EXPECT_EQ(modMain::IsRemoteMachineVista(name), c.vista) << c.computer;
    EXPECT_EQ(modMain::IsRemoteMachineWin2000OrLater(name), c.w2000) << c.computer;
  }
  context().host.NetX.release();   // no control: every remote test is false
  // W7 answered true in the table, so false here comes from the released control alone.
  EXPECT_FALSE(modMain::IsRemoteMachineWin2000OrLater(QStringLiteral("W7")));
}

TEST(OsTestsLocal, LocalMachines) {
  test::ensureApplication();
  const struct {
    const char* os;
    bool w2000, vista;
  } cases[] = {{"4.0", false, false}, {"5.0", true, false}, {"5.1", true, false}, {"6.0", true, true}, {"10.0", true, true}};
  // The 10.0 row catches a comparison of versions as text, which would sort it below 5.0.
  for (const auto& c : cases) {
    const QByteArray json = QByteArray(R"({ "local": { "computer": "ME" }, "computers": [ { "name": "ME", "os": ")") +
                            c.os + "\" } ] }";
    // Held to the end of the pass, so both calls below see this row's machine.
    const auto world = test::worldFromJson(json.constData());
    EXPECT_EQ(modMain::IsWin2000OrLater(), c.w2000) << c.os;
    EXPECT_EQ(modMain::IsLocalVista(), c.vista) << c.os;
  }
}

}  // namespace
