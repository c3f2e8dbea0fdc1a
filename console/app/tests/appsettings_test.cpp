// The preferences dialog driven by its controls: what OK writes and what a
// restart reads back, the validation and browse warnings, Cancel, and a save
// step that cannot be written.
#include "console/app/frmappsettings.h"
#include "console/app/modmain.h"
#include "console/core/settingsstore.h"
#include "console/core/tabrows.h"

#include "console/app/tests/consoletest.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "console/main-window/tests/mainwindowpeer.h"
#include "platform/registry/regtools.h"
#include "platform/ui/script.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace reg = platform::registry;
namespace ui = platform::ui;

namespace {

// ObjectViewMask 1048575 is 0xFFFFF, twenty set bits, so the category boxes start ticked.
// ComputerEnum 2 with a stored unit makes the dialog open on the single-unit option.
constexpr const char* kWorld = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "kind": "ad", "mode": 16, "controllers": ["DC1"] } ],
  "computers": [ { "name": "ADMIN01", "os": "5.1", "domain": "CORP",
    "registry": { "HKLM\\Software\\BrightmoorSoft\\Corvana": {
        "ObjectViewMask": 1048575, "ComputerEnum": 2, "OUName": "Sales", "OUPath": "LDAP://DC1/OU=Sales,DC=corp",
        "VerifyIP": 1, "IPTTL": 64, "CreateExchangeAccounts": 0 } } } ]
})";

QString storedText(const char* name) {
  QString out;
  reg::readString(reg::HKEY_LOCAL_MACHINE, kProductKey, QString::fromLatin1(name), out);
  return out;
}

// The start value is none of the numbers the tests expect, so a value that was not read cannot
// pass for 0 or 1.
quint32 storedNumber(const char* name) {
  quint32 out = 0xDEAD;
  reg::readDword(reg::HKEY_LOCAL_MACHINE, kProductKey, QString::fromLatin1(name), out);
  return out;
}

// Settings are loaded first because the dialog fills its controls from them.
class AppSettings : public test::ConsoleTest {
protected:
  AppSettings() : ConsoleTest(kWorld) { modMain::LoadSettings(); }
};

// Changes at least one control in each group, then checks the result three ways: in the registry,
// in the live settings, and in the settings read again after a restart.
TEST_F(AppSettings, OkWritesEveryGroupAndARestartReadsIt) {
  ui::Script script;
  {
    frmAppSettings dialog;
    EXPECT_TRUE(dialog.optRetrieve[2]->isChecked());
    EXPECT_EQ(dialog.txtOU->text(), QStringLiteral("Sales"));
    EXPECT_EQ(dialog.txtICMPTTL->text(), QStringLiteral("64"));
    // The chooser's text carries the DNS name in brackets; only the part before it, CORP, is
    // stored.
    dialog.lstStartupDomain->setEditText(QStringLiteral("CORP (corp.example.test)"));
    // In the yes/no pairs used here, index 0 is the true choice: optDomainView[0] gives
    // ViewOnlyTrusted true, and optButtonVisibility[1] gives HideInactiveButtons false. The status
    // bar and share-click pairs store the index itself.
    dialog.optDomainView[0]->click();
    dialog.chkCategories[10]->setChecked(false);   // User Accounts
    dialog.optUserStatusBar[0]->click();
    dialog.txtUserPassword->setText(QStringLiteral("Welcome1!"));
    dialog.chkUserSettings[2]->setChecked(true);
    dialog.optShareClickAction[1]->click();
    dialog.optViewUserAccounts[0]->click();
    dialog.udICMP->setValue(100);
    dialog.optAdmin[0]->click();
    dialog.optButtonVisibility[1]->click();
    dialog.txtExchangeServer[0]->setText(QStringLiteral("EXCH55"));   // saved though mailboxes stay off
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(storedText("StartupDomain"), QStringLiteral("CORP"));
  // Box 10 belongs to bit 11, because bit 0 has no box: 0xFFFFF without 0x800 is 0xFF7FF.
  EXPECT_EQ(storedNumber("ObjectViewMask"), 0xFFFFFu & ~0x800u);
  // The registry value must not contain the password as typed, yet reading it back after the
  // restart has to give the same password.
  EXPECT_FALSE(storedText("DefaultPassword").contains(QLatin1String("Welcome1")));
  EXPECT_EQ(context().settings.IPTTL, 100);   // in memory at once

  restart();
  modMain::LoadSettings();
  const Settings& s = context().settings;
  EXPECT_EQ(s.StartupDomain, QStringLiteral("CORP"));
  EXPECT_TRUE(s.ViewOnlyTrusted);
  EXPECT_EQ(s.UserStatusBarInfo, 0);
  EXPECT_EQ(s.DefaultPassword, QStringLiteral("Welcome1!"));
  // Box 2 adds 4, that is 1 shifted left by 2; the 1 belongs to a setting that this test leaves
  // alone.
  EXPECT_EQ(s.UserDefaults, 1 | 4);
  EXPECT_EQ(s.ShareClickBehavior, 1);
  EXPECT_TRUE(s.ViewServiceAccounts);
  EXPECT_EQ(s.IPTTL, 100);
  EXPECT_TRUE(s.CheckForAdmin);
  EXPECT_FALSE(s.HideInactiveButtons);
  EXPECT_FALSE(s.CreateExchangeAccounts);
  EXPECT_EQ(s.ExchangeServer, QStringLiteral("EXCH55"));
  // This setting is held as text in memory, although the registry stores it as a number.
  EXPECT_EQ(s.ComputerEnum, QStringLiteral("2"));
  // The text box shows just the unit's name, so the dialog has to carry the path separately and
  // write it back unchanged.
  EXPECT_EQ(s.OUPath, QStringLiteral("LDAP://DC1/OU=Sales,DC=corp"));
}

// An empty unit with the single-unit option selected must stop OK before any group is saved.
TEST_F(AppSettings, SingleUnitWithoutAUnitIsRefused) {
  ui::Script script;
  frmAppSettings dialog;
  // Starts away from the first tab, so that the index 0 checked below proves that the dialog moved
  // to the tab with the missing unit.
  dialog.tabPreferences->setCurrentIndex(5);
  dialog.txtOU->clear();
  dialog.cmdOK->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown().at(0).text,
            QStringLiteral("You must select an organizational unit with the current domain object retrieval option selected!"));
  EXPECT_EQ(script.shown().at(0).icon, ui::vbExclamation);
  EXPECT_EQ(dialog.tabPreferences->currentIndex(), 0);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(storedNumber("VerifyIP"), 1u);   // nothing written
}

