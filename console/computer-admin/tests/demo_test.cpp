// The demo network as an administrator meets it: a database server whose
// agent depends on the database service, a file server with sessions, open
// files and drivers, a workstation restarted while messages are sent to it,
// an unreachable and a refusing computer, and share names and limits at and
// beyond what a server takes. One world for the whole suite; each test works on
// computers of its own.
#include "admintest.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/frmdevices.h"
#include "console/computer-admin/frmmessenger.h"
#include "console/computer-admin/frmreboot.h"
#include "console/computer-admin/frmservices.h"
#include "console/computer-admin/frmsessionresources.h"
#include "console/computer-admin/frmshares.h"
#include "console/computer-admin/frmsharesedit.h"
#include "console/computer-admin/reportlist.h"

#include "platform/adsi/adsi.h"
#include "platform/system/shutdown.h"
#include "platform/ui/script.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// Returns the first row with exactly this text, or -1, which callers must rule out before
// selecting.
int rowOfText(const ReportList& list, const QString& text) {
  for (int r = 0; r < list.rowCount(); ++r)
    if (list.text(r) == text) return r;
  return -1;
}

// The console lives from the first test of the suite to the last, so what one test changes on a
// computer stays changed for those after it.
class DemoNetwork : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    console = new admintest::Console(test::sourceDir() + QStringLiteral("/worlds/demo.json"));
    // Replaces the default DC1, so that requests carry "\\CORPDC1" as the domain controller.
    console->controller = QStringLiteral("CORPDC1");
  }
  static void TearDownTestSuite() {
    delete console;
    console = nullptr;
  }
  // Reads the state through ADSI and not from the window, so the tests check the computer itself.
  // ADSI reports 1 for a stopped service and 4 for a running one.
  static qint32 serviceStatus(const char* computer, const char* service) {
    return platform::adsi::GetObject(QStringLiteral("WinNT://CORP/") + QLatin1String(computer) + QLatin1Char('/') +
                                     QLatin1String(service) + QStringLiteral(",service"))
        .get("Status")
        .toInt();
  }
  static admintest::Console* console;
};

admintest::Console* DemoNetwork::console = nullptr;

// The first click asks one question, and Yes stops only the agent. The second click finds no
// running dependent, so it stops the database without asking: the count of boxes stays at 1.
TEST_F(DemoNetwork, StoppingTheDatabaseOffersItsAgentAndStopsBoth) {
  frmServices window(console->request(2, QStringLiteral("SQL01")));
  ASSERT_TRUE(window.InitForm(&window));
  const int row = rowOfText(*window.lstServices, QStringLiteral("SQL Server (MSSQLSERVER)"));
  ASSERT_GE(row, 0);
  window.lstServices->selectRow(row);
  window.lstServices_ItemClick();
  ui::Script script;
  script.answer(ui::vbYes);
  window.cmdStop->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("SQL Server Agent (MSSQLSERVER)"))) << script.shown()[0].text.toStdString();
  EXPECT_EQ(serviceStatus("SQL01", "SQLSERVERAGENT"), 1);
  // The database itself stops when asked again, its dependents stopped.
  EXPECT_EQ(serviceStatus("SQL01", "MSSQLSERVER"), 4);
  window.cmdStop->click();
  EXPECT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(serviceStatus("SQL01", "MSSQLSERVER"), 1);
}

// Both lists come from the same window class; the flag to InitForm and the request code, 4 or 8,
// tell sessions from open files.
TEST_F(DemoNetwork, TheFileServersSessionsOpenFilesAndDrivers) {
  frmSessionResources sessions(console->request(4, QStringLiteral("FS01")));
  sessions.InitForm(&sessions, true);
  const int before = sessions.lvwSessions->rowCount();
  ASSERT_GT(before, 1);
  sessions.lvwSessions->selectRow(0);
  sessions.cmdEndSession->click();
  EXPECT_EQ(sessions.lvwSessions->rowCount(), before - 1);

  frmSessionResources files(console->request(8, QStringLiteral("FS01")));
  files.InitForm(&files, false);
  // Counted in a window opened after the session was ended, so files that went with that session
  // do not upset the comparison.
  const int open = files.lvwSessions->rowCount();
  ASSERT_GT(open, 0);
  files.lvwSessions->selectRow(0);
  files.cmdEndSession->click();
  EXPECT_EQ(files.lvwSessions->rowCount(), open - 1);

  frmDevices drivers(console->request(4096, QStringLiteral("FS01")));
  ASSERT_TRUE(drivers.InitForm(&drivers));
  // Selected by key, the service's short name, which serviceStatus also uses, and not by the text
  // shown.
  drivers.lstServices->selectRow(drivers.lstServices->rowOfKey(QStringLiteral("Serial")));
  drivers.lstServices_ItemClick();
  drivers.cmdStart->click();
  EXPECT_EQ(serviceStatus("FS01", "Serial"), 4);
  drivers.cmdStop->click();
  EXPECT_EQ(serviceStatus("FS01", "Serial"), 1);
}

