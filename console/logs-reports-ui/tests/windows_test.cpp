// The windows around the viewer: the event log chooser, the log settings
// window with its field rules, and the audit policy window with its packing
// and write order.
#include "logstest.h"

#include "common/didovov.h"
#include "console/logs-reports-ui/auditpolicy.h"
#include "console/logs-reports-ui/frmauditpolicy.h"
#include "console/logs-reports-ui/frmeventchooser.h"
#include "console/logs-reports-ui/frmlogsettings.h"
#include "console/logs-reports-ui/frmlogview.h"
#include "platform/fixtures/fixtures.h"
#include "platform/world/internal.h"
#include "netcontrol/dispatchtable.h"
#include "console/core/machine.h"
#include "platform/ui/script.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace ui = platform::ui;

namespace {

// Reads one value of a log's EventLog service key through the Didovov remote registry calls and
// closes the hive before returning. The result is text, so the tests compare numbers as decimal
// strings, such as "524288", or "-1" for a value stored with every bit set.
QString registryValue(const QString& computer, const QString& log, const QString& value) {
  QString server = QStringLiteral("\\\\") + computer;
  const Didovov::Handle hive = Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
  const QString v = Didovov::GetRemoteKeyValue(QStringLiteral("System\\CurrentControlSet\\Services\\EventLog\\") + log, value, hive);
  Didovov::CloseKeyHandle(hive);
  return v;
}

}  // namespace

// Two computers, each with five System records: XP1 at version 5.1 with classic records and VISTA1
// at 6.0 with channel records. The record count is what a viewer opened by these tests must show.
class Chooser : public test::LogsTest {
protected:
  void SetUp() override {
    makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(5, "XP1")),
               test::computerWithLog("VISTA1", "6.0", "System", test::channelRecords(5, "VISTA1"), true)});
  }
  std::unique_ptr<frmEventChooser> chooser(const QString& computer) {
    auto c = std::make_unique<frmEventChooser>();
    c->InitForm(c.get(), computer, QStringLiteral("CORP"), QStringLiteral("\\\\CORPDC1"));
    return c;
  }
};

TEST_F(Chooser, OpensWithTheActiveLogAndNewestFirst) {
  auto c = chooser("XP1");
  EXPECT_EQ(c->windowTitle(), "Choose an Event Log to Open");
  EXPECT_EQ(c->fraActiveEventLog->title(), "&Open Active Event Log on XP1");
  EXPECT_TRUE(c->optActiveLog->isChecked());
  EXPECT_EQ(c->cmbActiveLogType->currentText(), "Application");
  EXPECT_EQ(c->cmbSavedLogType->currentText(), "Application");
  // The index of optViewEvents is the reading order: 0 is oldest first and 1 is newest first. The
  // other chooser tests rely on the same numbering.
  EXPECT_TRUE(c->optViewEvents[1]->isChecked());
  EXPECT_FALSE(c->txtFileName->isEnabled());
  c->optSavedLog->click();
  EXPECT_TRUE(c->optSavedLog->isChecked());
  EXPECT_FALSE(c->optActiveLog->isChecked());
  EXPECT_TRUE(c->txtFileName->isEnabled() && c->cmdBrowse->isEnabled() && c->cmbSavedLogType->isEnabled());
  EXPECT_FALSE(c->cmbActiveLogType->isEnabled());
  // A second click on the option already chosen must leave it chosen, not toggle it back to the
  // active log.
  c->optSavedLog->click();
  EXPECT_TRUE(c->optSavedLog->isChecked());
}

TEST_F(Chooser, BrowsingToAnEvtFileOnAVistaConsoleReadsOldestFirst) {
  auto c = chooser("XP1");
  c->optSavedLog->click();
  ui::Script script;
  // The script holds one answer for each Browse click, in order. The upper-case extension in the
  // first proves that the file type is recognised whatever the case.
  script.choose("/tmp/x/app.EVT").choose("/tmp/x/app.evtx");
  c->cmdBrowse->click();
  EXPECT_EQ(script.shown()[0].title, "Choose an EVT or EVTX file to open...");
  EXPECT_EQ(script.shown()[0].text, "Event Log Files (*.evt,*.evtx)|*.evt;*.evtx");
  // A classic file forces oldest first and locks the other order. Choosing the .evtx file next
  // must undo both: the newest-first option is enabled again and also selected again.
  EXPECT_TRUE(c->optViewEvents[0]->isChecked());
  EXPECT_FALSE(c->optViewEvents[1]->isEnabled());
  c->cmdBrowse->click();
  EXPECT_TRUE(c->optViewEvents[1]->isEnabled());
  EXPECT_TRUE(c->optViewEvents[1]->isChecked());
}

