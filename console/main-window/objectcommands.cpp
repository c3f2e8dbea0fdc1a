// The commands that open the account dialogs and the directory property
// sheets for a new object or for the object selected in the list, the copy
// dialog, and publishing a printer. The windows themselves register through
// objectwindows.h; a command only chooses the window, its mode and how it is
// shown, and frames it with the busy pointer and the status text.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/directory/sidtext.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/objectwindows.h"
#include "platform/ui/ui.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeView>

namespace ui = platform::ui;

// Takes the selection and the domain as they are now; a later change of selection does not reach
// the request. The callbacks hold this, so they may run only while the main window exists.
ObjectWindowRequest frmMain::windowRequest(ObjectWindow kind, int objectType) {
  const DomainContext& domain = console().domain;
  ObjectWindowRequest r;
  r.kind = kind;
  r.objectType = objectType;
  r.name = GetSelectedItemText();
  r.adsPath = GetSelectedItemKey();
  r.smallIcon = GetSelectedItemIcon();
  r.domain = modMain::GetCurrentDomainName();
  r.server = modMain::GetCurrentDomainPDC();
  r.domainDN = domain.CurrentDomainDN;
  r.domainMode = domain.ConsoleDomainType;
  r.singleComputerMode = domain.SingleComputerMode;
  r.computerModeDomain = domain.SingleComputerDomain;
  // The user dialog and the copy of a user list their account their own way.
  if (kind == ObjectWindow::User || (kind == ObjectWindow::Copy && objectType == 1)) {
    // With addAccountItem a duplicate key leaves the old row standing, and updateListItem
    // overwrites the row where it is. The pair below replaces a row by removing it and adding it
    // again.
    r.addToList = [this](const ListItem& item) { addAccountItem(item); };
    r.changeInList = [this](const QString& key, const ListItem& item) { updateListItem(key, item); };
  } else {
    r.addToList = [this](const ListItem& item) { addListItem(item); };
    r.changeInList = [this](const QString& key, const ListItem& item) { changeListItem(key, item); };
  }
  return r;
}

ComputerWindowRequest frmMain::computerRequest(qint16 code, const QString& computer, qint32 tab) {
  const DomainContext& domain = console().domain;
  ComputerWindowRequest r;
  r.code = code;
  r.computer = computer;
  r.tab = tab;
  r.itemKey = GetSelectedItemKey();
  // The custom list and, further down, the workgroup are recognised by the exact text on screen.
  // Changing either caption means changing the comparison here as well.
  r.customList = lstCompCategories->currentText() == QLatin1String("Custom Computer List");
  r.domain = modMain::GetCurrentDomainName();
  r.domainController = modMain::GetCurrentDomainPDC();
  r.viewingDomain = domain.IsDomainSelected;
  r.workgroupLabel = lblDomain->text() == QLatin1String("Workgroup:");
  r.singleComputerMode = domain.SingleComputerMode;
  r.targets = OperationTargets;
  r.owner = this;
  return r;
}

// The order of the tests decides where a new object goes: the container last opened when ViewType
// is 256, then the configured OU in single-OU mode, and otherwise the Users container on the
// domain's PDC.
QString frmMain::newObjectContainer() {
  if (ViewType == 256) return LastContainerOpened;
  if (modMain::IsSingleOUMode()) return console().settings.OUPath;
  QString pdc = modMain::GetCurrentDomainPDC();
  const QString bare = pdc.startsWith(QLatin1String("\\\\")) ? pdc.mid(2) : pdc;
  return QStringLiteral("LDAP://") + bare + QStringLiteral("/CN=Users,") + modMain::GetPDCDomainDN(pdc);
}

void frmMain::addListItem(const ListItem& item) {
  const int existing = lstViewNetItems->rowOfKey(item.key);
  // The model refuses a key it already holds, so the old row has to go before the new one can be
  // added.
  if (existing >= 0) lstViewNetItems->removeRow(existing);
  lstViewNetItems->add(item);
  clearSelection();
  // Looked up again after the add, because a sorted list may have moved the item away from the end
  // where it was appended.
  const int row = lstViewNetItems->rowOfKey(item.key);
  selectItem(row);
  lstViewNet->scrollTo(lstViewNetItems->index(row, 0));
}