// The unit's stored name survives the switch to the whole domain, while the path in memory is
// cleared. A dialog opened afterwards therefore shows option 1 and an empty unit box, even though
// OUName still reads Sales.
TEST_F(AppSettings, WholeDomainKeepsTheStoredUnit) {
  ui::Script script;
  {
    frmAppSettings dialog;
    dialog.optRetrieve[1]->click();
    EXPECT_FALSE(dialog.cmdBrowse->isEnabled());
    dialog.cmdOK->click();
  }
  EXPECT_EQ(storedNumber("ComputerEnum"), 1u);
  EXPECT_EQ(storedText("OUName"), QStringLiteral("Sales"));
  EXPECT_TRUE(context().settings.OUPath.isEmpty());
  frmAppSettings again;
  EXPECT_TRUE(again.optRetrieve[1]->isChecked());
  EXPECT_TRUE(again.txtOU->text().isEmpty());
}

// Nineteen boxes cover bits 1 to 19, so clearing them leaves bit 0, the value 1, which stands for
// All Computers. The console is thus left with a category to list.
TEST_F(AppSettings, CategoriesClearedLeaveAllComputers) {
  ui::Script script;
  frmAppSettings dialog;
  for (QCheckBox* box : dialog.chkCategories) box->setChecked(false);
  dialog.cmdOK->click();
  EXPECT_EQ(storedNumber("ObjectViewMask"), 1u);
  EXPECT_EQ(context().ViewFlags, 1);
  // The main window's category chooser follows the new flags at once.
  const QComboBox* categories = test::inside(MainWindow()).lstCompCategories;
  EXPECT_EQ(categories->currentIndex(), 1);
  EXPECT_EQ(categories->currentText(), QStringLiteral("All Computers"));
  // A category whose flag is off is removed from the chooser, not just left unselected.
  EXPECT_EQ(categories->findText(QStringLiteral("User Accounts")), -1);
}