TEST_F(Chooser, OkHandsTheChoiceToANewViewer) {
  auto c = chooser("XP1");
  // List positions count from 0 and log types from 1, so index 1 must reach the viewer as
  // ltCurrentLogType 2, checked below.
  c->cmbActiveLogType->setCurrentIndex(1);
  c->optViewEvents[0]->setChecked(true);
  ui::Script script;
  c->cmdOK->click();
  frmLogView* v = c->openedViewer();
  ASSERT_NE(v, nullptr);
  // The test owns the viewer from here on. WA_DeleteOnClose is switched off so that closing the
  // window cannot delete an object that the unique_ptr will delete again.
  std::unique_ptr<frmLogView> owned(v);
  owned->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(v->ltCurrentLogType, 2);
  EXPECT_FALSE(v->blnSeekMostRecent);
  EXPECT_EQ(v->ldsDataSource, 1);
  EXPECT_EQ(v->strComputerName, "XP1");
  EXPECT_EQ(v->strDomainName, "CORP");
  EXPECT_EQ(v->rows().count(), 5);
  // Showing the viewer is the only interface event recorded. A message box on the way would add
  // another kind to the list and fail the comparison.
  EXPECT_EQ(script.kinds(), QStringList{"show"});
}

TEST_F(Chooser, AMissingLogAsksAndNoKeepsTheChooserOpen) {
  auto c = chooser("XP1");
  c->cmbActiveLogType->setCurrentText("DNS Server");
  ui::Script script;
  // The answer has to be queued before OK is clicked, because the question is asked inside the
  // click.
  script.answer(ui::vbNo);
  c->cmdOK->click();
  ASSERT_EQ(script.kinds(), QStringList{"MsgBox"});
  EXPECT_EQ(script.shown()[0].text,
            "It appears as though the log you selected is not available on this server.  Would you like to try and connect anyway?");
  EXPECT_EQ(c->openedViewer(), nullptr);
  // The same window then tries a saved log with no path. That gives the second recorded message,
  // hence shown()[1], and still no viewer.
  c->optSavedLog->click();
  c->cmdOK->click();
  EXPECT_EQ(script.shown()[1].text, "You must enter a path to a saved EVT file before you can open an event log.");
  EXPECT_EQ(c->openedViewer(), nullptr);
}

// This test needs a local computer at version 5.1, so it stands outside the Chooser fixture and
// sets up the application, the world, the console context and the NetX control itself, all before
// the window is initialised.
TEST(ChooserOnAnOlderConsole, RefusesAVistaComputersActiveLogs) {
  test::ensureApplication();
  auto world = test::worldFromJson(R"({"local": {"computer": "OLD1"},
      "computers": [{"name": "OLD1", "os": "5.1"}, {"name": "VISTA1", "os": "6.0"}]})");
  ConsoleContext context;
  context.host.NetX = lanbridge::newControlObject();
  frmEventChooser c;
  c.InitForm(&c, "VISTA1", "CORP", "\\\\CORPDC1");
  ui::Script script;
  c.cmdOK->click();
  ASSERT_EQ(script.kinds(), QStringList{"MsgBox"});
  EXPECT_EQ(script.shown()[0].text, "You cannot open logs from Microsoft Windows Vista or later operating systems when Corvana is running on "
                                    "an earlier version of Windows.");
  EXPECT_EQ(c.openedViewer(), nullptr);
}

class LogSettings : public test::LogsTest {
protected:
  void SetUp() override { makeWorld({test::computerWithLog("XP1", "5.1", "System", {})}); }
};

