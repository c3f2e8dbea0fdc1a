// How the main window's commands open the account dialogs, the directory
// property sheets, the directory-object chooser, the group policy links
// window and the policy windows, which live in other folders of the console,
// and the application's own windows (preferences, add-on manager, about box,
// report preset) that live in console/app above it.
//
// The main window never names those windows' classes, and no window names
// another's: each opens the others through here. A command fills an
// ObjectWindowRequest (which window, create or edit, the selected object,
// the domain context, how to show it, and how to hand the object back to
// the list: its ListHandBack) and calls objectwindows::open. Each window
// registers one opener for its kind; an opener creates a new instance, runs
// its InitForm with what the request carries and shows it (modal when
// request.modal, else modeless).
//
// Registering a window. In the window's folder, a registration function
// (e.g. accounts::registerWindows()) makes one call per window kind:
//
//   objectwindows::setOpener(ObjectWindow::User, [](ObjectWindowRequest& r) {
//     auto* w = new frmUser;                       // a new instance per run
//     if (!w->InitForm(w, r.creating)) { delete w; return false; }
//     r.modal ? platform::ui::exec(*w) : platform::ui::show(*w);
//     return true;                                 // the window was shown
//   });
//
// and console/app/main.cpp calls that registration function once at start-up.
// Tests register fakes the same way and undo them with resetOpeners().
//
// Until a window registers, open() writes "<window> is not available in this
// version." into the main window's status bar and answers false.
#pragma once

#include "console/main-window/objectlistmodel.h"

#include <QString>

#include <functional>

enum class ObjectWindow {
  User,              // frmUser: creating (CreatingUser) or editing the selected user
  Group,             // frmGroup: creating (CreatingNewGroup) or editing; isLocal is Islocal
  MachineAccounts,   // frmAddMachineAccounts: always modeless, its InitForm answers nothing
  Copy,              // frmCopy: objectType 1 user, 2 group; modal
  AccountModals,     // frmAccountModals: account lockout and password policy of the domain
  UserTerminal,      // frmUserTerminal: server and name (the user) are its InitForm's arguments
  ADUser,            // frmADUser: the selected user's directory sheet
  ADGroup,           // frmADGroup
  ADComputer,        // frmADComputer
  ADContact,         // frmADContact: adsPath ("" when creating), creating
  ADShare,           // frmADShare: as the contact sheet
  ADPrinter,         // frmADPrinter: as the contact sheet (the console only edits printers)
  ADObjectSelector,  // frmADObjectSelector: writes the chosen kind, upper-cased, into choice
  GPOLinks,          // frmGPOLinks: the five targets below
  AuditPolicy,       // frmAuditPolicy: server, domain and domainFocus
  AppSettings,       // frmAppSettings: the preferences, modal over the main window
  AddOnManager,      // frmAddOnManager: modal over the main window
  About,             // frmStartup as the about box, modal over the main window
  Reporter,          // frmReporter on the objects of the list, as the main window's report command opens it
  ReporterPreset,    // frmReporter on the selected objects: adsPath is the item to select ("" none), reportCategory the code
  EventChooser,      // frmEventChooser: name (the computer), domain and server (its PDCName)
  QueryTool,         // frmQueryTool: the one shared report database query tool, modeless
};

// The window's name as the user sees it in messages ("frmUser").
QString objectWindowName(ObjectWindow kind);

// How a window hands an object back to the main window's list: addToList
// adds a new object's item and makes it the selected one; changeInList
// replaces the item whose key is given (the key may change with the item).
// The main window fills both for the kind of window: the account dialog's
// new account is sorted in once as the only selected item, and its renamed
// account keeps its place. An empty one is skipped. A window that opens
// another for the same object passes its hand-back on.
struct ListHandBack {
  std::function<void(const ListItem& item)> addToList;
  std::function<void(const QString& key, const ListItem& item)> changeInList;
};

struct ObjectWindowRequest : ListHandBack {
  ObjectWindow kind = ObjectWindow::User;
  bool modal = false;          // show modal (new objects, the chooser, copy) or modeless

  // Mode.
  bool creating = false;       // CreatingUser, CreatingNewGroup, CreateNewContact, NewFileShare, NewPrinter
  bool isLocal = false;        // frmGroup.Islocal, set before its InitForm
  int objectType = 0;          // frmCopy: 1 user, 2 group
  int reportCategory = 0;      // ReporterPreset: the category code whose computer-data boxes are ticked

  // The target: the object list's selected item when the command ran.
  QString name;                // its Text (the user name for UserTerminal)
  QString adsPath;             // its Key, or the target ADsPath (GPOLinks); "" when creating
  int smallIcon = 0;           // its SmallIcon (object kind)

  // The domain context when the command ran.
  QString domain;              // modMain::GetCurrentDomainName
  QString server;              // "\\" + the domain controller (or the managed computer); PDCName
  QString domainDN;            // distinguished name of the domain ("" outside directory domains)
  int domainMode = 0;          // ConsoleDomainType: 0 none, 1 NT 4, 2 mixed, 3 native
  bool singleComputerMode = false;
  QString computerModeDomain;  // the domain that was current when single-computer mode began
  QString container;           // where new directory objects go (ADsPath)

  // Group policy links and audit policy.
  bool isOUDomainTarget = false;
  bool isComputerTarget = false;
  QString targetComputer;
  bool domainFocus = true;

  // Answers.
  QString choice;              // ADObjectSelector: "USER", "GROUP", "COMPUTER", "CONTACT", "FILE SHARE", "PRINTER"; "" on Cancel
};

namespace objectwindows {

// True when the window was shown (a modal one has closed again); false when
// its InitForm declined (it has told the user why) or no window is registered.
using Opener = std::function<bool(ObjectWindowRequest& request)>;

void setOpener(ObjectWindow kind, Opener opener);
bool hasOpener(ObjectWindow kind);
void resetOpeners();

// Runs the registered opener; without one, the status-bar note and false.
bool open(ObjectWindowRequest& request);

// The report front-end on the selected objects with the boxes of the report
// category ticked, after the list item of itemKey (none when "") is selected.
bool openReporterPreset(const QString& itemKey, int category);

}  // namespace objectwindows