// Changes controls on several tabs and then cancels. Both the registry and the settings in memory
// are compared, since a handler that wrote straight to the settings would not show up in the
// registry.
TEST_F(AppSettings, CancelChangesNothing) {
  ui::Script script;
  // A copy and not a reference, so it keeps the old values even if the live settings change.
  const Settings before = context().settings;
  {
    frmAppSettings dialog;
    dialog.optICMP[1]->click();
    dialog.txtExchangeServer[1]->setText(QStringLiteral("Org"));
    dialog.lstStartupDomain->setEditText(QStringLiteral("CORP"));
    dialog.cmdBrowse->click();   // no picker installed: the warning, and the unit box emptied
    EXPECT_TRUE(dialog.txtOU->text().isEmpty());
    dialog.cmdCancel->click();
  }
  EXPECT_EQ(storedNumber("VerifyIP"), 1u);
  EXPECT_EQ(context().settings.VerifyIP, before.VerifyIP);
  EXPECT_EQ(context().settings.OUPath, before.OUPath);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown().at(0).text.startsWith(QLatin1String("You did not select an organizational unit")));
}

TEST_F(AppSettings, NtHostHasNoSingleUnitOption) {
  // Builds a second world that differs in the host's version. The search text must match kWorld to
  // the space, or the replacement silently does nothing and the test runs on 5.1. The returned
  // object is kept in a variable so that it lives until the test ends.
  const auto nt = test::worldFromJson(QByteArray(kWorld).replace("\"os\": \"5.1\"", "\"os\": \"4.0\"").constData());
  // The fixture loaded the settings for the first world, so they are read again for this one.
  modMain::LoadSettings();
  frmAppSettings dialog;
  EXPECT_FALSE(dialog.optRetrieve[2]->isEnabled());
  EXPECT_FALSE(dialog.cmdBrowse->isEnabled());
  // The stored choice is still 2, but this host cannot use it, so the dialog falls back to option
  // 1.
  EXPECT_TRUE(dialog.optRetrieve[1]->isChecked());
}

TEST_F(AppSettings, AStepThatCannotBeWrittenKeepsTheDialogOpen) {
  ui::Script script;
  frmAppSettings dialog;
  // Deleted after the dialog is built: its controls hold normal values, and it is the writing that
  // fails.
  reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kProductKey);
  // The whole-domain option needs no unit, so validation passes and OK gets as far as saving.
  dialog.optRetrieve[1]->click();
  dialog.cmdOK->click();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(script.shown().size(), 1u);
  // A single warning lists several groups, which shows that the remaining steps are still tried
  // after the first one fails.
  EXPECT_TRUE(script.shown().at(0).text.startsWith(QLatin1String("These preferences could not be saved: General, Shares")));
}


// The unit picker of the installed Unitscope component, opened from the
// dialog on a directory domain: the domain's units are expanded and one is
// chosen, as a user does.
constexpr const char* kDirectoryWorld = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "dns": "corp.example.test", "dn": "DC=corp,DC=example,DC=test", "kind": "ad", "mode": 16,
    "controllers": ["DC1"],
    "directory": [
      { "dn": "OU=Offices,DC=corp,DC=example,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "OU=Sales,OU=Offices,DC=corp,DC=example,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "OU=Finance,OU=Offices,DC=corp,DC=example,DC=test", "objectClass": ["top", "organizationalUnit"] } ] } ],
  "computers": [ { "name": "ADMIN01", "os": "5.1", "domain": "CORP",
      "registry": { "HKLM\\Software\\BrightmoorSoft\\Corvana": { "VerifyIP": 1 } } },
    { "name": "DC1", "os": "5.2", "domain": "CORP" } ]
})";

// Registers the component modules before the dialog exists, since the Browse click opens the
// picker from an installed component.
class AppSettingsPicker : public test::ConsoleTest {
protected:
  AppSettingsPicker() : ConsoleTest(kDirectoryWorld) {
    test::registerModule(QStringLiteral(MSADO_MODULE));
    test::registerModule(QStringLiteral(UNITSCOPE_MODULE));
    modMain::LoadSettings();
  }
};

// The picker's visible node of that text under parent (the tree's top when null).
QTreeWidgetItem* childNamed(QTreeWidget& tree, QTreeWidgetItem* parent, const QString& text) {
  const int count = parent ? parent->childCount() : tree.topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* item = parent ? parent->child(i) : tree.topLevelItem(i);
    // Hidden items are passed over, so a match is something a user could click.
    if (!item->isHidden() && item->text(0) == text) return item;
  }
  return nullptr;
}