// Follows one log through two windows in turn. Each window lives in its own block, so it is
// destroyed before the registry is checked or the next window reads the values afresh.
TEST_F(LogSettings, ReadsChangesAndWritesTheLogsValues) {
  ui::Script script;
  {
    frmLogSettings w;
    ASSERT_TRUE(w.InitForm(&w, "XP1", 2));
    EXPECT_EQ(w.windowTitle(), "Log Settings on XP1");
    EXPECT_EQ(w.lstLogTypes->count(), 3);   // only the logs the computer has
    EXPECT_EQ(w.lstLogTypes->currentText(), "System");
    EXPECT_EQ(w.txtFileSize->text(), "512");
    EXPECT_TRUE(w.optSecurity[1]->isChecked());
    EXPECT_EQ(w.txtDaysOld->text(), "7");
    EXPECT_TRUE(w.txtDaysOld->isEnabled());
    w.txtFileSize->setText("4194240");
    w.optSecurity[1]->click();
    w.txtDaysOld->setText("30");
    w.cmdOK->click();
  }
  // The field is in kilobytes and the registry value in bytes. The largest size, 4194240 KB, is
  // 4294901760 bytes, which fits 32 bits only without a sign, so it reads back as -65536. The
  // unsigned arithmetic followed by the signed cast builds that same text.
  EXPECT_EQ(registryValue("XP1", "System", "MaxSize"), QString::number(qint32(quint32(4194240u * 1024u))));
  // Retention is kept in seconds: 30 days times 86400 is 2592000.
  EXPECT_EQ(registryValue("XP1", "System", "Retention"), QString::number(30 * 86400));
  {
    frmLogSettings w;
    ASSERT_TRUE(w.InitForm(&w, "XP1", 2));
    // The second window must turn the negative byte count back into 4194240 KB. Dividing the
    // signed number would show a negative size here.
    EXPECT_EQ(w.txtFileSize->text(), "4194240");
    EXPECT_EQ(w.txtDaysOld->text(), "30");
    // The third option needs no number of days, so it disables the field. OK then stores -1 in
    // place of a count of seconds.
    w.optSecurity[2]->click();
    EXPECT_FALSE(w.txtDaysOld->isEnabled());
    w.cmdOK->click();
  }
  EXPECT_EQ(registryValue("XP1", "System", "Retention"), "-1");
  EXPECT_TRUE(script.shown().empty());
}

// Checks that the values leave this process: a separate tool opens the same world by its path and
// exports it as JSON, so a value held only in memory here would not be found.
TEST_F(LogSettings, WhatTheWindowWroteIsReadBackByAnotherProcess) {
  {
    frmLogSettings w;
    ASSERT_TRUE(w.InitForm(&w, "XP1", 2));
    w.txtFileSize->setText("1024");
    w.optSecurity[1]->click();
    w.txtDaysOld->setText("14");
    w.cmdOK->click();
  }
  const QJsonDocument world = QJsonDocument::fromJson(toolOutput(CORVANA_WORLD, world_->path(), {QStringLiteral("export")}));
  QJsonObject key;
  for (const QJsonValue c : world.object().value("computers").toArray()) {
    if (c.toObject().value("name").toString() != "XP1") continue;
    const QJsonObject registry = c.toObject().value("registry").toObject();
    // The key is found by the end of its path and without regard to case, so the test does not
    // depend on how the export spells the beginning. If nothing matches, key stays empty and both
    // checks below fail.
    for (auto it = registry.begin(); it != registry.end(); ++it)
      if (it.key().endsWith("\\Services\\EventLog\\System", Qt::CaseInsensitive)) key = it.value().toObject();
  }
  EXPECT_EQ(key.value("MaxSize").toInteger(), 1024 * 1024);
  EXPECT_EQ(key.value("Retention").toInteger(), 14 * 86400);
}

