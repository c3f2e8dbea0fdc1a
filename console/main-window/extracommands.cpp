// The commands that reach beyond the domain's objects: the administrator's
// add-on utilities, the wizard add-ons, the Tools menu, the Options menu's
// windows, the Help menu with the maker's pages and the upgrade check, and
// the reminder that asks for an upgrade check every 60 days; and the
// elements of the add-on, Tools and Wizards menus that the application fills.
#include "console/main-window/frmmain.h"

#include "common/didovov.h"
#include "console/core/commandrun.h"
#include "console/core/consolecontext.h"
#include "console/core/contextids.h"
#include "console/core/datetime.h"
#include "console/core/shellhelpers.h"
#include "console/core/version.h"
#include "console/directory/domainlookup.h"
#include "console/directory/frmdomainconfig.h"
#include "console/main-window/linuxtools.h"
#include "console/main-window/menucaption.h"
#include "console/main-window/objectwindows.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/runtime/clock.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QUrl>

namespace ui = platform::ui;

namespace {

const QString kMakerHomePage = QStringLiteral("https://www.brightmoorsoft.example/");
// Compared with the item's whole caption in mnuAddOn_Click, so the menu must show exactly this
// text, ampersand included.
const QString kAddNewUtility = QStringLiteral("&Add a New Utility");
const QString kLastUpgradeCheck = QStringLiteral("LastUpgradeCheck");

// Opens a page of the maker in the desktop's browser; when none can, says
// where to go.
void openMakerPage(const QString& address) {
  if (platform::shell::ShellExecute(address)) return;
  QString bare = address;
  const qsizetype scheme = bare.indexOf(QLatin1String("://"));
  // For an address beginning with https the separator is at index 5, so 5 + 3 = 8 characters go;
  // an address without a scheme is shown unchanged.
  if (scheme >= 0) bare = bare.mid(scheme + 3);
  ui::MsgBox(QStringLiteral("No default browser was found to connect to ") + address +
                 QStringLiteral("\r\nIf you do have a browser installed, start it and go to ") + bare,
             ui::vbExclamation);
}

// Opens one of the application's own windows, modal over the main window.
void openApplicationWindow(ObjectWindow kind) {
  ObjectWindowRequest request;
  request.kind = kind;
  request.modal = true;
  objectwindows::open(request);
}

}  // namespace

// Reached from the menu and from Ctrl+F1 to Ctrl+F12 in Form_KeyUp, so Index may belong to no menu
// item; item is then null.
void frmMain::mnuAddOn_Click(int Index) {
  const QAction* item = menuItem(QStringLiteral("mnuAddOn(%1)").arg(Index));
  // The item that opens the manager is known by its caption, so it works at whatever index it
  // stands.
  if (item && item->text() == kAddNewUtility) {
    mnuManageAddOns_Click();
    return;
  }
  const MenuTables& menus = console().menus;
  // The table's rows are used from 1; an index outside 1 to kAddOns gives an empty command line
  // instead of a read outside the table.
  const QString commandLine =
      Index >= 1 && Index <= MenuTables::kAddOns ? menus.AddOnUtilityTable[size_t(Index)].CommandLine : QString();
  // Each placeholder's value stays within its own argument; no shell reads the line.
  const bool started = modMain::startCommandLine(
      commandLine, {{QStringLiteral("%1"), GetSelectedItemText()}, {QStringLiteral("%2"), modMain::GetCurrentDomainName()}});
  if (!started)
    ui::MsgBox(QStringLiteral("An error occurred when attempting to launch the following application:\r\n") + commandLine +
                   QStringLiteral("\r\nYou may wish to check the path syntax in the Add-On Manager."),
               ui::vbExclamation);
}

void frmMain::mnuInstalledWizard_Click(int Index) {
  const MenuTables& menus = console().menus;
  // With no wizard installed, the menu still holds its placeholder at index 1; the zero count
  // makes a click on it do nothing.
  if (menus.WizardAddOnCount == 0 || Index < 1 || Index > menus.WizardAddOnCount) return;
  try {
    const platform::com::Object addOn = platform::com::CreateObject(menus.WizardAddOnTable[size_t(Index)].ProgID);
    ShowMainHourglass();
    // A named list, because the add-on may change the first argument and the new value is read
    // back from it after the call.
    QVariantList args{ViewType, modMain::GetCurrentDomainName(), GetSelectedItemText()};
    addOn.call("InitAddOn", args);
    ViewType = args.at(0).toInt();  // passed by reference
  } catch (const platform::com::Error&) {
    // An add-on that cannot be created or started ends quietly.
  }
  // Stands after the try block, so the hourglass also goes when InitAddOn fails.
  HideMainHourglass();
}

void frmMain::mnuTool_Click(int Index) {
  const MenuTables& menus = console().menus;
  // Tool slots count from 0, unlike the add-on and wizard rows, which count from 1.
  if (Index < 0 || Index >= MenuTables::kToolsSlots) return;
  const ToolsMenuSlot& slot = menus.ToolsMenuTable[size_t(Index)];
  // The program is found through the slot's caption; an empty answer means there is nothing to
  // start here.
  const QString program = linuxtools::programFor(slot.Caption);
  if (program.isEmpty()) {
    ui::MsgBox(QStringLiteral("The tool ") + slot.Caption + QStringLiteral(" is a Windows console that has no counterpart on this system."),
               ui::vbExclamation);
    return;
  }
  // The quotes keep a path with spaces together as one word of the command line.
  if (!modMain::startCommandLine(QLatin1Char('"') + program + QLatin1Char('"'), {}))
    ui::MsgBox(QStringLiteral("The tool could not be loaded from the following path: ") + program +
                   QStringLiteral(".  Please verify that this tool exists in that path and that you have the appropriate NTFS "
                                  "permissions to execute it."),
               ui::vbExclamation);
}