// Time moves only through the fake clock, so the restart takes no real waiting.
TEST_F(DemoNetwork, ARestartedWorkstationMissesMessagesUntilItIsBack) {
  ComputerWindowRequest r = console->request(32, QStringLiteral("WS002"));
  frmReboot reboot(r);
  reboot.InitForm(&reboot);
  reboot.TimeToLiveText->setText(QStringLiteral("0"));
  reboot.RebootCheck->setChecked(true);
  {
    // The block ends this script before send() makes one of its own.
    ui::Script script;
    reboot.cmdShutdown->click();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("1 computers selected for shutdown:  1 were shutdown, 0 could not be shutdown."));
  }
  // The clock counts in milliseconds: one second passes here, and later the full restart time,
  // after which the same message gets through.
  console->clock.advance(1000);
  // Each call opens a new messenger window and returns the text of the first box shown, or an
  // empty string if there was none.
  const auto send = [&] {
    frmMessenger messenger(console->request(256, QStringLiteral("WS002")));
    messenger.InitForm(&messenger);
    messenger.txtMessage->setPlainText(QStringLiteral("Are you back?"));
    ui::Script script;
    messenger.cmdSend->click();
    return script.shown().empty() ? QString() : script.shown()[0].text;
  };
  EXPECT_EQ(send(), QStringLiteral("1 computers selected to receive message:  0 received the message, 1 could not receive the message."));
  console->clock.advance(qint64(platform::system::kRestartSeconds) * 1000);
  EXPECT_EQ(send(), QStringLiteral("1 computers selected to receive message:  1 received the message, 0 could not receive the message."));
}

TEST_F(DemoNetwork, UnreachableAndRefusingComputersAreNotShown) {
  for (const char* computer : {"WS006", "WEB01"}) {
    ui::Script script;
    frmServices services(console->request(2, QString::fromLatin1(computer)));
    EXPECT_FALSE(services.InitForm(&services)) << computer;
    frmDevices drivers(console->request(4096, QString::fromLatin1(computer)));
    EXPECT_FALSE(drivers.InitForm(&drivers)) << computer;
    // One box from each of the two windows. The share window is opened after this count, so only
    // its empty list is checked.
    EXPECT_EQ(script.shown().size(), 2u) << computer;
    frmShares shares(console->request(1, QString::fromLatin1(computer)));
    shares.InitForm(&shares);
    EXPECT_EQ(shares.lvwShares->rowCount(), 0) << computer;
  }
}

// Checks the limits from both sides: the longest name goes through, and four submissions are
// refused, each with one box.
TEST_F(DemoNetwork, ShareNamesAndLimitsAtAndBeyondWhatTheServerTakes) {
  frmShares shares(console->request(1, QStringLiteral("FS01")));
  shares.InitForm(&shares);
  const int listed = shares.lvwShares->rowCount();
  // Gives the first listed account rights to the new share, because Submit stops at once while the
  // rights list is empty.
  const auto editor = [&] {
    shares.cmdAddShare->click();
    auto* e = qobject_cast<frmSharesEdit*>(shares.lastEditor.data());
    e->lvwDomainGroupsUsers->selectRow(0);
    e->cmdAdd->click();
    return e;
  };
  // The name box takes a name as long as a server takes, no longer.
  frmSharesEdit* longest = editor();
  // 81 characters go in and the box keeps 80.
  longest->txtShareName->setText(QString(81, QLatin1Char('s')));
  longest->txtSharePath->setText(QStringLiteral("D:\\Public"));
  EXPECT_EQ(longest->txtShareName->text().size(), 80);
  {
    ui::Script script;
    longest->cmdSubmit->click();
    EXPECT_TRUE(script.shown().empty());
  }
  QString path;
  // Submit creates the share under the upper-case name, hence the capital S in the lookup.
  EXPECT_TRUE(adminnetx::GetSharePath(QStringLiteral("FS01"), QString(80, QLatin1Char('S')), path));
  struct Case {
    QString name, path, limit;
    const char* message;
  } cases[] = {
      {QStringLiteral("a/b"), QStringLiteral("D:\\Public"), QString(),
       "You have either entered an invalid share name, or a share name that already exists.\nPlease try again."},
      {QStringLiteral("Projects"), QStringLiteral("D:\\Public"), QString(),
       "You have either entered an invalid share name, or a share name that already exists.\nPlease try again."},
      {QStringLiteral("Elsewhere"), QStringLiteral("\\\\OTHER\\C$"), QString(), "You have entered an invalid share path.  Please try again."},
      {QStringLiteral("Elsewhere"), QStringLiteral("D:\\Public"), QStringLiteral("2000000000"),
       "The user limit must be a number from 0 to 16777216.  Please fix this field before updating the share information."},
  };
  // The first three cases fail while the share is being created and the last at the limit check,
  // before anything is written. "Projects" must survive its case, since that share was there
  // before.
  for (const Case& c : cases) {
    frmSharesEdit* e = editor();
    e->txtShareName->setText(c.name);
    e->txtSharePath->setText(c.path);
    if (!c.limit.isEmpty()) {
      // The range is checked only with this option chosen, so it has to be clicked for the limit
      // to be refused.
      e->optUserLimit[0]->click();
      e->txtUserLimit->setText(c.limit);
    }
    ui::Script script;
    e->cmdSubmit->click();
    ASSERT_EQ(script.shown().size(), 1u) << c.name.toStdString();
    EXPECT_EQ(script.shown()[0].text, QString::fromLatin1(c.message)) << c.name.toStdString();
    // A refused Submit leaves the editor open, so the test closes it.
    e->close();
  }
  shares.InitFileShareList();
  // Just the share with the 80-character name has been added; the refused submissions left nothing
  // behind and took nothing away.
  EXPECT_EQ(shares.lvwShares->rowCount(), listed + 1);
}

}  // namespace
