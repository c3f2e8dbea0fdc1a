// The services window on a small world: the listed states and buttons, the
// 1051 dependents offer, the 1061 retries counted on the fake clock, starts
// with arguments and their failures, and the configuration panel.
#include "admintest.h"

#include "console/computer-admin/frmservices.h"
#include "console/computer-admin/reportlist.h"

#include "platform/adsi/adsi.h"
#include "platform/ui/script.h"
#include "platform/world/faults_p.h"
#include "platform/world/internal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// Every test calls open() itself, because the fixture file and the computer differ between tests
// and some tests need a new world for each case. The window is built from a request made by the
// console, so it must be destroyed before it.
class ServicesWindow : public ::testing::Test {
protected:
  // Drops the old window and console before it builds new ones, so a test can call it again in a
  // loop. It only constructs the window: the caller must still run InitForm before the list holds
  // anything.
  void open(const char* fixture = "services.json", const char* computer = "SRV") {
    window.reset();
    console.reset();   // one world at a time
    console = std::make_unique<admintest::Console>(fixture);
    window = std::make_unique<frmServices>(console->request(2, QString::fromLatin1(computer)));
  }
  void TearDown() override {
    window.reset();
    console.reset();
  }
  // Selects the row and then runs the click handler by hand, so that the panel and the buttons
  // follow the selection. A failed ASSERT leaves only this helper, and the test goes on with the
  // old selection.
  void select(const QString& display) {
    const int row = rowOf(display);
    ASSERT_GE(row, 0) << display.toStdString();
    window->lstServices->selectRow(row);
    window->lstServices_ItemClick();
  }
  // Compares the whole display name and gives the first matching row, or -1 when the service has
  // no row. Callers must check for -1 before they use it as a row.
  int rowOf(const QString& display) const {
    for (int r = 0; r < window->lstServices->rowCount(); ++r)
      if (window->lstServices->text(r) == display) return r;
    return -1;
  }
  // Asks the directory and not the window, so a test sees what really happened to the service. It
  // takes the internal name, such as "Browser" for "Computer Browser", and the path is fixed to
  // SRV. In the results 1 is stopped, 4 running, 5 continue pending and 7 paused.
  static qint32 status(const char* service) {
    return platform::adsi::GetObject(QStringLiteral("WinNT://CORP/SRV/") + QLatin1String(service) + QStringLiteral(",service"))
        .get("Status")
        .toInt();
  }
  QString selectedText() const { return window->lstServices->text(window->lstServices->selectedRow()); }

  std::unique_ptr<admintest::Console> console;
  std::unique_ptr<frmServices> window;
};

TEST_F(ServicesWindow, ListsTheListedStatesAndSetsTheButtonsOfTheSelection) {
  open();
  ui::Script script;
  ASSERT_TRUE(window->InitForm(window.get()));
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Services On \\\\SRV"));
  QStringList rows;
  for (int r = 0; r < window->lstServices->rowCount(); ++r) rows << window->lstServices->text(r);
  // The continue-pending service has no row, but its name is known.
  // In the order the container delivers them: by internal name.
  EXPECT_EQ(rows, (QStringList{"Backup Agent", "Computer Browser", "Workstation", "Messenger", "Quiet Service", "Print Spooler"}));
  EXPECT_EQ(window->internalNameOf(QStringLiteral("Settling Service")), QStringLiteral("Settling"));
  // isVisibleTo asks whether the label would show if the window did, so the check works without
  // the window being shown.
  EXPECT_FALSE(window->lblStatus->isVisibleTo(window.get()));
  EXPECT_EQ(selectedText(), QStringLiteral("Backup Agent"));

  // One button serves both pausing and continuing, so its caption is part of the expected state. A
  // paused service has Start disabled and Pause enabled under the caption "&Continue"; the running
  // Workstation accepts only a stop and keeps "&Pause" on a disabled button.
  struct Case {
    const char* display;
    bool start, pause, stop;
    const char* pauseCaption;
  } cases[] = {
      {"Workstation", false, false, true, "&Pause"},      // accepts stop only
      {"Backup Agent", true, false, false, "&Pause"},     // stopped
      {"Print Spooler", false, true, true, "&Continue"},  // paused
      {"Quiet Service", false, false, false, "&Pause"},   // accepts nothing, disabled start type
  };
  for (const Case& c : cases) {
    select(QString::fromLatin1(c.display));
    EXPECT_EQ(window->cmdStart->isEnabled(), c.start) << c.display;
    EXPECT_EQ(window->cmdPause->isEnabled(), c.pause) << c.display;
    EXPECT_EQ(window->cmdStop->isEnabled(), c.stop) << c.display;
    EXPECT_EQ(window->cmdPause->text(), QString::fromLatin1(c.pauseCaption)) << c.display;
  }
  // These two checks rest on the last case of the loop, which leaves Quiet Service selected. A
  // case added after it would change what they see. Index 2 is the Disabled start type.
  EXPECT_TRUE(window->optStartup[2]->isChecked());
  EXPECT_EQ(window->txtInternalName->text(), QStringLiteral("Quiet"));
}

