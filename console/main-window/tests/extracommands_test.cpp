// Add-on utilities, tools, the upgrade check and its 60-day reminder (on a
// fake clock): what is started or opened, and the messages when it cannot be.
#include "console/main-window/tests/mainwindowtest.h"

#include "common/didovov.h"
#include "console/app/addonmenus.h"
#include "console/core/datetime.h"
#include "console/main-window/objectwindows.h"
#include "platform/runtime/clock.h"
#include "platform/shell/shell.h"
#include "platform/ui/script.h"

#include <QAction>
#include <QDialog>
#include <QRegularExpression>
#include <QTimer>

namespace ui = platform::ui;

namespace {

const char* const kWorld = test::kOneNt4DomainWorld;

const QString kProduct = QStringLiteral("Software\\BrightmoorSoft\\Corvana");

// Records the addresses the shell is asked to open and gives access to the stored upgrade stamp.
// Tests that need another outcome from the shell replace the opener themselves.
class ExtraCommands : public test::MainWindowTest {
protected:
  void SetUp() override {
    open(kWorld);
    // Loads the window here, so its timer and menu items exist before a test reaches for them.
    window();
    // The key under which lastCheck stores and reads the stamp.
    Didovov::CreateNewKey(kProduct, Didovov::HKEY_LOCAL_MACHINE);
    platform::shell::setOpener([this](const QUrl& url) {
      opened_ << url.toString();
      return true;
    });
  }
  void TearDown() override {
    platform::shell::setOpener({});
    test::MainWindowTest::TearDown();
  }
  // The two overloads write and read the same string value, so a test can plant a stamp and later
  // see whether the reminder replaced it.
  void lastCheck(const QString& stamp) { Didovov::SetKeyValue(kProduct, "LastUpgradeCheck", stamp, Didovov::REG_SZ); }
  QString lastCheck() { return Didovov::DeNullString(Didovov::GetKeyValue(kProduct, "LastUpgradeCheck")); }
  QStringList opened_;
};

}  // namespace

TEST_F(ExtraCommands, TheReminderAsksOnceWhenTheLastCheckIsOver60DaysOld) {
  const QDateTime now(QDate(2026, 3, 10), QTime(12, 0, 0));
  // Fixes the present at noon on 10 March 2026, so the limit can be tested exactly: 61 days back
  // is 8 January, 60 is 9 January and 59 is 10 January.
  platform::runtime::FakeClock clock(now);
  EXPECT_TRUE(test::inside(window()).tmrUpgradeCheck->isActive());
  EXPECT_EQ(test::inside(window()).tmrUpgradeCheck->interval(), 15000);

  struct Case {
    QString stamp;
    bool asks;
  };
  // Only the first and last cases ask. Text that cannot be read as a stamp counts as overdue,
  // while an empty value does not.
  const Case cases[] = {{modMain::DateToStamp(now.addDays(-61)), true},
                        {modMain::DateToStamp(now.addDays(-59)), false},
                        {modMain::DateToStamp(now.addDays(-60)), false},  // exactly 60 days is not over
                        {QString(), false},                               // never checked: no reminder
                        {"not a stamp", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp.toStdString());
    lastCheck(c.stamp);
    ui::Script script;
    // No keeps the upgrade page closed, which the check on opened_ after the loop confirms for all
    // cases.
    script.answer(ui::vbNo);
    // The handler stops the timer, so it is started again for each case. Otherwise the check that
    // it is inactive would hold from the second case on without proving anything.
    test::inside(window()).tmrUpgradeCheck->start();
    // Called directly instead of waiting out the 15 second interval.
    window().tmrUpgradeCheck_Timer();
    EXPECT_FALSE(test::inside(window()).tmrUpgradeCheck->isActive());  // once per run
    if (c.asks) {
      ASSERT_EQ(script.shown().size(), 1u);
      EXPECT_EQ(script.shown()[0].text,
                "It has been over 60 days since you last checked available upgrades for Corvana.  Would you like to check for "
                "upgrades now?");
      EXPECT_EQ(script.shown()[0].buttons, ui::vbYesNo);
      EXPECT_EQ(script.shown()[0].icon, 0);
      EXPECT_EQ(lastCheck(), modMain::DateToStamp(now));  // written whatever the answer
    } else {
      EXPECT_TRUE(script.shown().empty());
      // When nothing is asked the stamp stays as it was, the empty one included.
      EXPECT_EQ(lastCheck(), c.stamp);
    }
  }
  EXPECT_TRUE(opened_.isEmpty());

  // Yes opens the upgrade page with the program's version.
  lastCheck(modMain::DateToStamp(now.addDays(-90)));
  // Moves the clock on by 1000 ms, so the new stamp must come from the time of this call: one
  // second after now.
  clock.advance(1000);
  ui::Script script;
  script.answer(ui::vbYes);
  window().tmrUpgradeCheck_Timer();
  ASSERT_EQ(opened_.size(), 1);
  // The configured address is escaped because its dots and other signs would act as pattern
  // characters. The version must be three numbers joined by dots, such as 1.2.3.
  EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(context().settings.UpgradeHyperlink) +
                                 "\\?Product=CV&Version=\\d+\\.\\d+\\.\\d+$")
                  .match(opened_[0])
                  .hasMatch())
      << opened_[0].toStdString();
  EXPECT_EQ(lastCheck(), modMain::DateToStamp(now.addSecs(1)));
}