// Calls the lost-focus handlers directly, as moving real focus would be less predictable in a
// test. The size handler returns whether the text was accepted; the days handler corrects the
// field without refusing.
TEST_F(LogSettings, FieldRules) {
  frmLogSettings w;
  ASSERT_TRUE(w.InitForm(&w, "XP1", 1));
  struct SizeCase {
    const char* typed;
    const char* after;
    bool refused;
  } sizes[] = {{"130", "128", false}, {"63", "64", false}, {"4194240", "4194240", false}, {"x", "x", true}, {"4194241", "4194241", true}};
  // Accepted sizes end on a multiple of 64: 130 drops to 128, and 63 is raised to the minimum of
  // 64. A refused text stays as typed, so the user can correct it. The script is new for each
  // case, so its first message belongs to that case.
  for (const SizeCase& c : sizes) {
    ui::Script script;
    w.txtFileSize->setText(c.typed);
    EXPECT_EQ(w.txtFileSize_LostFocus(), !c.refused) << c.typed;
    EXPECT_EQ(w.txtFileSize->text(), c.after) << c.typed;
    if (c.refused) { EXPECT_EQ(script.shown().at(0).text, "You must type in a number between 64 and 4194240 to continue."); }
  }
  struct DaysCase {
    const char* typed;
    const char* after;
  } days[] = {{"0", "7"}, {"366", "7"}, {"a", "7"}, {"", "7"}, {"365", "365"}, {"1", "1"}};
  // Whole days from 1 to 365 are kept. Anything else, including empty text, falls back to 7, which
  // is why both limits and the values just outside them are listed.
  for (const DaysCase& c : days) {
    w.txtDaysOld->setText(c.typed);
    w.txtDaysOld_LostFocus();
    EXPECT_EQ(w.txtDaysOld->text(), c.after) << c.typed;
  }
  // OK refuses a size out of range even when Enter skipped the field's check.
  ui::Script script;
  w.txtFileSize->setText("9999999");
  w.cmdOK->click();
  EXPECT_EQ(script.kinds(), QStringList{"MsgBox"});
  // 524288 bytes is the original 512 KB, so the refused OK left the stored size alone.
  EXPECT_EQ(registryValue("XP1", "Application", "MaxSize"), "524288");
}

// NT4 is added with its Remote Registry service stopped and no event log keys. InitForm therefore
// has to start the service before it can find that the log is missing, and the window must put the
// service back.
TEST_F(LogSettings, AMissingLogIsRefusedAndTheStartedServiceStopped) {
  const QJsonObject stopped{{"name", "RemoteRegistry"}, {"display", "Remote Registry"}, {"state", 1}, {"start", 3}};
  const QJsonObject nt4{{"name", "NT4"}, {"os", "4.0"}, {"services", QJsonArray{stopped}}};
  QString error;
  ASSERT_TRUE(platform::fixtures::addFixture(QJsonObject{{"computers", QJsonArray{nt4}}}, &error)) << error.toStdString();
  ui::Script script;
  {
    frmLogSettings w;
    EXPECT_FALSE(w.InitForm(&w, "NT4", 4));
    ASSERT_EQ(script.kinds(), QStringList{"MsgBox"});
    EXPECT_TRUE(script.shown()[0].text.startsWith("This event log does not exist on the computer."));
    // The service still runs after the refusal, because stopping it is tied to the end of the
    // window's life and not to the return of InitForm. The check after the block proves that the
    // destructor path does it.
    EXPECT_TRUE(modMain::IsRemoteRegistryRunning("NT4"));
  }
  EXPECT_FALSE(modMain::IsRemoteRegistryRunning("NT4"));
}

// Each PolicyEnum number holds four categories, one byte each, lowest byte first: category c sits
// in element c / 4, shifted by 8 * (c % 4). Success counts 1, failure 2, both 3, and neither is
// written as 4, not 0. Category 2 with failure thus gives 0x00020000, and category 0 with both
// adds 3 to the same element without disturbing it.
TEST(AuditPacking, CategoriesGoIntoTheirBytes) {
  using namespace auditpolicy;
  Packed p;
  setCategoryByte(p, 2, optionsOf(false, true));
  setCategoryByte(p, 8, optionsOf(true, false));
  setCategoryByte(p, 5, optionsOf(false, false));
  setCategoryByte(p, 0, optionsOf(true, true));
  EXPECT_EQ(p.PolicyEnum[0], 0x00020003);
  EXPECT_EQ(p.PolicyEnum[1], 0x00000400);
  EXPECT_EQ(p.PolicyEnum[2], 0x00000001);
  EXPECT_EQ(categoryByte(p, 2), 2);
  EXPECT_EQ(categoryByte(p, 8), 1);
  EXPECT_EQ(categoryByte(p, 5), 4);
}

