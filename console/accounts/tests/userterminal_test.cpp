// The terminal-server settings window over the JQTTServ stand-in: what it
// shows of stored values, what OK writes back, and its failures.
#include "console/accounts/tests/toolstest.h"

#include "console/accounts/frmuserterminal.h"
#include "console/accounts/terminaltables.h"

#include "platform/outside/jqttserv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

namespace jqttserv = platform::outside::jqttserv;
using test::ToolsTest;

// The tests read and write alice on DC1, while ADMIN01 is the computer the console itself runs on.
// A user name absent from the accounts here, such as nobody, makes the load fail.
const char* kWorld = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP", "user": "admin" },
  "domains": [ { "netbios": "CORP", "kind": "nt4", "mode": 1, "controllers": ["DC1"],
                 "accounts": [ { "name": "alice" }, { "name": "bob" } ] } ],
  "computers": [ { "name": "ADMIN01", "domain": "CORP" }, { "name": "DC1", "domain": "CORP" } ]
})";

// Compared as a whole with the messages shown, so a change to the window's wording has to be made
// here too.
const QString kLoadFailed = QStringLiteral(
    "There was an error obtaining information about this user's terminal services configuration.  You may have "
    "insufficient rights to administer these settings, the current member server or domain controller server may not be "
    "running terminal services, or you may not have the appropriate management .DLLs installed (e.g. WTSAPI32.DLL).");

// Gives each test the library and a window on the same account, so that a test can store values
// behind the window's back and read what OK left there.
class UserTerminal : public ToolsTest {
protected:
  void SetUp() override {
    open(kWorld);
    // Loaded after open, since the opened world decides whether the library can be loaded at all.
    // A test that opens another world and still needs lib loads it again.
    lib = jqttserv::Load();
  }
  // The assertion leaves just this helper when it fails; the test that called it carries on.
  void set(qint32 cls, qint32 value) { ASSERT_EQ(lib->SetTSNumericProperty("\\\\DC1", "alice", cls, value), 1) << cls; }
  void set(qint32 cls, const char* value) { ASSERT_EQ(lib->SetTSStringProperty("\\\\DC1", "alice", cls, value), 1) << cls; }
  qint32 number(qint32 cls) {
    // The result of the read is not checked. The start value of -99 is one that no test expects,
    // so a read that leaves it untouched cannot pass for a stored number.
    qint32 v = -99;
    lib->GetTSNumericProperty("\\\\DC1", "alice", cls, &v);
    return v;
  }
  QString text(qint32 cls) {
    // Zero-filled, so a read that writes nothing gives an empty text.
    char buffer[jqttserv::kStringBufferSize] = {};
    lib->GetTSStringProperty("\\\\DC1", "alice", cls, buffer);
    return QString::fromLatin1(buffer);
  }
  // The outcome of InitForm goes into loaded instead of being asserted, because some tests want
  // the load to fail. Each call overwrites loaded, so it tells of the latest window opened.
  std::unique_ptr<frmUserTerminal> opened(const char* user = "alice") {
    auto d = std::make_unique<frmUserTerminal>();
    loaded = d->InitForm(QStringLiteral("\\\\DC1"), QString::fromLatin1(user));
    return d;
  }
  const jqttserv::Library* lib = nullptr;
  bool loaded = false;
};