void frmMain::mnuAppPrefs_Click() { openApplicationWindow(ObjectWindow::AppSettings); }

void frmMain::mnuOptionsConfigDomains_Click() { frmDomainConfig::showModal(this); }

void frmMain::mnuManageAddOns_Click() { openApplicationWindow(ObjectWindow::AddOnManager); }

// The report front-end on the objects of the list, modal.
void frmMain::mnuReportExport_Click() {
  ObjectWindowRequest r = windowRequest(ObjectWindow::Reporter);
  r.modal = true;
  objectwindows::open(r);
}

// The one shared query tool, modeless; a second use brings it forward.
void frmMain::mnuReportQuery_Click() {
  ObjectWindowRequest r = windowRequest(ObjectWindow::QueryTool);
  objectwindows::open(r);
}

void frmMain::mnuHelpVisitBrightmoor_Click() { openMakerPage(kMakerHomePage); }

void frmMain::mnuHelpBrightmoorProducts_Click() { openMakerPage(console().settings.CatalogHyperlink); }

void frmMain::mnuHelpUpgradeCheck_Click() {
  // Writing the stamp restarts the 60 days that tmrUpgradeCheck_Timer counts, whether the check
  // was chosen from the menu or from the reminder.
  Didovov::SetKeyValue(kProductKey, kLastUpgradeCheck, modMain::DateToStamp(platform::runtime::now()), Didovov::REG_SZ);
  const QStringList parts = kProgramVersion.split(QLatin1Char('.'));
  QStringList numbers;
  for (int i = 0; i < 3; ++i) numbers << QString::number(parts.value(i).toInt());
  modMain::OpenUrlInBrowser(console().settings.UpgradeHyperlink + QStringLiteral("?Product=CV&Version=") +
                            numbers.join(QLatin1Char('.')));
}

void frmMain::mnuHelpPannex_Click() { ContextIDs::ShowHelpContents(); }

void frmMain::mnuHelpAbout_Click() { openApplicationWindow(ObjectWindow::About); }

void frmMain::tmrUpgradeCheck_Timer() {
  // The timer repeats by nature; stopping it here makes this one check per run of the window, and
  // keeps the open question from being asked again.
  tmrUpgradeCheck->stop();
  const QString stamp = Didovov::DeNullString(Didovov::GetKeyValue(kProductKey, kLastUpgradeCheck));
  // Without a stored stamp the reminder stays silent and writes none.
  if (stamp.isEmpty()) return;
  const QDateTime now = platform::runtime::now();
  const std::optional<QDateTime> last = modMain::StampToDate(stamp);
  // A stamp exactly 60 days old still returns; the question comes after that. A stamp that cannot
  // be read gives no value in last, so it leads to the question and is replaced.
  if (last && now <= last->addDays(60)) return;
  // Written before the question, so that answering No also puts the next reminder off by 60 days.
  Didovov::SetKeyValue(kProductKey, kLastUpgradeCheck, modMain::DateToStamp(now), Didovov::REG_SZ);
  if (ui::MsgBox(QStringLiteral("It has been over 60 days since you last checked available upgrades for Corvana.  Would you like to "
                                "check for upgrades now?"),
                 ui::vbYesNo) == ui::vbYes)
    mnuHelpUpgradeCheck_Click();
}

void frmMain::showMenuArrayItem(const QString& name, int index, const QString& caption) {
  // Elements of a menu array are stored under "name(index)", for example "mnuTool(3)". A name that
  // was never stored gives null, and the call does nothing.
  if (QAction* item = menuItems_.value(QStringLiteral("%1(%2)").arg(name).arg(index))) {
    setMenuCaption(*item, caption);
    item->setVisible(true);
  }
}

void frmMain::hideMenuArrayItem(const QString& name, int index) {
  if (QAction* item = menuItems_.value(QStringLiteral("%1(%2)").arg(name).arg(index))) item->setVisible(false);
}

// Index 1 takes over the placeholder that buildMenus made; a higher index adds a new item at the
// end of the menu, so call this once for each index, in rising order. New items need no connection
// of their own: the Wizards menu's handler reads the index from the object name.
void frmMain::showWizardItem(int index, const QString& caption) {
  QAction* item = menuItems_.value(QStringLiteral("mnuInstalledWizard(1)"));
  if (!item) return;
  if (index != 1) {
    QAction* first = item;
    // Sharing the first item's parent, the new item is deleted along with it.
    item = new QAction(first->parent());
    item->setObjectName(QStringLiteral("mnuInstalledWizard(%1)").arg(index));
    // An action can sit in widgets other than menus; the cast picks the menus.
    for (QObject* owner : first->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(owner)) menu->addAction(item);
  }
  setMenuCaption(*item, caption);
  item->setVisible(true);
}