TEST_F(AppSettingsPicker, BrowseChoosesAUnitOfTheDomain) {
  ui::Script script;
  frmAppSettings dialog;
  // Browse is disabled for the whole-domain option, so the single-unit option is chosen first.
  dialog.optRetrieve[2]->click();   // a single unit
  dialog.lstStartupDomain->setEditText(QStringLiteral("CORP"));
  QStringList offices;
  // This handler is only queued here. It runs while the Browse click below has the picker open. A
  // failed ASSERT inside it leaves the handler alone, and the rest of the test still goes on.
  script.dialog([&](QDialog& picker) {
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select Organizational Unit..."));
    auto* tree = picker.findChild<QTreeWidget*>(QStringLiteral("tvMain"));
    ASSERT_NE(tree, nullptr);
    // The tree is filled by the window's timer once it shows.
    QDeadlineTimer deadline(10000);
    while (tree->topLevelItemCount() == 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QTreeWidgetItem* domain = childNamed(*tree, nullptr, QStringLiteral("corp.example.test"));
    ASSERT_NE(domain, nullptr);
    QTreeWidgetItem* unit = childNamed(*tree, domain, QStringLiteral("Offices"));
    ASSERT_NE(unit, nullptr);
    // The unit is expanded before its children are read, and hidden children stay out of the list.
    unit->setExpanded(true);
    for (int i = 0; i < unit->childCount(); ++i)
      if (!unit->child(i)->isHidden()) offices << unit->child(i)->text(0);
    QTreeWidgetItem* sales = childNamed(*tree, unit, QStringLiteral("Sales"));
    ASSERT_NE(sales, nullptr);
    tree->setCurrentItem(sales);
    // Closes the picker, which lets the Browse click return with the chosen unit.
    picker.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  dialog.cmdBrowse->click();
  // The world lists Sales before Finance, so this order shows that the picker sorts the units.
  EXPECT_EQ(offices, (QStringList{QStringLiteral("Finance"), QStringLiteral("Sales")}));
  EXPECT_EQ(dialog.txtOU->text(), QStringLiteral("Sales"));
  // One modal dialog and no message box: the choice was accepted without a warning.
  EXPECT_EQ(script.kinds(), QStringList{QStringLiteral("exec")});
  dialog.cmdOK->click();
  EXPECT_EQ(storedText("OUName"), QStringLiteral("Sales"));
  // The path joins the domain's controller DC1 with the unit's full distinguished name, while the
  // text box and OUName hold the short name.
  EXPECT_EQ(storedText("OUPath"), QStringLiteral("LDAP://DC1/OU=Sales,OU=Offices,DC=corp,DC=example,DC=test"));
}

}  // namespace

// Checks the layout by geometry: two rows of four, wide enough for their captions, with the row of
// the chosen tab moved next to the pages.
TEST_F(AppSettings, EightTabsInTwoRowsOfFourEachCaptionWhole) {
  frmAppSettings dialog;
  dialog.show();
  dialog.activateWindow();
  // The Alt shortcut near the end needs an active window, so the test waits for it here.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* rows = dialog.findChild<TabRows*>(QStringLiteral("tabPreferencesRows"));
  ASSERT_NE(rows, nullptr);
  EXPECT_FALSE(dialog.tabPreferences->tabBar()->isVisible());   // no one-row bar with scroll arrows
  EXPECT_EQ(rows->rowCount(), 2);
  QSet<int> tops[2];
  for (int i = 0; i < 8; ++i) {
    const QRect tab = rows->tabRect(i);
    // Integer division puts tabs 0 to 3 in the first set and 4 to 7 in the second. A set keeps
    // equal values once, so a size of 1 means that the four tabs share one top edge.
    tops[i / 4] << tab.top();
    // The ampersand marks the shortcut letter and is not drawn, so it must not count towards the
    // width.
    const QString caption = dialog.tabPreferences->tabText(i).remove(QLatin1Char('&'));
    EXPECT_GE(tab.width(), rows->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
    EXPECT_TRUE(rows->rect().contains(tab)) << caption.toStdString();
  }
  EXPECT_EQ(tops[0].size(), 1);
  EXPECT_EQ(tops[1].size(), 1);
  EXPECT_NE(*tops[0].begin(), *tops[1].begin());
  // The chosen tab's row stands next to the pages; a click or a tab's letter chooses.
  QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabRect(6).center());
  EXPECT_EQ(dialog.tabPreferences->currentIndex(), 6);
  // A larger top lies lower, nearer the pages. Choosing tab 6 brings the second row down, and
  // choosing tab 2 afterwards swaps the rows back.
  EXPECT_GT(rows->tabRect(6).top(), rows->tabRect(1).top());
  QTest::keyClick(&dialog, Qt::Key_B, Qt::AltModifier);   // "Tool&bar"
  EXPECT_EQ(dialog.tabPreferences->currentIndex(), 2);
  EXPECT_GT(rows->tabRect(2).top(), rows->tabRect(6).top());
}
