// How the popup items, their File twins and the toolbar buttons reach the
// commands: a popup item and its twin run the command of the item's name;
// a toolbar button runs the command of its key, and four keys have steps of
// their own. Refresh lists the view again; Exit closes the console.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/objectwindows.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QTreeWidget>

namespace ui = platform::ui;

namespace {

using Command = std::function<void(frmMain&, int index)>;

// Wraps a handler without arguments as a Command. The member function pointer is captured by
// value, and the index is dropped because only array items need it.
Command plain(void (frmMain::*run)()) {
  return [run](frmMain& w, int) { (w.*run)(); };
}

// Wraps a command that runs through runGatedCommand under a fixed code. The codes in the table are
// distinct powers of two; the largest, 16384, fits a qint16, but the next doubling, 32768, would
// not.
Command gated(qint16 code) {
  return [code](frmMain& w, int) { w.runGatedCommand(code); };
}

// The commands of the popup items, by item name (array items without their index).
const QHash<QString, Command>& commands() {
  // Built on the first call and kept until the program ends. Names are matched exactly, case
  // included, so an item without an entry spelled the same way does nothing when chosen. Just two
  // entries, mnuCompPropertiesArea and mnuAddOn, pass the index on to their handler.
  static const QHash<QString, Command> table = {
      {"mnuConnect", plain(&frmMain::mnuConnect_Click)},
      {"mnuConnectHidden", gated(128)},
      {"mnuAuthenticate", gated(512)},
      {"mnuVisibilityShow", plain(&frmMain::mnuVisibilityShow_Click)},
      {"mnuVisibilityHide", plain(&frmMain::mnuVisibilityHide_Click)},
      {"mnuNetworkSpeed", gated(2048)},
      {"mnuReboot", gated(32)},
      {"mnuSendCompMessage", gated(256)},
      {"mnuShares", gated(1)},
      {"mnuServices", gated(2)},
      {"mnuDevices", gated(4096)},
      {"mnuUserSessions", gated(4)},
      {"mnuOpenResources", gated(8)},
      {"mnuEvents", gated(16384)},
      {"mnuPrinters", gated(1024)},
      {"mnuTasks", gated(8192)},
      {"mnuLocalUsersGroups", plain(&frmMain::mnuLocalUsersGroups_Click)},
      {"mnuCompPropertiesArea", [](frmMain& w, int index) { w.mnuCompPropertiesArea_Click(index); }},
      {"mnuFullPDCSync", plain(&frmMain::mnuFullPDCSync_Click)},
      {"mnuFullBDCSync", plain(&frmMain::mnuFullBDCSync_Click)},
      {"mnuPartialBDCSync", plain(&frmMain::mnuPartialBDCSync_Click)},
      {"mnuAddOn", [](frmMain& w, int index) { w.mnuAddOn_Click(index); }},
      {"mnuAddUser", plain(&frmMain::mnuAddUser_Click)},
      {"mnuDeleteUser", plain(&frmMain::mnuDeleteUser_Click)},
      {"mnuUserProps", plain(&frmMain::mnuUserProps_Click)},
      {"mnuUserTerminalServer", plain(&frmMain::mnuUserTerminalServer_Click)},
      {"mnuCopyUser", plain(&frmMain::mnuCopyUser_Click)},
      {"mnuEditUserAD", plain(&frmMain::mnuEditUserAD_Click)},
      {"mnuAddLocalGroup", plain(&frmMain::mnuAddLocalGroup_Click)},
      {"mnuAddDomainGroup", plain(&frmMain::mnuAddDomainGroup_Click)},
      {"mnuAddAnyGroup", plain(&frmMain::mnuAddAnyGroup_Click)},
      {"mnuDeleteGroup", plain(&frmMain::mnuDeleteGroup_Click)},
      {"mnuEditGroup", plain(&frmMain::mnuEditGroup_Click)},
      {"mnuCopyGroup", plain(&frmMain::mnuCopyGroup_Click)},
      {"mnuEditGroupAD", plain(&frmMain::mnuEditGroupAD_Click)},
      {"mnuAddCompAccount", plain(&frmMain::mnuAddCompAccount_Click)},
      {"mnuDeleteCompAccount", plain(&frmMain::mnuDeleteCompAccount_Click)},
      {"mnuEditComputerAD", plain(&frmMain::mnuEditComputerAD_Click)},
      {"mnuAddContact", plain(&frmMain::mnuAddContact_Click)},
      {"mnuEditContact", plain(&frmMain::mnuEditContact_Click)},
      {"mnuDeleteContact", plain(&frmMain::mnuDeleteContact_Click)},
      {"mnuAddFileShare", plain(&frmMain::mnuAddFileShare_Click)},
      {"mnuEditFileShare", plain(&frmMain::mnuEditFileShare_Click)},
      {"mnuDeleteFileShare", plain(&frmMain::mnuDeleteFileShare_Click)},
      {"mnuAddPrinter", plain(&frmMain::mnuAddPrinter_Click)},
      {"mnuEditPrinter", plain(&frmMain::mnuEditPrinter_Click)},
      {"mnuDeletePrinter", plain(&frmMain::mnuDeletePrinter_Click)},
      {"mnuAddOrgUnit", plain(&frmMain::mnuAddOrgUnit_Click)},
      {"mnuEditOrgUnit", plain(&frmMain::mnuEditOrgUnit_Click)},
      {"mnuDeleteOrgUnit", plain(&frmMain::mnuDeleteOrgUnit_Click)},
      {"mnuManageGPOOrgUnit", plain(&frmMain::mnuManageGPOOrgUnit_Click)},
      {"mnuViewGPOList", plain(&frmMain::mnuViewGPOList_Click)},
      {"mnuAddADObject", plain(&frmMain::mnuAddADObject_Click)},
      {"mnuEditAdObjectSecurity", plain(&frmMain::mnuEditAdObjectSecurity_Click)},
      {"mnuEditAdObject", plain(&frmMain::mnuEditAdObject_Click)},
      {"mnuDeleteADObject", plain(&frmMain::mnuDeleteADObject_Click)},
  };
  return table;
}

// The popup item whose command a toolbar key runs. index stays -1 for an item that is not part of
// an array; of the keys below only "compprops" sets it.
struct ButtonTarget {
  const char* item;
  int index = -1;
};

// Toolbar keys that run a popup item's command.
const QHash<QString, ButtonTarget>& buttonTargets() {
  // Keys lead to item names and not to handlers, so a button and its menu item run the same entry:
  // "events" gives "mnuEvents", which commands() turns into the gated code 16384. Each name used
  // here must therefore be a key of commands() as well, or the button does nothing. A key listed
  // here does not reach the special branches of tbrMain_ButtonClick.
  static const QHash<QString, ButtonTarget> table = {
      {"connect", {"mnuConnect"}},
      {"connecthidden", {"mnuConnectHidden"}},
      {"authenticate", {"mnuAuthenticate"}},
      {"reboot", {"mnuReboot"}},
      {"message", {"mnuSendCompMessage"}},
      {"shares", {"mnuShares"}},
      {"services", {"mnuServices"}},
      {"devices", {"mnuDevices"}},
      {"usersessions", {"mnuUserSessions"}},
      {"openresources", {"mnuOpenResources"}},
      {"events", {"mnuEvents"}},
      {"printer", {"mnuPrinters"}},
      {"speed", {"mnuNetworkSpeed"}},
      {"tasks", {"mnuTasks"}},
      {"localusersgroups", {"mnuLocalUsersGroups"}},
      {"compprops", {"mnuCompPropertiesArea", 1}},
      {"adduser", {"mnuAddUser"}},
      {"deleteuser", {"mnuDeleteUser"}},
      {"edituser", {"mnuUserProps"}},
      {"edituserts", {"mnuUserTerminalServer"}},
      {"copyuser", {"mnuCopyUser"}},
      {"addanygroup", {"mnuAddAnyGroup"}},
      {"addlocalgroup", {"mnuAddLocalGroup"}},
      {"addglobalgroup", {"mnuAddDomainGroup"}},
      {"deletegroup", {"mnuDeleteGroup"}},
      {"editgroup", {"mnuEditGroup"}},
      {"copygroup", {"mnuCopyGroup"}},
      {"addcontact", {"mnuAddContact"}},
      {"editcontact", {"mnuEditContact"}},
      {"deletecontact", {"mnuDeleteContact"}},
      {"addfileshare", {"mnuAddFileShare"}},
      {"editfileshare", {"mnuEditFileShare"}},
      {"deletefileshare", {"mnuDeleteFileShare"}},
      {"addprinter", {"mnuAddPrinter"}},
      {"editprinter", {"mnuEditPrinter"}},
      {"deleteprinter", {"mnuDeletePrinter"}},
      {"newcompaccount", {"mnuAddCompAccount"}},
      {"deletecompaccount", {"mnuDeleteCompAccount"}},
      {"addou", {"mnuAddOrgUnit"}},
      {"editou", {"mnuEditOrgUnit"}},
      {"deleteou", {"mnuDeleteOrgUnit"}},
      {"editgpo", {"mnuManageGPOOrgUnit"}},
      {"linkedgpo", {"mnuViewGPOList"}},
      {"addadobject", {"mnuAddADObject"}},
      {"editadobjectsec", {"mnuEditAdObjectSecurity"}},
      {"editadobject", {"mnuEditAdObject"}},
      {"deleteadobject", {"mnuDeleteADObject"}},
      {"fullbdcsync", {"mnuFullBDCSync"}},
      {"partialbdcsync", {"mnuPartialBDCSync"}},
  };
  return table;
}

// The refusal of domain-wide policies to an organizational-unit administrator.
bool refusedToUnitAdmin() {
  // False lets the caller go on without a message. True means the user has been told, and the
  // caller must stop there.
  if (!modMain::IsSingleOUMode()) return false;
  ui::MsgBox(QStringLiteral("You cannot change domain-wide policies unless you are operating Corvana as a domain admin.  To change "
                            "policies on specific OUs, change to the Organizational Units view in the Category List, and select "
                            "the Edit Group Policy Objects menu item."),
             ui::vbExclamation);
  return true;
}

}  // namespace