// DC1 has nine categories, with auditing on and categories 0 and 6 set to both options. NT4 has
// only seven, with auditing off and success for category 0. The tests below change single boxes
// and expect the remaining categories to keep these values.
class AuditPolicy : public test::LogsTest {
protected:
  void SetUp() override {
    QJsonObject dc = test::computerWithLog("DC1", "5.0", "System", {});
    dc.insert("auditingEnabled", 1);
    dc.insert("auditPolicy", QJsonArray{3, 0, 0, 0, 0, 0, 3, 0, 0});
    QJsonObject nt = test::computerWithLog("NT4", "4.0", "System", {});
    nt.insert("auditingEnabled", 0);
    nt.insert("auditPolicy", QJsonArray{1, 0, 0, 0, 0, 0, 0});
    makeWorld({dc, nt});
  }
};

TEST_F(AuditPolicy, ReadsADomainsPolicy) {
  frmAuditPolicy w;
  // The third argument selects a domain policy: with true the titles name the domain, while the
  // NT4 test passes false and gets the server name.
  ASSERT_TRUE(w.InitForm("\\\\DC1", "CORP", true, &w));
  EXPECT_EQ(w.windowTitle(), "Event Audit Policy on CORP");
  EXPECT_EQ(w.fraAuditingEnabled->title(), "Auditing (Security Event Logging) on CORP is:");
  EXPECT_TRUE(w.optAuditingEnabled[0]->isChecked());
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(w.chkSuccess[k]->isChecked(), k == 0 || k == 6) << k;
    EXPECT_EQ(w.chkFailure[k]->isChecked(), k == 0 || k == 6) << k;
  }
  EXPECT_FALSE(w.fraAuditOptions[7]->isHidden());
}

TEST_F(AuditPolicy, WritesTheChosenPolicyAfterClearingIt) {
  frmAuditPolicy w;
  ASSERT_TRUE(w.InitForm("\\\\DC1", "CORP", true, &w));
  // Starting from DC1's policy, category 0 goes from 3 to 2, category 2 becomes 2 and category 8
  // becomes 1. Category 6 is not touched and must still be 3 after the write.
  w.chkSuccess[0]->setChecked(false);
  w.chkFailure[2]->setChecked(true);
  w.chkSuccess[8]->setChecked(true);
  w.optAuditingEnabled[1]->setChecked(true);
  // Cleared after InitForm so that the recorded calls are only those made by OK.
  platform::world::clearCalls();
  w.cmdOK->click();
  QStringList sets;
  for (const auto& c : platform::world::calls())
    if (c.call == QLatin1String("LsaSetInformationPolicy")) sets << c.server;
  EXPECT_EQ(sets.size(), 2) << "a clear, then the policy";
  auditpolicy::Packed now;
  ASSERT_TRUE(auditpolicy::GetAuditPolicy("\\\\DC1", now));
  // Turning auditing off must not lose the categories: they are stored and read back beside the
  // flag.
  EXPECT_FALSE(now.AuditingEnabled);
  EXPECT_EQ(auditpolicy::categoryByte(now, 0), 2);
  EXPECT_EQ(auditpolicy::categoryByte(now, 2), 2);
  EXPECT_EQ(auditpolicy::categoryByte(now, 6), 3);
  EXPECT_EQ(auditpolicy::categoryByte(now, 8), 1);
}

