// The report front-end as a user drives it: opened from the main window's
// report command or preset by a window's report button, it sends the engine
// (here a stand-in that records the calls) the request and the objects.
#include "console/logs-reports-ui/frmreporter.h"

#include "console/app/reportpreset.h"
#include "console/main-window/tests/mainwindowtest.h"

#include "platform/runtime/clock.h"
#include "platform/ui/script.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

namespace ui = platform::ui;

namespace {

// Bare objects separated by commas, with no brackets around them and no comma after the last.
// Their order gives the rows of the list: amy 0, bob 1, cy 2.
const char kEntries[] = R"(
      { "dn": "CN=Amy Adams,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"], "sAMAccountName": "amy" },
      { "dn": "CN=Bob Brown,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"], "sAMAccountName": "bob" },
      { "dn": "CN=Cy Cole,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"], "sAMAccountName": "cy" }
)";

class ReportFrontEnd : public test::MainWindowTest {
protected:
  // The directory must be open before its users can be listed, and the engine module and the
  // window are registered before a test asks for a report. The closing assertion fixes the row
  // numbers that the tests select by.
  void SetUp() override {
    openCorpDirectory(test::corpDirectoryWorld(kEntries));
    test::registerModule(QStringLiteral(FAKE_REPORTER_MODULE));
    logsreports::registerReporterWindow();
    window().ListUserAccounts(QStringLiteral("CORP"));
    ASSERT_EQ(texts(), (QStringList{"amy", "bob", "cy"}));
  }
  void TearDown() override {
    // The engine reference outlives a single test. It is released so that the next test starts
    // without an engine and without the calls logged here.
    reportfrontend::engineReference().release();
    MainWindowTest::TearDown();
  }
  // What the engine was sent, in order.
  static QStringList sent() {
    // With no engine the list is empty, which looks the same as an engine that got no calls. A
    // test that needs the difference asks engineReference() itself.
    const platform::com::Object& engine = reportfrontend::engineReference();
    return engine ? engine.get(QStringLiteral("CallLog")).toStringList() : QStringList();
  }
  // Fixes the time that goes into the default file name: 7 December 2026, 09:05:03 becomes
  // 07Dec2026@090503.
  platform::runtime::FakeClock clock_{QDateTime(QDate(2026, 12, 7), QTime(9, 5, 3))};
};

TEST_F(ReportFrontEnd, TheReportCommandSendsTheSelectedUsers) {
  window().selectItem(0);
  window().selectItem(2);
  ui::Script script;
  QString defaultHtml;
  // The callback is stored now and runs while the window is open, which happens inside trigger()
  // below. What it finds is therefore kept in defaultHtml for the checks afterwards.
  script.dialog([&](QDialog& d) {
    auto& f = static_cast<frmReporter&>(d);
    EXPECT_EQ(f.windowTitle(), "Corvana Domain Object Reporter");
    defaultHtml = f.txtOutputFilename->text();
    EXPECT_TRUE(f.optWhatObjects[1]->isChecked());
    EXPECT_TRUE(f.optWhatObjects[0]->isEnabled());
    // Another format changes the extension of the proposed file name, so .htm becomes .txt. The
    // expected path is built the same way below, by cutting four characters and adding the new
    // ending.
    f.optExportFormat[1]->click();
    f.txtComments->setPlainText(QStringLiteral("first\nsecond"));
    f.chkCategories[3]->setChecked(false);
    f.chkOverwrite->setChecked(true);
    f.cmdOK->click();
  });
  script.answer(ui::vbYes);
  test::inside(window()).menuItem(QStringLiteral("mnuReportExport"))->trigger();
  EXPECT_TRUE(defaultHtml.endsWith("/corvana/Reports/Corvana Report 07Dec2026@090503.htm")) << defaultHtml.toStdString();
  const QString text = defaultHtml.chopped(4) + QStringLiteral(".txt");
  // The whole log is compared, so the order of the calls counts. ComputerData starts at 0 and is
  // sent again as each ticked box adds its bit: 1, then 1 + 128 = 129, then 129 + 256 = 385. Box 3
  // is unticked, so its 64 is left out and the sum ends at 2047 - 64 = 1983. The comment's line
  // break arrives as CR LF, and bob, who was not selected, is absent.
  EXPECT_EQ(sent(), (QStringList{"SortDirection=0", "OpMode=1", "DomainMode=4", "FunctionalityModeName=Windows 2003 Full Mode",
                                 "DomainDistinguishedName=DC=corp,DC=test", "DomainName=CORP", "MachineName=\\\\DC1", "ReportFormat=2",
                                 "PersistenceBehavior=1", "ReportOutputPath=" + text, "ReportComments=first\r\nsecond", "ComputerData=0",
                                 "ComputerData=1", "ComputerData=129", "ComputerData=385", "ComputerData=897", "ComputerData=929",
                                 "ComputerData=937", "ComputerData=953", "ComputerData=955", "ComputerData=959", "ComputerData=1983",
                                 "AddReportableObject(LDAP://DC1/CN=Amy Adams,DC=corp,DC=test,2)",
                                 "AddReportableObject(LDAP://DC1/CN=Cy Cole,DC=corp,DC=test,2)", "Report"}));
  // Entry 0 is the report window itself, so the question is entry 1.
  EXPECT_EQ(script.shown()[1].text, "Are you satisfied with your report selections?  Press 'Yes' to create the report, 'No' to cancel.");
}