// Mixes values that have an entry in the window with values that have none, to show which of them
// survive an OK that the user made almost without edits.
TEST_F(UserTerminal, ShowsStoredValuesAndWritesThemBack) {
  set(jqttserv::TimeoutSettingsConnections, 7200000);
  set(jqttserv::TimeoutSettingsIdle, 2700000);          // 45 minutes: no entry of its own
  set(jqttserv::ShadowingSettings, 1);
  set(jqttserv::fAllowLogonTerminalServer, 2);
  set(jqttserv::BrokenTimeoutSettings, 5);
  set(jqttserv::fInheritInitialProgram, 0);
  set(jqttserv::InitialProgram, "C:\\apps\\start.exe");
  set(jqttserv::TerminalServerHomeDir, "\\\\files\\alice");
  set(jqttserv::TerminalServerHomeDirDrive, "h:");
  set(jqttserv::ModemCallbackSettings, 2);
  set(jqttserv::ModemCallbackPhoneNumber, "555-0100");
  auto d = opened();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(d->windowTitle(), "Terminal Server Settings for alice on \\\\DC1");
  // 7200000 milliseconds are 120 minutes, which has its own entry and so comes back unchanged
  // after OK.
  EXPECT_EQ(d->lstActiveSessions->currentText(), "2 hours");
  // 2700000 matches no entry and falls to "Never". OK writes what is shown, so the stored number
  // becomes 0 below.
  EXPECT_EQ(d->lstIdleSessions->currentText(), "Never");
  EXPECT_EQ(d->lstRemoteControl->currentText(), "With their permission and keyboard/mouse sharing");
  // The stored 2 is not taken as permission: the box is clear and OK writes 0. In the same way the
  // 5 stored for broken connections selects option 1 and is written back as 1.
  EXPECT_FALSE(d->chkPermitLogon->isChecked());
  EXPECT_TRUE(d->optAfterDisconnection[1]->isChecked());
  // The box runs opposite to the stored flag: fInheritInitialProgram of 0 checks it and opens the
  // program field, and the same state is written back as 0.
  EXPECT_TRUE(d->chkInheritClientProgram->isChecked());
  EXPECT_TRUE(d->txtInitialProgram->isEnabled());
  // The stored "h:" is found without regard to case, and OK writes the entry's own spelling, "H:".
  EXPECT_EQ(d->lstHomeDrive->currentText(), "H:");
  EXPECT_TRUE(d->txtCallbackNumber->isEnabled());
  EXPECT_EQ(d->txtCallbackNumber->text(), "555-0100");
  // The list position is not the stored number: entry 3 is written as 4.
  d->lstRemoteControl->setCurrentIndex(3);
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(number(jqttserv::TimeoutSettingsConnections), 7200000);
  EXPECT_EQ(number(jqttserv::TimeoutSettingsIdle), 0);
  EXPECT_EQ(number(jqttserv::ShadowingSettings), 4);
  EXPECT_EQ(number(jqttserv::fAllowLogonTerminalServer), 0);
  EXPECT_EQ(number(jqttserv::BrokenTimeoutSettings), 1);
  EXPECT_EQ(number(jqttserv::fInheritInitialProgram), 0);
  EXPECT_EQ(text(jqttserv::TerminalServerHomeDirDrive), "H:");
  EXPECT_EQ(number(jqttserv::ModemCallbackSettings), 2);
}

TEST_F(UserTerminal, TheHomeDriveFollowsTheHomeDirectory) {
  set(jqttserv::TerminalServerHomeDirDrive, "K:");
  {
    auto d = opened();   // no home directory: no drive chosen, none written
    // The stored "K:" is not shown without a home directory, and as no drive is chosen OK leaves
    // it alone.
    EXPECT_EQ(d->lstHomeDrive->currentIndex(), -1);
    d->cmdOK->click();
    EXPECT_EQ(text(jqttserv::TerminalServerHomeDirDrive), "K:");
  }
  set(jqttserv::TerminalServerHomeDir, "D:\\home\\alice");
  auto d = opened();     // a local home directory: "<local>" without reading, and OK writes an empty drive
  EXPECT_EQ(d->lstHomeDrive->currentText(), "<local>");
  d->txtProfilePath->clear();
  d->cmdOK->click();
  EXPECT_EQ(text(jqttserv::TerminalServerHomeDirDrive), "");
}

// Two ways of meeting an unknown value: a remote control number leaves its list without a choice,
// while a callback number makes the whole load fail.
TEST_F(UserTerminal, ValuesTheWindowCannotShow) {
  set(jqttserv::ShadowingSettings, 9);
  auto d = opened();
  EXPECT_EQ(d->lstRemoteControl->currentIndex(), -1);
  d->cmdOK->click();
  EXPECT_EQ(number(jqttserv::ShadowingSettings), 9);   // left as stored
  set(jqttserv::ModemCallbackSettings, 3);
  // The callback setting of 2 loads in the first test; 3 is refused, with the same message as a
  // user who does not exist.
  auto again = opened();
  EXPECT_FALSE(loaded);
  EXPECT_EQ(messages(), QStringList{kLoadFailed});
}

TEST_F(UserTerminal, AnUnknownUserFailsTheLoad) {
  // The window returned is dropped at once, as the test needs just loaded and the messages.
  opened("nobody");
  EXPECT_FALSE(loaded);
  EXPECT_EQ(messages(), QStringList{kLoadFailed});
}

