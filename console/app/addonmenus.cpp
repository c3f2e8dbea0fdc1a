/*
 * Fills the menu tables of the shared console context and mirrors them in the main window's menus.
 * The tools come from fixed texts, the add-on utilities from the product's registry key, and the
 * wizards from a search through the registered classes. The tools table is counted from 0, the
 * other two from 1, matching the indexes of their menu items. LoadAddOnMenus relies on NumAddOns
 * being set beforehand and can be run again when the add-ons change, since it also hides the items
 * no longer used.
 */
#include "console/app/addonmenus.h"

#include "console/core/consolecontext.h"
#include "console/core/ostests.h"

#include "common/didovov.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "platform/com/automation.h"

#include <QCoreApplication>
#include <QDir>
#include <QSize>

namespace com = platform::com;

namespace modMain {

namespace {

constexpr int kToolsMenuItems = 10;
const QString kAddNewUtility = QStringLiteral("&Add a New Utility");

void showItem(const QString& name, int index, const QString& caption) { MainWindow().showMenuArrayItem(name, index, caption); }

void hideItem(const QString& name, int index) { MainWindow().hideMenuArrayItem(name, index); }

// The menu text of a wizard add-on; empty when it cannot be had.
QString wizardMenuName(const QString& progId) {
  // Creating the object and asking for its name can both fail; either way the caller gets an empty
  // text and skips the add-on.
  try {
    com::Object addOn = com::CreateObject(progId);
    return addOn.call("GetMenuName").toString();
  } catch (const com::Error&) {
    return QString();
  }
}

}  // namespace

void BuildToolsMenu() {
  auto& table = console().menus.ToolsMenuTable;
  table[0] = {QStringLiteral("Computer Management MMC"), QStringLiteral("mmc %SystemRoot%\\system32\\compmgmt.msc")};
  // The console file lies directly in system32 on Vista and in its com subfolder otherwise.
  table[1] = {QStringLiteral("Component Services MMC"),
              IsLocalVista() ? QStringLiteral("mmc %SystemRoot%\\system32\\comexp.msc")
                             : QStringLiteral("mmc %SystemRoot%\\system32\\com\\comexp.msc")};
  table[2] = {QStringLiteral("Data Sources (ODBC) Administrator"), QStringLiteral("%SystemRoot%\\system32\\odbcad32.exe")};
  // The path is quoted because the application's folder may contain spaces.
  table[3] = {QStringLiteral("Custom-Built MMC (Corvan.msc)"),
              QStringLiteral("mmc \"%1\"").arg(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("corvan.msc")))};
  // Stops at the first entry without a command line, so the table has to be filled from 0 without
  // gaps for every tool to show.
  for (int i = 0; i < kToolsMenuItems && !table[i].CommandLine.isEmpty(); ++i)
    showItem(QStringLiteral("mnuTool"), i, table[i].Caption);
}

void LoadAddOnMenus() {
  ConsoleContext& ctx = console();
  const int count = ctx.settings.NumAddOns;
  for (int n = 1; n <= count; ++n) {
    const QString key = kProductKey + QStringLiteral("\\AO") + QString::number(n);
    AddOnUtility& entry = ctx.menus.AddOnUtilityTable[n];
    entry.CommandLine = Didovov::DeNullString(Didovov::GetKeyValue(key, QStringLiteral("EXEPath")));
    entry.DisplayName = Didovov::DeNullString(Didovov::GetKeyValue(key, QStringLiteral("DisplayName")));
    // arg applies only to the literal, so a %1 inside the display name is left alone. A name Ping
    // at n = 2 gives "Ping (Ctrl+F2)".
    const QString caption = entry.DisplayName + QStringLiteral(" (Ctrl+F%1)").arg(n);
    showItem(QStringLiteral("mnuAddOn"), n, caption);
    showItem(QStringLiteral("mnuFileAddOn"), n, caption);
  }
  if (count <= 0) {
    showItem(QStringLiteral("mnuAddOn"), 1, kAddNewUtility);
    showItem(QStringLiteral("mnuFileAddOn"), 1, kAddNewUtility);
  }
  // Starts at 2 at the earliest, because item 1 offers the new utility when there are no add-ons.
  // With three add-ons items 4 and up are hidden; with none, items 2 and up.
  for (int n = qMax(count + 1, 2); n <= MenuTables::kAddOns; ++n) {
    hideItem(QStringLiteral("mnuAddOn"), n);
    hideItem(QStringLiteral("mnuFileAddOn"), n);
  }
}

void SetToolbarButtonSize() {
  constexpr double kTwipsPerPixel = 15.0;
  const bool big = console().settings.UseBigButtons;
  const double height = big ? 412.44 : 329.95;
  const double width = big ? 450 : 360;
  // The sizes are in twips and are rounded to whole pixels: big buttons come to 450 / 15 = 30 by
  // 412.44 / 15 = 27.5, just under the half and so 27; normal ones to 24 by 22.
  MainWindow().setToolbarButtonSize(QSize(qRound(width / kTwipsPerPixel), qRound(height / kTwipsPerPixel)));
}

void FindWizardAddOns() {
  const Didovov::Handle root = Didovov::OpenKey(QString(), Didovov::HKEY_CLASSES_ROOT);
  if (!root) return;
  QStringList names;
  qint32 count = 0;
  Didovov::EnumSubkeys(names, count, root);
  // The names are already copied into the list, so the key can be closed before any add-on is
  // created.
  Didovov::CloseKeyHandle(root);
  MenuTables& menus = console().menus;
  // The limit is tested against the add-ons accepted so far, not the keys looked at, so skipped
  // ones take no place.
  for (qint32 i = 0; i < count && menus.WizardAddOnCount < MenuTables::kWizards; ++i) {
    const QString& progId = names.at(i);
    if (!progId.contains(QLatin1String("CorvanaAddOn"))) continue;
    const QString menuText = wizardMenuName(progId);
    if (menuText.isEmpty()) continue;
    // Counted up only once a menu text is there, which keeps the table and the menu items without
    // gaps from 1 on.
    const int k = ++menus.WizardAddOnCount;
    menus.WizardAddOnTable[k] = {menuText, progId};
    MainWindow().showWizardItem(k, menuText);
  }
}

}  // namespace modMain