// Replaces a row by removal and a fresh add, so that a sorted list puts the item in its new place.
// An unknown key changes nothing, and the clash test comes before the removal, so a refused change
// leaves the old row intact.
void frmMain::changeListItem(const QString& key, const ListItem& item) {
  const int row = lstViewNetItems->rowOfKey(key);
  if (row < 0) return;
  if (item.key != key && lstViewNetItems->rowOfKey(item.key) >= 0) return;  // would clash with another item
  lstViewNetItems->removeRow(row);
  lstViewNetItems->add(item);
  selectItem(lstViewNetItems->rowOfKey(item.key));
}

// Adds the item, sorts the list once and leaves it as the only selected row. If the key is already
// listed the add is refused, and the existing row is selected with its old content.
void frmMain::addAccountItem(const ListItem& item) {
  lstViewNetItems->add(item);
  const bool wasSorted = lstViewNetItems->sorted();
  // Switching sorting on sorts at once, while switching it off only drops the flag and keeps the
  // order. An unsorted list is thus put in order now, but later additions go to its end again.
  lstViewNetItems->setSorted(true);
  lstViewNetItems->setSorted(wasSorted);
  selectOnlyItem(lstViewNetItems->rowOfKey(item.key));
}

// Overwrites the item in its row, so its position stays put even if the new text would sort
// elsewhere. itemChanged must follow: it brings the key index up to date when the key differs, and
// tells the view to repaint.
void frmMain::updateListItem(const QString& key, const ListItem& item) {
  const int row = lstViewNetItems->rowOfKey(key);
  if (row < 0) return;
  lstViewNetItems->item(row) = item;
  lstViewNetItems->itemChanged(row);
}

void frmMain::selectOnlyItem(int row) {
  const bool multi = MultiSelect();
  // Single selection holds only while the row is being chosen; the mode saved above is put back at
  // the end. A row of -1 clears the selection and selects nothing.
  setMultiSelect(false);
  clearSelection();
  selectItem(row);
  lstViewNet->scrollTo(lstViewNetItems->index(row, 0));
  setMultiSelect(multi);
}

namespace {

// "You can only edit one ... at a time." when several items are selected.
bool singleSelection(frmMain& w, const char* what) {
  // Zero selected rows pass too, so the callers test for an empty selection first.
  if (w.selectedCount() <= 1) return true;
  ui::MsgBox(QStringLiteral("You can only edit one %1 at a time.").arg(QLatin1String(what)), ui::vbExclamation);
  return false;
}

}  // namespace

// A dialog for a new object: modal, the busy pointer for its whole life.
void frmMain::openNewObjectWindow(ObjectWindow kind, bool isLocal) {
  ObjectWindowRequest r = windowRequest(kind);
  r.creating = true;
  r.isLocal = isLocal;
  r.modal = true;
  // windowRequest filled this with the selected item's key, which must not pass for the path of an
  // object that does not exist yet.
  r.adsPath.clear();
  r.container = newObjectContainer();
  ShowMainHourglass();
  objectwindows::open(r);
  HideMainHourglass();
}

// A directory sheet for the selected object: modeless, the status text while it reads.
void frmMain::openDirectorySheet(ObjectWindow kind, const char* what) {
  if (GetSelectedItemText().isEmpty()) return;
  ObjectWindowRequest r = windowRequest(kind);
  // Tested before the busy frame, because the frame ends by blanking the status text and would
  // wipe out the message that open leaves there.
  if (!objectwindows::hasOpener(kind)) {
    objectwindows::open(r);  // says in the status bar that the sheet is missing
    return;
  }
  ShowMainHourglass();
  SetStatusText(QStringLiteral("Retrieving Active Directory information for %1 ").arg(QLatin1String(what)) + r.name +
                    QStringLiteral("..."),
                false);
  // Lets the pointer and the status text be painted before open holds up the event loop. Events
  // handled here may change the selection, but r was built earlier and still names the original
  // object.
  DoEvents();
  objectwindows::open(r);
  HideMainHourglass();
  SetStatusText(QString(), false);
  DoEvents();
}

