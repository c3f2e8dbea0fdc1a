// The user dialog's modes: one computer's local accounts, and a console on
// Windows Vista or later, where dial-in settings are left alone.
#include "console/accounts/tests/userdialogtest.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/logonhoursgrid.h"
#include "console/accounts/userwindows.h"

#include "console/directory/domainlookup.h"
#include "console/main-window/objectwindows.h"
#include "console/core/contextids.h"
#include "console/core/helpwindow.h"

#include "console/main-window/tests/mainwindowpeer.h"
#include "platform/ui/script.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ui = platform::ui;

namespace {

// Sets up the single-computer view by hand instead of through chooseDomain: the domain combo holds
// just SRV1, the context is switched to SingleComputerMode, and ListServerUsers fills the list
// with that server's accounts. Paths then have three parts, LEGACY from SingleComputerDomain, SRV1
// from the server, and the account name.
class SingleComputerDialog : public accountstest::UserDialogTest {
protected:
  void SetUp() override {
    open("users-nt.json");
    test::inside(main()).lstDomains->clear();
    test::inside(main()).lstDomains->addItem(QStringLiteral("SRV1"));
    test::inside(main()).lstDomains->setCurrentIndex(0);
    // A reference, so the assignments land in the context shared with the main window. They come
    // before ListServerUsers so that the listing already runs in single-computer mode.
    DomainContext& d = context().domain;
    d.SingleComputerMode = true;
    d.SingleComputerDomain = QStringLiteral("LEGACY");
    d.ConsoleDomainType = DomainType::NT4;
    test::inside(main()).ViewType = 1;
    main().ListServerUsers(QStringLiteral("\\\\SRV1"));
  }
};

TEST_F(SingleComputerDialog, TheComputersAccountsWithoutWorkstationsHoursOrPrimaryGroup) {
  select(QStringLiteral("svcadmin"));
  auto d = dialog(false);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->WinNTBase, QStringLiteral("LEGACY/SRV1"));
  EXPECT_EQ(d->PDCName, QStringLiteral("\\\\SRV1"));
  EXPECT_EQ(d->fraDomainGroups->title(), QStringLiteral("Available Groups on LEGACY/SRV1"));
  EXPECT_TRUE(d->fraWkstnLogon->isHidden());
  EXPECT_FALSE(d->cmdAddWkstn->isEnabled());
  EXPECT_TRUE(d->fraLogonHours->isHidden());
  // findChild gives null only when no such child exists, so this shows the grid's cells were not
  // built. The hidden frame alone would not prove that.
  EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("imgHours(1)")));
  EXPECT_TRUE(d->lblPrimaryGroup->isHidden());
  EXPECT_EQ(d->txtFullName->text(), QStringLiteral("Service admin"));
  ASSERT_EQ(d->lstMember->topLevelItemCount(), 1);
  EXPECT_EQ(d->lstMember->topLevelItem(0)->text(0), QStringLiteral("Operators"));

  // No primary group to check; the description is written to the computer's account.
  d->txtDescription->setText(QStringLiteral("Runs the backups"));
  // The script has to exist before the click, since it records what the click shows. An empty
  // record means OK raised no message.
  ui::Script script;
  d->cmdOK->click();
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // The account is selected again and opened in a second dialog, so the text comes from the
  // account and not from the first dialog's box.
  select(QStringLiteral("svcadmin"));
  EXPECT_EQ(dialog(false)->txtDescription->text(), QStringLiteral("Runs the backups"));
}

// F1 in the user dialog opens its page in the console's help window.
TEST_F(SingleComputerDialog, F1OpensTheUserPage) {
  select(QStringLiteral("svcadmin"));
  auto d = dialog(false);
  ASSERT_TRUE(d);
  d->show();
  d->txtDescription->setFocus();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the help window can be looked for on the next
  // line without running an event loop.
  QApplication::sendEvent(d->txtDescription, &f1);
  HelpWindow* help = ContextIDs::openHelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->currentPage(), QStringLiteral("topic-350.html"));
  // The help window is reached through ContextIDs, not through the dialog, so it is closed here
  // explicitly instead of being left to the end of d.
  ContextIDs::CloseHelp();
}

