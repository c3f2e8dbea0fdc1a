// The main window's commands that the list events and the keys run. The
// account and directory editors and the organizational-unit tree are not
// part of this window yet: each command keeps the checks and status texts it
// owns and ends where it would open its window.
#include "main-window/frmmain.h"

#include "directory/domaincontext.h"
#include "startup-settings/consolecontext.h"
#include "main-window/imagelists.h"
#include "platform/ui/ui.h"

#include "common/didovov.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "startup-settings/commandrun.h"

namespace ui = platform::ui;

namespace {

// "You can only edit one ... at a time." when several items are selected.
bool singleSelection(frmMain& w, const char* what) {
  if (w.SelectedCount() <= 1) return true;
  ui::MsgBox(QStringLiteral("You can only edit one %1 at a time.").arg(QLatin1String(what)), ui::vbExclamation);
  return false;
}

// The directory editors: the status text while the object is read.
void editDirectoryObject(frmMain& w, const char* what) {
  const QString text = w.GetSelectedItemText();
  if (text.isEmpty()) return;
  w.ShowMainHourglass();
  w.SetStatusText(QStringLiteral("Retrieving Active Directory information for %1 ").arg(QLatin1String(what)) + text +
                      QStringLiteral("..."),
                  false);
  w.HideMainHourglass();
  w.SetStatusText(QString(), false);
}

}  // namespace

void frmMain::mnuUserProps_Click() {
  if (GetSelectedItemText().isEmpty() || !singleSelection(*this, "user")) return;
  ShowMainHourglass();
  HideMainHourglass();
}

void frmMain::EditNTGroup() {
  if (GetSelectedItemText().isEmpty() || !singleSelection(*this, "group")) return;
  ShowMainHourglass();
  HideMainHourglass();
}

void frmMain::mnuEditGroup_Click() {
  if (!GetSelectedItemText().isEmpty()) EditNTGroup();
}

void frmMain::mnuEditContact_Click() { editDirectoryObject(*this, "contact"); }

void frmMain::mnuEditFileShare_Click() { editDirectoryObject(*this, "file share"); }

void frmMain::mnuEditPrinter_Click() { editDirectoryObject(*this, "printer"); }

void frmMain::mnuEditComputerAD_Click() { editDirectoryObject(*this, "computer"); }

void frmMain::SetOrgUnitMenuState() {}

void frmMain::tvMain_Expand(const QString&) {}

void frmMain::tvMain_NodeClick(const QString& nodeKey) { LastContainerOpened = nodeKey; }

void frmMain::mnuAddOn_Click(int Index) {
  const MenuTables& menus = console().menus;
  const QString commandLine = Index >= 1 && Index <= MenuTables::kAddOns ? menus.AddOnUtilityTable[size_t(Index)].CommandLine : QString();
  const bool started = modMain::StartCommandLine(
      commandLine, {{QStringLiteral("%1"), GetSelectedItemText()}, {QStringLiteral("%2"), modMain::GetCurrentDomainName()}});
  if (!started)
    ui::MsgBox(QStringLiteral("An error occurred when attempting to launch the following application:\n") + commandLine +
                   QStringLiteral("\nYou may wish to check the path syntax in the Add-On Manager."),
               ui::vbExclamation);
}

void frmMain::mnuTool_Click(int Index) {
  const MenuTables& menus = console().menus;
  const QString commandLine = Index >= 0 && Index < MenuTables::kToolsSlots ? menus.ToolsMenuTable[size_t(Index)].CommandLine : QString();
  const QString systemRoot = Didovov::DeNullString(
      Didovov::GetKeyValue(QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion"), QStringLiteral("SystemRoot")));
  if (!modMain::StartCommandLine(commandLine, {{QStringLiteral("%SystemRoot%"), systemRoot}}))
    ui::MsgBox(QStringLiteral("The tool could not be loaded from the following path: ") + commandLine +
                   QStringLiteral(".  Please verify that this tool exists in that path and that you have the appropriate NTFS "
                                  "permissions to execute it."),
               ui::vbExclamation);
}

void frmMain::mnuInstalledWizard_Click(int Index) {
  const MenuTables& menus = console().menus;
  if (menus.WizardAddOnCount == 0 || Index < 1 || Index > menus.WizardAddOnCount) return;
  ShowMainHourglass();
  try {
    const platform::com::Object addOn = platform::com::CreateObject(menus.WizardAddOnTable[size_t(Index)].ProgID);
    addOn.call("InitAddOn", {ViewType, modMain::GetCurrentDomainName(), GetSelectedItemText()});
  } catch (const platform::com::Error&) {
    // An add-on that cannot be created or started ends quietly.
  }
  HideMainHourglass();
}