TEST_F(ServicesWindow, AnUnreachableOrRefusingComputerIsNotShown) {
  for (const char* computer : {"GONE", "LOCKED"}) {
    open("services.json", computer);
    // A new script for each computer keeps the count at one message per failed InitForm; one
    // shared script would hold two after the second computer.
    ui::Script script;
    EXPECT_FALSE(window->InitForm(window.get())) << computer;
    ASSERT_EQ(script.shown().size(), 1u) << computer;
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Corvana was unable to obtain service information for computer ") +
                                          QLatin1String(computer) +
                                          QStringLiteral(".\nThe computer may no longer be on the network, or you may not "
                                                         "have appropriate access rights."));
    EXPECT_EQ(script.shown()[0].icon, ui::vbExclamation);
  }
}

TEST_F(ServicesWindow, StopOffersTheRunningDependentsAndStopsThemInOrder) {
  open();
  ASSERT_TRUE(window->InitForm(window.get()));
  select(QStringLiteral("Workstation"));
  {
    ui::Script script;
    // The answer is queued before the click, because the question comes up while click() is still
    // running. With No nothing may be stopped, so Browser has to stay at 4.
    script.answer(ui::vbNo);
    window->cmdStop->click();
    ASSERT_EQ(script.shown().size(), 1u);
    const QString text = script.shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The Workstation could not be stopped because these other services are dependent upon it:")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(".\n\nWould you like to stop these services now?"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Computer Browser"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Settling Service"))) << text.toStdString();
    EXPECT_EQ(status("Browser"), 4);
  }
  {
    ui::Script script;
    script.answer(ui::vbYes);
    window->cmdStop->click();
    // Both of these dependents were running and end at 1. They add nothing to the sleep count
    // below, which belongs to the settling service alone.
    EXPECT_EQ(status("Browser"), 1);
    EXPECT_EQ(status("Messenger"), 1);
    // The continue-pending dependent is retried 120 times, then left.
    EXPECT_EQ(status("Settling"), 5);
    // The count can be compared with 120 directly, without a value taken before, because open()
    // made a new console and nothing earlier in this test waits.
    EXPECT_EQ(console->clock.sleeps(), 120);
    // One dependent is still at 5 after the retries, so the service the user wanted to stop is
    // still running. The refresh keeps it selected, so the user does not lose the place in the
    // list.
    EXPECT_EQ(status("LanmanWorkstation"), 4);
    EXPECT_EQ(selectedText(), QStringLiteral("Workstation"));
  }
}