TEST_F(AuditPolicy, WhatTheWindowWroteIsReadBackByAnotherProcess) {
  frmAuditPolicy w;
  ASSERT_TRUE(w.InitForm("\\\\DC1", "CORP", true, &w));
  w.chkSuccess[0]->setChecked(false);
  w.chkFailure[2]->setChecked(true);
  w.chkSuccess[8]->setChecked(true);
  w.cmdOK->click();
  // The child process calls GetAuditPolicy on the control itself. The four "&i:0" arguments are
  // passed by reference and come back in the byref array.
  const QByteArray line = toolOutput(CORVANA_CALL, world_->path(),
                                     {QStringLiteral("LANBRIDGE.LanbridgeCtrl.1"), QStringLiteral("GetAuditPolicy"), QStringLiteral("s:\\\\DC1"),
                                      QStringLiteral("&i:0"), QStringLiteral("&i:0"), QStringLiteral("&i:0"), QStringLiteral("&i:0")});
  const QJsonObject answer = QJsonDocument::fromJson(line).object();
  ASSERT_TRUE(answer.value("result").toBool()) << line.toStdString();
  const QJsonArray byRef = answer.value("byref").toArray();
  auditpolicy::Packed read;
  // Element 0 of byref is the auditing flag, so the three packed numbers start at element 1.
  for (int i = 0; i < 3; ++i) read.PolicyEnum[i] = byRef.at(i + 1).toInt();
  EXPECT_NE(byRef.at(0).toInt(), 0) << line.toStdString();
  // Category 0 failure only, 2 failure, 6 both, 8 success.
  const std::pair<int, int> written[] = {{0, 2}, {2, 2}, {6, 3}, {8, 1}};
  for (const auto& [category, options] : written)
    EXPECT_EQ(auditpolicy::categoryByte(read, category), options) << category << ": " << line.toStdString();
}

// With seven categories, the boxes at index 7 and 8 are hidden and IsWin2K is false. The write
// must still work for this shorter policy, and auditing must change from off to on.
TEST_F(AuditPolicy, AnOlderComputerShowsAndWritesSevenCategories) {
  frmAuditPolicy w;
  ASSERT_TRUE(w.InitForm("\\\\NT4", "NT4", false, &w));
  EXPECT_EQ(w.windowTitle(), "Event Audit Policy on \\\\NT4");
  EXPECT_TRUE(w.fraAuditOptions[7]->isHidden());
  EXPECT_TRUE(w.fraAuditOptions[8]->isHidden());
  EXPECT_FALSE(w.IsWin2K());
  EXPECT_TRUE(w.optAuditingEnabled[1]->isChecked());
  EXPECT_TRUE(w.chkSuccess[0]->isChecked());
  w.chkFailure[3]->setChecked(true);
  w.optAuditingEnabled[0]->setChecked(true);
  w.cmdOK->click();
  auditpolicy::Packed now;
  ASSERT_TRUE(auditpolicy::GetAuditPolicy("\\\\NT4", now));
  EXPECT_TRUE(now.AuditingEnabled);
  EXPECT_EQ(auditpolicy::categoryByte(now, 3), 2);
}

TEST_F(AuditPolicy, AFailedWriteRestoresThePolicyAsRead) {
  QString error;
  // The fault makes LsaSetInformationPolicy fail on DC1 with code 5, access denied. Its count of 2
  // equals the number of writes that a successful OK makes: the clear and the policy.
  ASSERT_TRUE(platform::fixtures::addFixture(
      QJsonObject{{"faults", QJsonArray{QJsonObject{{"computer", "DC1"}, {"call", "LsaSetInformationPolicy"}, {"code", 5}, {"count", 2}}}}},
      &error))
      << error.toStdString();
  frmAuditPolicy w;
  ASSERT_TRUE(w.InitForm("\\\\DC1", "CORP", true, &w));
  w.chkSuccess[0]->setChecked(false);
  ui::Script script;
  w.cmdOK->click();
  ASSERT_EQ(script.kinds(), QStringList{"MsgBox"});
  EXPECT_EQ(script.shown()[0].text, "The audit policy could not be changed on \\\\DC1.");
  auditpolicy::Packed now;
  ASSERT_TRUE(auditpolicy::GetAuditPolicy("\\\\DC1", now));
  EXPECT_TRUE(now.AuditingEnabled);
  // Category 0 is still 3 although its success box was cleared, so the failed OK left the policy
  // that InitForm had read.
  EXPECT_EQ(auditpolicy::categoryByte(now, 0), 3);
}
