// The JQTTServ stand-in: per-user terminal-server settings kept with the
// account, their defaults, the text limits and the caller's 512-byte
// buffer, and the failures of an unreachable server, an unknown user and an
// injected fault.
#include "platform/outside/jqttserv.h"

#include "platform/world/world.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace jqttserv = platform::outside::jqttserv;

namespace {

// The fault has a count of 1, so it refuses a single SetTSNumericProperty on DC1 and then lets the
// call through. GONE is listed but unreachable, and Sales shares the domain's account list with
// alice but is a group.
const char* kWorld = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP", "user": "admin" },
  "domains": [ { "netbios": "CORP", "kind": "nt4", "mode": 1, "controllers": ["DC1"],
                 "accounts": [ { "name": "alice" }, { "name": "Sales", "kind": "global" } ] } ],
  "computers": [ { "name": "ADMIN01", "domain": "CORP" }, { "name": "DC1", "domain": "CORP" },
                 { "name": "WS1", "domain": "CORP", "accounts": [ { "name": "local1" } ] },
                 { "name": "GONE", "reachable": false } ],
  "faults": [ { "computer": "DC1", "call": "SetTSNumericProperty", "code": 5, "count": 1 } ]
})";

class JqttservTest : public ::testing::Test {
protected:
  // Builds a new world for each test, so stored settings and the used-up fault do not carry over.
  // The world comes before Load because Load's result depends on the world's faults. The fatal
  // assertion keeps a test body from running with a null lib_.
  void SetUp() override {
    world_ = test::worldFromJson(kWorld);
    lib_ = jqttserv::Load();
    ASSERT_NE(lib_, nullptr);
  }
  qint32 number(const char* server, const char* user, qint32 cls, qint32& value) {
    return lib_->GetTSNumericProperty(server, user, cls, &value);
  }
  // Reads a text setting. A refused call gives "<failed>", which keeps it apart from a setting
  // that is successfully read as empty.
  std::string text(const char* server, const char* user, qint32 cls, qint32* ok = nullptr) {
    char buffer[jqttserv::kStringBufferSize];
    // The filler makes an empty result meaningful: it can only come from a NUL the call wrote
    // itself.
    std::memset(buffer, 'x', sizeof buffer);
    const qint32 r = lib_->GetTSStringProperty(server, user, cls, buffer);
    if (ok) *ok = r;
    return r ? std::string(buffer) : std::string("<failed>");
  }
  std::unique_ptr<test::World> world_;
  const jqttserv::Library* lib_ = nullptr;
};

TEST_F(JqttservTest, AnAccountWithoutSettingsHasTheDefaults) {
  struct Case { qint32 cls; qint32 want; } cases[] = {
      {jqttserv::fInheritInitialProgram, 1}, {jqttserv::fAllowLogonTerminalServer, 1}, {jqttserv::TimeoutSettingsConnections, 0},
      {jqttserv::TimeoutSettingsIdle, 0},    {jqttserv::fDeviceClientDrives, 1},       {jqttserv::BrokenTimeoutSettings, 0},
      {jqttserv::ModemCallbackSettings, 0},  {jqttserv::ShadowingSettings, 1}};
  for (const Case& c : cases) {
    // No case expects -7, so a call that reports success without storing a value fails the second
    // check.
    qint32 value = -7;
    EXPECT_EQ(number("\\\\DC1", "alice", c.cls, value), 1) << c.cls;
    EXPECT_EQ(value, c.want) << c.cls;
  }
  EXPECT_EQ(text("\\\\DC1", "alice", jqttserv::TerminalServerHomeDir), "");
}

TEST_F(JqttservTest, SettingsAreKeptPerAccountAndSeenAfterReopening) {
  EXPECT_EQ(lib_->SetTSNumericProperty("\\\\DC1", "alice", jqttserv::ShadowingSettings, 4), 0);  // the injected refusal
  // The same call passes now because the fault's single count is spent.
  EXPECT_EQ(lib_->SetTSNumericProperty("\\\\DC1", "alice", jqttserv::ShadowingSettings, 4), 1);
  // Written as DC1 and ALICE but read back below as \\DC1 and alice: the leading backslashes and
  // the letter case must not matter. The \xe9 byte checks that a character outside ASCII survives
  // storage.
  EXPECT_EQ(lib_->SetTSStringProperty("DC1", "ALICE", jqttserv::TerminalServerHomeDir, "\\\\files\\h\xe9lo"), 1);
  EXPECT_EQ(lib_->SetTSStringProperty("\\\\WS1", "local1", jqttserv::InitialProgram, "notepad.exe"), 1);
  // The path has to be taken while the world is still open. Closing and reopening it shows that
  // the settings were stored with the world, and that lib_ goes on working with the reopened one.
  const QString path = platform::world::currentPath();
  platform::world::close();
  ASSERT_TRUE(platform::world::open(path));
  qint32 value = 0;
  EXPECT_EQ(number("\\\\DC1", "alice", jqttserv::ShadowingSettings, value), 1);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(text("\\\\DC1", "alice", jqttserv::TerminalServerHomeDir), "\\\\files\\h\xe9lo");
  EXPECT_EQ(text("\\\\WS1", "local1", jqttserv::InitialProgram), "notepad.exe");
  // The program set for local1 on WS1 must not show up for alice.
  EXPECT_EQ(text("\\\\DC1", "alice", jqttserv::InitialProgram), "");
}