void frmMain::mnuAddUser_Click() { openNewObjectWindow(ObjectWindow::User); }

void frmMain::mnuAddLocalGroup_Click() { openNewObjectWindow(ObjectWindow::Group, true); }

void frmMain::mnuAddDomainGroup_Click() { openNewObjectWindow(ObjectWindow::Group, false); }

void frmMain::mnuAddAnyGroup_Click() { openNewObjectWindow(ObjectWindow::Group, false); }

void frmMain::mnuAddContact_Click() { openNewObjectWindow(ObjectWindow::ADContact); }

void frmMain::mnuAddFileShare_Click() { openNewObjectWindow(ObjectWindow::ADShare); }

// Differs from openNewObjectWindow in leaving modal at the request's default and in keeping the
// selected item's key in adsPath.
void frmMain::mnuAddCompAccount_Click() {
  ObjectWindowRequest r = windowRequest(ObjectWindow::MachineAccounts);
  r.creating = true;
  r.container = newObjectContainer();
  ShowMainHourglass();
  objectwindows::open(r);
  HideMainHourglass();
}

void frmMain::mnuUserProps_Click() {
  // The empty test comes first, so with nothing selected the command ends without a message; the
  // message box appears only for two or more rows.
  if (GetSelectedItemText().isEmpty() || !singleSelection(*this, "user")) return;
  ObjectWindowRequest r = windowRequest(ObjectWindow::User);
  ShowMainHourglass();
  objectwindows::open(r);
  HideMainHourglass();
}

void frmMain::EditNTGroup() {
  if (GetSelectedItemText().isEmpty() || !singleSelection(*this, "group")) return;
  ObjectWindowRequest r = windowRequest(ObjectWindow::Group);
  r.isLocal = r.smallIcon == ObjectKind::local;  // an NT local group (4) or a domain local group ("local")
  ShowMainHourglass();
  objectwindows::open(r);
  HideMainHourglass();
}

void frmMain::mnuEditGroup_Click() {
  if (!GetSelectedItemText().isEmpty()) EditNTGroup();
}

// An objectType of 1 copies a user and 2 a group. The number also steers windowRequest, which
// gives a user copy the account callbacks and a group copy the ordinary ones.
void frmMain::copyObject(int objectType) {
  ObjectWindowRequest r = windowRequest(ObjectWindow::Copy, objectType);
  r.modal = true;
  objectwindows::open(r);
}

void frmMain::mnuCopyUser_Click() { copyObject(1); }

void frmMain::mnuCopyGroup_Click() { copyObject(2); }

void frmMain::mnuEditUserAD_Click() { openDirectorySheet(ObjectWindow::ADUser, "user"); }

void frmMain::mnuEditGroupAD_Click() { openDirectorySheet(ObjectWindow::ADGroup, "group"); }

void frmMain::mnuEditComputerAD_Click() { openDirectorySheet(ObjectWindow::ADComputer, "computer"); }

void frmMain::mnuEditContact_Click() { openDirectorySheet(ObjectWindow::ADContact, "contact"); }

void frmMain::mnuEditFileShare_Click() { openDirectorySheet(ObjectWindow::ADShare, "file share"); }

void frmMain::mnuEditPrinter_Click() { openDirectorySheet(ObjectWindow::ADPrinter, "printer"); }

void frmMain::BeginUserADEditing() { mnuEditUserAD_Click(); }

void frmMain::BeginGroupADEditing() { mnuEditGroupAD_Click(); }

void frmMain::BeginComputerADEditing() { mnuEditComputerAD_Click(); }

void frmMain::mnuAddPrinter_Click() {
  ShowMainHourglass();
  const QString path = ui::InputBox(
      QStringLiteral("Please enter the UNC Path to the printer you wish to publish (e.g. \\\\ComputerName\\PrinterShareName)"),
      QStringLiteral("Enter Printer Path"));
  // An empty path, as when the box is cancelled, publishes nothing and skips the refresh, yet
  // still falls through to restore the pointer.
  if (!path.isEmpty()) {
    modMain::PublishPrinter(path, newObjectContainer());
    RefreshCurrentView();
  }
  HideMainHourglass();
}