TEST_F(ServicesWindow, ControlsRefusedWith1061AreRetriedEvery250ms) {
  // Each refused try costs one wait until the limit is reached. Three refusals give 3 waits and
  // the fourth try succeeds, while 130 refusals end after 120 waits with the service still at 4. A
  // start gives up sooner: of 12 refusals only 10 are waited out, and the service stays at 1.
  struct Case {
    const char* service;
    const char* command;   // "stop", "pause", "start"
    int refusals;
    int sleeps;            // waits counted on the fake clock
    qint32 statusAfter;
  } cases[] = {
      {"Messenger", "stop", 3, 3, 1},
      {"Messenger", "stop", 130, 120, 4},   // the tries are used up: refreshed, no message
      {"Spooler", "pause", 3, 3, 4},        // paused: the button continues it
      {"Backup", "start", 12, 10, 1},       // ten repeats, then no message
  };
  for (const Case& c : cases) {
    // Each case needs the states of the fixture again. The first case stops Messenger, and without
    // a new world the second would have no running service to stop.
    open();
    ASSERT_TRUE(window->InitForm(window.get()));
    // The cases hold internal names because status() needs them, but rows are found by display
    // name. Messenger is the same in both, so only the other two are translated.
    const QString display = QString(c.service) == QLatin1String("Backup")    ? QStringLiteral("Backup Agent")
                            : QString(c.service) == QLatin1String("Spooler") ? QStringLiteral("Print Spooler")
                                                                             : QString::fromLatin1(c.service);
    select(display);
    // Starting goes through a different system call from stopping and pausing, and the fault has
    // to be placed on the call that the button will make.
    const char* call = QString(c.command) == QLatin1String("start") ? "StartService" : "ControlService";
    platform::world::injectFault(call, QStringLiteral("SRV"), 1061, c.refusals);
    // The waits are taken as a difference, so any made while the window was opened or the row
    // selected are not counted as retries.
    const int before = console->clock.sleeps();
    ui::Script script;
    if (QString(c.command) == QLatin1String("stop")) window->cmdStop->click();
    else if (QString(c.command) == QLatin1String("pause")) window->cmdPause->click();
    else window->cmdStart->click();
    EXPECT_EQ(console->clock.sleeps() - before, c.sleeps) << c.service << " " << c.command << " " << c.refusals;
    EXPECT_EQ(status(c.service), c.statusAfter) << c.service << " " << c.command << " " << c.refusals;
    // The cases with 130 and 12 refusals give up before the fault is used up. What is left of it
    // must not reach the next case.
    platform::world::clearFaults();
  }
}


TEST_F(ServicesWindow, StartsWithArgumentsOnSingleBlanksAndReportsLogonFailures) {
  open();
  ASSERT_TRUE(window->InitForm(window.get()));
  select(QStringLiteral("Backup Agent"));
  // The arguments are set apart by runs of three and two blanks. The start has to accept them
  // without a message and bring the service to running.
  window->txtStartupParameters->setText(QStringLiteral("-full   -verify  now"));
  {
    ui::Script script;
    window->cmdStart->click();
    EXPECT_TRUE(script.shown().empty());
  }
  EXPECT_EQ(window->txtStartupParameters->text(), QString());   // the refresh selected the row again
  EXPECT_EQ(status("Backup"), 4);
  EXPECT_EQ(selectedText(), QStringLiteral("Backup Agent"));

  // The service has to be stopped again first, since click() does nothing on a disabled button and
  // Start is enabled only for a stopped service. The fault comes after that and covers a single
  // start, so 1069, the logon failure, hits just the next click.
  window->cmdStop->click();
  platform::world::injectFault("StartService", QStringLiteral("SRV"), 1069, 1);
  ui::Script script;
  window->cmdStart->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("A logon error occured when starting the Backup Agent service.\n")));
  EXPECT_EQ(status("Backup"), 1);
}