TEST_F(UserTerminal, AMissingLibraryFailsTheLoad) {
  // Replaces the world opened by SetUp. The fault sits on ADMIN01, the local computer, because the
  // library is loaded there and not on DC1. The test makes no use of lib, so it is not loaded
  // again.
  open(R"({ "local": { "computer": "ADMIN01", "domain": "CORP" },
    "domains": [ { "netbios": "CORP", "kind": "nt4", "mode": 1, "controllers": ["DC1"], "accounts": [ { "name": "alice" } ] } ],
    "computers": [ { "name": "ADMIN01", "domain": "CORP" }, { "name": "DC1", "domain": "CORP" } ],
    "faults": [ { "computer": "ADMIN01", "call": "JQTTServ.dll", "code": 126 } ] })");
  opened();
  EXPECT_FALSE(loaded);
  EXPECT_EQ(messages(), QStringList{kLoadFailed});
}

TEST_F(UserTerminal, AFailedWriteStopsTheSaveAndIsTold) {
  // The first text write (the initial program) is refused: the number
  // settings before it are written, those after it are not.
  open(R"({ "local": { "computer": "ADMIN01", "domain": "CORP" },
    "domains": [ { "netbios": "CORP", "kind": "nt4", "mode": 1, "controllers": ["DC1"], "accounts": [ { "name": "alice" } ] } ],
    "computers": [ { "name": "ADMIN01", "domain": "CORP" }, { "name": "DC1", "domain": "CORP" } ],
    "faults": [ { "computer": "DC1", "call": "SetTSStringProperty", "code": 5, "count": 1 } ] })");
  // The helpers number and text go through this pointer, so it is renewed for the world just
  // opened.
  lib = jqttserv::Load();
  auto d = opened();
  ASSERT_TRUE(loaded);
  // Entry 2 is five minutes, expected below as 300000 milliseconds.
  d->lstActiveSessions->setCurrentIndex(2);
  d->lstIdleSessions->setEditText("7 minutes");   // typed text that is no entry chooses none: 0
  d->chkPermitLogon->setChecked(false);
  // This flag is written after the initial program, so the refused text write keeps it at 1 until
  // the second OK.
  d->chkMappings[0]->setChecked(false);
  d->cmdOK->click();
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].startsWith("The terminal services settings of alice could not all be written to \\\\DC1."));
  // A result of 0 shows that the window has not been accepted and can be used for another try.
  EXPECT_EQ(d->result(), 0);
  EXPECT_EQ(number(jqttserv::TimeoutSettingsConnections), 300000);
  EXPECT_EQ(number(jqttserv::TimeoutSettingsIdle), 0);
  EXPECT_EQ(number(jqttserv::fAllowLogonTerminalServer), 0);
  EXPECT_EQ(number(jqttserv::fDeviceClientDrives), 1);
  // Once the server takes the writes, OK saves the rest and closes.
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(number(jqttserv::fDeviceClientDrives), 0);
}

// Checks the edges of the conversion tables without a window or a world.
TEST(TerminalTables, BothDirections) {
  // The last timeout entry, 10, is two days: 48 * 3600000 = 172800000. The positions on either
  // side of the table, -1 and 11, both give 0.
  EXPECT_EQ(terminaltables::TimeoutEntryToMilliseconds(10), 172800000);
  EXPECT_EQ(terminaltables::TimeoutEntryToMilliseconds(-1), 0);
  EXPECT_EQ(terminaltables::TimeoutEntryToMilliseconds(11), 0);
  EXPECT_EQ(terminaltables::SelectTimeoutEntry(600000), 3);
  // The match has to be exact: 600000 is the ten minute entry 3, and one millisecond more falls to
  // entry 0.
  EXPECT_EQ(terminaltables::SelectTimeoutEntry(600001), 0);
  // Each of the values 0 to 4 survives the way to its entry and back. Outside that range both
  // directions answer -1, which leaves the list without a choice.
  for (qint32 value = 0; value <= 4; ++value)
    EXPECT_EQ(terminaltables::RemoteControlValue(terminaltables::RemoteControlEntry(value)), value);
  EXPECT_EQ(terminaltables::RemoteControlEntry(5), -1);
  EXPECT_EQ(terminaltables::RemoteControlValue(-1), -1);
  EXPECT_EQ(terminaltables::RemoteControlTexts().at(1), "With their permission and no keyboard/mouse sharing");
}

}  // namespace