// Looks the item up and runs its command on this window; a name without an entry is ignored
// silently. Toolbar buttons with a popup item come through here too, so a changed entry changes
// both.
void frmMain::runMenuCommand(const QString& name, int index) {
  const auto found = commands().constFind(name);
  if (found != commands().constEnd()) (*found)(*this, index);
}

// Tries the key in buttonTargets first and is finished when it is found. The remaining keys with
// an action are "domain", "audit", "fullpdcsync" and "activedirectory", handled one by one below;
// an unknown key does nothing. The comparison is exact, so keys have to be in lower case.
void frmMain::tbrMain_ButtonClick(const QString& key) {
  const auto target = buttonTargets().constFind(key);
  if (target != buttonTargets().constEnd()) {
    runMenuCommand(QString::fromLatin1(target->item), target->index);
    return;
  }
  if (key == QLatin1String("domain")) {
    if (refusedToUnitAdmin()) return;
    ObjectWindowRequest r = windowRequest(ObjectWindow::AccountModals);
    // The order of the two tests matters: the window is opened first, and hasOpener is asked only
    // if that failed. The warning blames the computer, so it is shown only when an opener exists
    // and failed, not when there is none for this window.
    if (!objectwindows::open(r) && objectwindows::hasOpener(ObjectWindow::AccountModals))
      ui::MsgBox(QStringLiteral("User account policy could not be obtained from ") + modMain::GetCurrentDomainPDC() +
                     QStringLiteral(".  Are you sure this computer is running?"),
                 ui::vbExclamation);
  } else if (key == QLatin1String("audit")) {
    if (refusedToUnitAdmin()) return;
    ObjectWindowRequest r = windowRequest(ObjectWindow::AuditPolicy);
    // True while a domain is managed, false once cmdToggleDomain_Click has switched the console to
    // one computer.
    r.domainFocus = !console().domain.SingleComputerMode;
    if (!objectwindows::open(r) && objectwindows::hasOpener(ObjectWindow::AuditPolicy))
      ui::MsgBox(QStringLiteral("Event audit policy could not be obtained from ") + modMain::GetCurrentDomainPDC() +
                     QStringLiteral(".  Are you sure this computer is running?"),
                 ui::vbExclamation);
  } else if (key == QLatin1String("fullpdcsync")) {
    // This key stays out of buttonTargets because of the mode test: an entry there would run the
    // synchronization command without it.
    if (modMain::IsSingleOUMode())
      ui::MsgBox(QStringLiteral("You cannot perform synchronization tasks while operating Corvana as an Organizational Unit admin."),
                 ui::vbExclamation);
    else mnuFullPDCSync_Click();
  } else if (key == QLatin1String("activedirectory")) {
    // One button serves three listings, and the view decides which directory editor opens: 1 for a
    // user, 2 for a group, 16 for a computer. In other views the click has no effect.
    switch (ViewType) {
      case 1: mnuEditUserAD_Click(); break;
      case 2: mnuEditGroupAD_Click(); break;
      case 16: mnuEditComputerAD_Click(); break;
      default: break;
    }
  }
}

void frmMain::mnuRefresh_Click() { RefreshCurrentView(); }

// close() leads through closeEvent, so leaving by the menu gives the other windows the same chance
// to refuse as closing the window frame does.
void frmMain::mnuExit_Click() { close(); }

void frmMain::closeEvent(QCloseEvent* event) {
  // The other windows close first, so each can ask about its pending
  // changes and stop what it started; one that refuses keeps the console open.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible() && !window->close()) {
      // Ignoring the event tells Qt to leave this window open. The loop stops at the first
      // refusal; windows it closed before that stay closed.
      event->ignore();
      return;
    }
  // Reached only when no other window refused, so an exit that was called off does not store the
  // layout.
  rememberWindowLayout();
  QMainWindow::closeEvent(event);
}