TEST_F(ExtraCommands, AddOnsThatCannotStartAreReported) {
  // One script spans all three clicks, so its entries add up: the manager's dialog is 0, the
  // missing program 1 and the empty row 2.
  ui::Script script;
  // No add-on registered: the first item offers the manager instead.
  objectwindows::setOpener(ObjectWindow::AddOnManager, [](ObjectWindowRequest&) {
    QDialog manager;
    ui::exec(manager);
    return true;
  });
  test::inside(window()).menuItem("mnuAddOn(1)")->setText("&Add a New Utility");
  window().mnuAddOn_Click(1);
  objectwindows::resetOpeners();
  EXPECT_EQ(script.kinds(), QStringList{"exec"});

  // The path does not exist, so the start fails. The message shows the command line as stored,
  // with %1 and %2 not filled in.
  context().menus.AddOnUtilityTable[1] = {"Missing", "/nonexistent/tool \\\\%1 /d %2", {}};
  test::inside(window()).menuItem("mnuAddOn(1)")->setText("Missing (Ctrl+F1)");
  window().mnuAddOn_Click(1);
  window().mnuAddOn_Click(5);  // an empty row
  ASSERT_EQ(script.shown().size(), 3u);
  EXPECT_EQ(script.shown()[1].text,
            "An error occurred when attempting to launch the following application:\r\n/nonexistent/tool \\\\%1 /d %2\r\n"
            "You may wish to check the path syntax in the Add-On Manager.");
  // An empty row has no command line to show, so two line breaks follow each other where it would
  // stand.
  EXPECT_TRUE(script.shown()[2].text.startsWith("An error occurred when attempting to launch the following application:\r\n\r\n"));
}

TEST_F(ExtraCommands, WindowsToolsWithoutACounterpartSaySo) {
  // Fills the tool slots; the click on slot 0 below depends on it.
  modMain::BuildToolsMenu();
  ui::Script script;
  window().mnuTool_Click(0);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text,
            "The tool Computer Management MMC is a Windows console that has no counterpart on this system.");
  window().mnuTool_Click(99);  // no such slot
  // The count is still 1: an index without a slot is ignored and shows no message.
  EXPECT_EQ(script.shown().size(), 1u);
}

TEST_F(ExtraCommands, HelpPagesOpenInTheBrowser) {
  window().mnuHelpBrightmoorProducts_Click();
  window().mnuHelpVisitBrightmoor_Click();
  EXPECT_EQ(opened_, (QStringList{context().settings.CatalogHyperlink, "https://www.brightmoorsoft.example/"}));
  ui::Script script;
  // An opener that returns false plays a system without a browser. It takes the place of the
  // fixture's recorder, and TearDown removes it like the other.
  platform::shell::setOpener([](const QUrl&) { return false; });
  window().mnuHelpVisitBrightmoor_Click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text,
            "No default browser was found to connect to https://www.brightmoorsoft.example/\r\nIf you do have a browser installed, "
            "start it and go to www.brightmoorsoft.example/");
}