TEST_F(SingleComputerDialog, ANewLocalAccountGetsNoOffers) {
  // Switched on deliberately: with the setting off, an empty script would say nothing about how
  // local accounts are treated.
  context().settings.CreateExchangeAccounts = true;
  auto d = dialog(true);
  ASSERT_TRUE(d);
  d->txtUserName->setText(QStringLiteral("backup"));
  ui::Script script;
  d->cmdOK->click();
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  ASSERT_TRUE(listed(QStringLiteral("backup")));
  EXPECT_EQ(listed(QStringLiteral("backup"))->key, QStringLiteral("WinNT://LEGACY/SRV1/backup"));
}

// Runs the main window's own menu commands. They reach the user dialog through openers, so
// registerUserWindows has to be called before a command is clicked.
class ConsoleCommands : public accountstest::UserDialogTest {
protected:
  void SetUp() override {
    open("users-nt.json");
    accounts::registerUserWindows();
    chooseDomain(QStringLiteral("LEGACY"));
    chooseCategory(QStringLiteral("User Accounts"));
  }
  // resetOpeners takes no window, so the registrations are not tied to this fixture and would
  // outlast it. They are removed before the base class tears down the rest.
  void TearDown() override {
    objectwindows::resetOpeners();
    UserDialogTest::TearDown();
  }
};

TEST_F(ConsoleCommands, AddUserOpensTheDialogModalAndEditOpensItModeless) {
  ui::Script script;
  // The handler is queued before the command because mnuAddUser_Click runs the dialog modally: it
  // fills in the name and clicks OK while that call is still waiting.
  script.dialog([](QDialog& shown) {
    auto& d = static_cast<frmUser&>(shown);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Create a New User"));
    d.txtUserName->setText(QStringLiteral("viaMenu"));
    d.cmdOK->click();
  });
  main().mnuAddUser_Click();
  ASSERT_EQ(script.kinds(), QStringList{QStringLiteral("exec")});
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("frmUser"));
  EXPECT_TRUE(listed(QStringLiteral("viaMenu")));
  EXPECT_EQ(main().GetSelectedItemText(), QStringLiteral("viaMenu"));

  select(QStringLiteral("jdoe"));
  main().mnuUserProps_Click();
  // The record keeps growing over the script's life: "exec" is left from adding the user, and
  // "show" is the modeless dialog just opened.
  ASSERT_EQ(script.kinds(), (QStringList{QStringLiteral("exec"), QStringLiteral("show")}));
  // A modeless dialog is still open when the command returns, and it is found as a child of the
  // main window.
  auto* open = main().findChild<frmUser*>();
  ASSERT_TRUE(open);
  EXPECT_EQ(open->windowTitle(), QStringLiteral("User Properties For jdoe"));
  open->close();
}

// An ordinary LEGACY domain view, with the host flag set before the domain is chosen and before a
// dialog opens.
class VistaConsoleDialog : public accountstest::UserDialogTest {
protected:
  void SetUp() override {
    open("users-nt.json");
    context().host.HostIsVistaOrLater = true;
    chooseDomain(QStringLiteral("LEGACY"));
    chooseCategory(QStringLiteral("User Accounts"));
  }
};

TEST_F(VistaConsoleDialog, DialInIsNeitherReadNorWritten) {
  select(QStringLiteral("jdoe"));
  auto d = dialog(false);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->tabMain->isTabEnabled(4));
  EXPECT_TRUE(d->txtPhoneNumber->text().isEmpty());
  ui::Script script;
  d->cmdOK->click();
  EXPECT_TRUE(script.shown().empty());
  // With the flag off again, the dialog loads dial-in settings once more. Had the OK above written
  // its empty phone box, the stored 555-0100 would now be gone.
  context().host.HostIsVistaOrLater = false;
  select(QStringLiteral("jdoe"));
  EXPECT_EQ(dialog(false)->txtPhoneNumber->text(), QStringLiteral("555-0100"));
}

}  // namespace