TEST_F(JqttservTest, TextsLongerThanTheSettingHoldsAreRefused) {
  // The callback number is tested on both sides of its limit: 50 characters are accepted, 51
  // refused.
  const std::string callback(50, '5'), tooLong(51, '5'), drive = "H:", badDrive = "HHHH";
  EXPECT_EQ(lib_->SetTSStringProperty("\\\\DC1", "alice", jqttserv::ModemCallbackPhoneNumber, callback.c_str()), 1);
  EXPECT_EQ(lib_->SetTSStringProperty("\\\\DC1", "alice", jqttserv::ModemCallbackPhoneNumber, tooLong.c_str()), 0);
  // The refused 51-character write must leave the earlier 50-character number in place.
  EXPECT_EQ(text("\\\\DC1", "alice", jqttserv::ModemCallbackPhoneNumber), callback);
  EXPECT_EQ(lib_->SetTSStringProperty("\\\\DC1", "alice", jqttserv::TerminalServerHomeDirDrive, badDrive.c_str()), 0);
  EXPECT_EQ(lib_->SetTSStringProperty("\\\\DC1", "alice", jqttserv::TerminalServerHomeDirDrive, drive.c_str()), 1);
  // The longest accepted profile path is 256 characters; one more is refused below. Reading it
  // back checks that the full length comes through the caller's buffer.
  const std::string path(256, 'p');
  EXPECT_EQ(lib_->SetTSStringProperty("\\\\DC1", "alice", jqttserv::TerminalServerProfilePath, path.c_str()), 1);
  EXPECT_EQ(text("\\\\DC1", "alice", jqttserv::TerminalServerProfilePath), path);
  EXPECT_EQ(lib_->SetTSStringProperty("\\\\DC1", "alice", jqttserv::TerminalServerProfilePath, (path + "p").c_str()), 0);
}

TEST_F(JqttservTest, CallsThatCannotBeAnsweredFail) {
  qint32 value = 0;
  EXPECT_EQ(lib_->OpenTerminalServer("\\\\DC1"), 1);
  EXPECT_EQ(lib_->OpenTerminalServer("\\\\GONE"), 0);
  EXPECT_EQ(lib_->OpenTerminalServer(nullptr), 0);
  // The account is never reached here: the same name works on DC1, so the server alone makes the
  // call fail.
  EXPECT_EQ(number("\\\\GONE", "alice", jqttserv::ShadowingSettings, value), 0);
  EXPECT_EQ(number("\\\\DC1", "nobody", jqttserv::ShadowingSettings, value), 0);
  EXPECT_EQ(number("\\\\DC1", "Sales", jqttserv::ShadowingSettings, value), 0);      // a group has none
  EXPECT_EQ(number("\\\\DC1", "alice", jqttserv::InitialProgram, value), 0);         // a text setting
  EXPECT_EQ(number("\\\\DC1", "alice", 18, value), 0);
  EXPECT_EQ(lib_->GetTSNumericProperty("\\\\DC1", "alice", jqttserv::ShadowingSettings, nullptr), 0);
  // Starts at 1 so that the 0 checked below must have come from the call.
  qint32 ok = 1;
  text("\\\\DC1", "alice", jqttserv::ShadowingSettings, &ok);
  EXPECT_EQ(ok, 0);
  // The kind of setting is checked on writes too: a text for a numeric setting is refused, even
  // one that reads as a number.
  EXPECT_EQ(lib_->SetTSStringProperty("\\\\DC1", "alice", jqttserv::ShadowingSettings, "1"), 0);
  EXPECT_EQ(lib_->SetTSNumericProperty("\\\\DC1", "alice", jqttserv::WorkingDirectory, 1), 0);
}

// Uses a world of its own instead of the fixture, whose SetUp requires the library to load. The
// fault is placed on the local computer, where the library would be loaded, not on a server.
TEST(JqttservLoad, AMissingLibraryIsNotFound) {
  auto world = test::worldFromJson(R"({
    "local": { "computer": "ADMIN01" }, "computers": [ { "name": "ADMIN01" } ],
    "faults": [ { "computer": "ADMIN01", "call": "JQTTServ.dll", "code": 126 } ] })");
  EXPECT_EQ(jqttserv::Load(), nullptr);
}

}  // namespace