TEST_F(ServicesWindow, TheConfigurationPanelWritesStartTypesAndTheLogOnAccount) {
  open();
  // Set before InitForm, so the form already finds the option on when it loads.
  console->context->settings.ViewServiceAccounts = true;
  ASSERT_TRUE(window->InitForm(window.get()));
  window->cmdAdvanced->click();
  EXPECT_TRUE(window->advancedOpen());
  EXPECT_EQ(window->cmdAdvanced->text(), QStringLiteral("&Basic"));
  QStringList offered;
  // The box is editable, so the offered accounts are read from its items and not from its current
  // text, which follows the selected service.
  for (int i = 0; i < window->txtAccountName->count(); ++i) offered << window->txtAccountName->itemText(i);
  EXPECT_EQ(offered.first(), QStringLiteral("SYSTEM"));
  EXPECT_TRUE(offered.contains(QStringLiteral("CORP\\svcuser"))) << offered.join(',').toStdString();

  // A shared-process service shows its account, but neither box can be edited.
  select(QStringLiteral("Workstation"));
  EXPECT_EQ(window->txtAccountName->currentText(), QStringLiteral("SYSTEM"));
  EXPECT_FALSE(window->txtAccountName->isEnabled());
  // A local account written ".\name" shows with the computer's name.
  select(QStringLiteral("Backup Agent"));
  EXPECT_EQ(window->txtAccountName->currentText(), QStringLiteral("SRV\\svclocal"));
  EXPECT_TRUE(window->txtAccountPassword->isEnabled());
  EXPECT_FALSE(window->cmdSet->isEnabled());

  window->optStartup[2]->click();   // "&Disabled"
  // The click on a start type writes at once, without the Set button. The option index is not the
  // stored value: index 2 stores 4 for disabled and index 1 stores 2 for automatic. Start follows
  // the new type straight away, although the service stays stopped all along.
  EXPECT_EQ(platform::adsi::GetObject(QStringLiteral("WinNT://CORP/SRV/Backup,service")).get("StartType").toInt(), 4);
  EXPECT_FALSE(window->cmdStart->isEnabled());
  window->optStartup[1]->click();   // "&Automatic"
  EXPECT_EQ(platform::adsi::GetObject(QStringLiteral("WinNT://CORP/SRV/Backup,service")).get("StartType").toInt(), 2);
  EXPECT_TRUE(window->cmdStart->isEnabled());

  // Changing the account empties the password box; "system" in lower case needs one.
  window->txtAccountName->setEditText(QStringLiteral("system"));
  EXPECT_TRUE(window->txtAccountPassword->text().isEmpty());
  EXPECT_TRUE(window->cmdSet->isEnabled());
  {
    ui::Script script;
    // The built-in account is offered as "SYSTEM" and the typed "system" does not count as it, so
    // it is treated like any user name and an empty password is refused.
    window->cmdSet->click();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("You must type in a password for user system."));
  }
  window->txtAccountName->setEditText(QStringLiteral("CORP\\svcuser"));
  window->txtAccountPassword->setText(QStringLiteral("S3cret!pw"));
  // The change handler is run by hand after setText, so the window takes the text as a password
  // typed by the user before Set is clicked.
  window->txtAccountPassword_Change();
  ui::Script script;
  window->cmdSet->click();
  EXPECT_TRUE(script.shown().empty());
  // Read back from the directory, because the box would show the typed name even if nothing had
  // been written.
  EXPECT_EQ(platform::adsi::GetObject(QStringLiteral("WinNT://CORP/SRV/Backup,service")).get("ServiceAccountName").toString(),
            QStringLiteral("CORP\\svcuser"));
  // The password is not kept by the window after the write.
  EXPECT_EQ(window->txtAccountPassword->text(), frmServices::kPasswordPlaceholder);
  EXPECT_FALSE(window->cmdSet->isEnabled());
  // The right to log on as a service is granted on the domain controller.
  QVariantList args{QStringLiteral("\\\\DC1"), QStringLiteral("CORP\\svcuser"), QString(), qint32(1)};
  QStringList rights;
  // The last argument is 1 for the first call and 0 for the following ones, and each call puts one
  // name into args[2]. The name is stored before the result is tested, so the one that arrives
  // together with false is kept too.
  for (;;) {
    const bool more = console->context->host.NetX.call("EnumAccountRights", args).toBool();
    rights << args[2].toString();
    if (!more) break;
    args[3] = qint32(0);
  }
  EXPECT_TRUE(rights.contains(QStringLiteral("SeServiceLogonRight"))) << rights.join(',').toStdString();
}

TEST_F(ServicesWindow, PropertiesOpenTheExecutableThroughTheAdministrativeShares) {
  open();
  ASSERT_TRUE(window->InitForm(window.get()));
  select(QStringLiteral("Backup Agent"));   // "C:\Program Files\Backup\agent.exe" -service
  window->cmdViewFileProps->click();
  select(QStringLiteral("Print Spooler"));   // a bare name, found under ADMIN$\system32
  window->cmdViewFileProps->click();
  ASSERT_EQ(console->opened().size(), 2);
  EXPECT_TRUE(console->opened()[0].toString().endsWith(QStringLiteral("C$/Program Files/Backup/agent.exe")))
      << console->opened()[0].toString().toStdString();
  EXPECT_TRUE(console->opened()[1].toString().endsWith(QStringLiteral("ADMIN$/system32/spoolsv.exe")))
      << console->opened()[1].toString().toStdString();
  select(QStringLiteral("Workstation"));
  // The first ".." leads from WINDOWS to the root of the drive and the second would climb above
  // it. Such a path has no place under a drive share, so the window shows a message and opens
  // nothing.
  window->txtPath->setText(QStringLiteral("C:\\WINDOWS\\..\\..\\boot.ini"));
  ui::Script script;
  window->cmdViewFileProps->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text,
            QStringLiteral("Corvana could not determine the proper path to the executable file to view its properties."));
  // Still the two addresses from before, so the refused path was not opened in addition to the
  // message.
  EXPECT_EQ(console->opened().size(), 2);
}

}  // namespace