TEST_F(ReportFrontEnd, APresetOpensOnTheSelectedObjectsWithOneSection) {
  ui::Script script;
  script.dialog([&](QDialog& d) {
    auto& f = static_cast<frmReporter&>(d);
    EXPECT_FALSE(f.optWhatObjects[0]->isEnabled());
    EXPECT_TRUE(f.optWhatObjects[1]->isChecked());
    // The preset value 16 is the bit of box 7, so that box alone is ticked.
    for (int box = 0; box < 11; ++box) EXPECT_EQ(f.chkCategories[size_t(box)]->isChecked(), box == 7) << box;
    f.cmdOK->click();
  });
  script.answer(ui::vbYes);
  modMain::OpenReporterPreset(QStringLiteral("LDAP://DC1/CN=Bob Brown,DC=corp,DC=test"), 16);   // the printers window's button
  const QStringList calls = sent();
  EXPECT_TRUE(calls.contains("ComputerData=16"));
  // Nothing is selected in the user list here. The one object comes from the path given to the
  // preset, although three users are listed.
  EXPECT_EQ(calls.filter("AddReportableObject"), QStringList{"AddReportableObject(LDAP://DC1/CN=Bob Brown,DC=corp,DC=test,2)"});
}

TEST_F(ReportFrontEnd, RefusalsKeepTheWindowOpen) {
  ui::Script script;
  // Set near the end of the callback, so a window that did not open leaves it at 0 and the test
  // fails instead of passing unseen.
  int clicks = 0;
  script.dialog([&](QDialog& d) {
    auto& f = static_cast<frmReporter&>(d);
    f.cmdOK->click();   // No to the question
    f.txtOutputFilename->clear();
    f.cmdOK->click();   // no file name
    // Choosing a format fills in a file name even when the field has been cleared.
    f.optExportFormat[2]->click();
    EXPECT_TRUE(f.txtOutputFilename->text().endsWith(".db"));
    EXPECT_FALSE(f.txtComments->isEnabled());
    clicks = 2;
    f.cmdClose->click();
  });
  // The answers are used in the order of the clicks. The question comes before the check of the
  // file name, so the second click needs a Yes before it reaches that message, which gives three
  // message boxes in all.
  script.answer(ui::vbNo).answer(ui::vbYes);
  test::inside(window()).menuItem(QStringLiteral("mnuReportExport"))->trigger();
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(script.kinds(), (QStringList{"exec", "MsgBox", "MsgBox", "MsgBox"}));
  EXPECT_EQ(script.shown()[3].text, "You must enter a filename that will receive the report data.");
  EXPECT_FALSE(reportfrontend::engineReference()) << "no engine made";
}

}  // namespace
