// The commands of the organizational-unit view that work on any kind of
// directory object: the new-object chooser, the edit dispatch by the
// object's kind, and deleting the selected objects.
#include "console/main-window/frmmain.h"

#include "console/core/viewflags.h"
#include "console/main-window/directorydelete.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/objectwindows.h"
#include "platform/ui/ui.h"

#include <QTreeView>
#include <QSet>

#include <algorithm>

namespace ui = platform::ui;

// The chooser runs modally and leaves its answer in the request, so r.choice is read only after
// open returns. The answer is matched exactly against the words below; an empty answer, as after a
// cancel, matches none and no command runs.
void frmMain::mnuAddADObject_Click() {
  ADObjectSelected.clear();
  ObjectWindowRequest r = windowRequest(ObjectWindow::ADObjectSelector);
  r.modal = true;
  objectwindows::open(r);
  ADObjectSelected = r.choice;
  // Each word is paired with a member function pointer, so a new kind of object needs one more row
  // here and a chooser that returns the same word.
  static const std::pair<const char*, void (frmMain::*)()> kinds[] = {
      {"USER", &frmMain::mnuAddUser_Click},         {"GROUP", &frmMain::mnuAddAnyGroup_Click},
      {"COMPUTER", &frmMain::mnuAddCompAccount_Click}, {"CONTACT", &frmMain::mnuAddContact_Click},
      {"FILE SHARE", &frmMain::mnuAddFileShare_Click}, {"PRINTER", &frmMain::mnuAddPrinter_Click}};
  for (const auto& [word, command] : kinds)
    if (ADObjectSelected == QLatin1String(word)) {
      (this->*command)();
      return;
    }
}

// The edit command for the selected list item's kind; security picks the
// account dialog of users and groups instead of their directory sheet.
void frmMain::editADObject(bool security) {
  // The dispatch goes by the icon of the selected list item, which says nothing about a popup
  // opened on the tree, so that case is left alone.
  if (OrgUnitPopupOnTreeview) return;
  switch (GetSelectedItemIcon()) {
    case ObjectKind::contact: mnuEditContact_Click(); break;
    case ObjectKind::fileshare: mnuEditFileShare_Click(); break;
    case ObjectKind::local:
    case ObjectKind::global:
    case ObjectKind::universal: security ? mnuEditGroup_Click() : mnuEditGroupAD_Click(); break;
    case ObjectKind::printer: mnuEditPrinter_Click(); break;
    case ObjectKind::user: security ? mnuUserProps_Click() : mnuEditUserAD_Click(); break;
    case ObjectKind::orgunit: mnuEditOrgUnit_Click(); break;
    case ObjectKind::compaccount: mnuEditComputerAD_Click(); break;
    default: break;
  }
}

void frmMain::mnuEditAdObject_Click() { editADObject(false); }

void frmMain::mnuEditAdObjectSecurity_Click() { editADObject(true); }

// Works in two ways. With more than one object gathered, it asks once, deletes them in turn and
// reports the totals. Otherwise it deletes the selected item and reports it by name.
void frmMain::mnuDeleteADObject_Click() {
  // Nothing selected: nothing to delete (the menu is disabled then).
  if (GetSelectedItemText().isEmpty()) return;
  ShowMainHourglass();
  struct Gathered {
    QString text, key;
  };
  // Text and key are copied before anything is deleted, because removing a row shifts the ones
  // after it and would leave row numbers and item references stale.
  std::vector<Gathered> gathered;
  QSet<QString> texts;
  std::vector<int> rows;
  for (const QModelIndex& index : lstViewNet->selectionModel()->selectedRows()) rows.push_back(index.row());
  // The selection model promises no order, so the rows are sorted to delete from the top of the
  // list down.
  std::sort(rows.begin(), rows.end());
  for (const int row : rows) {
    const ListItem& item = lstViewNetItems->item(row);
    // Containers and organizational units are left out of a multiple delete, and a text already
    // seen is gathered once. The number in the question counts what remains after this.
    if (item.smallIcon == ObjectKind::container || item.smallIcon == ObjectKind::orgunit || texts.contains(item.text)) continue;
    texts.insert(item.text);
    gathered.push_back({item.text, item.key});
  }

  if (gathered.size() > 1) {
    const int n = int(gathered.size());
    if (modMain::ConfirmWarning(
            QStringLiteral("Are you sure you want to delete %1 Active Directory objects?  This is an irreversible action.").arg(n)) ==
        ui::vbYes) {
      int failures = 0;
      for (const Gathered& g : gathered) {
        // The row is looked up by key at this moment, since earlier removals have moved it. A
        // failed object keeps its row: with 5 gathered and 2 failures, 3 rows go and the message
        // says 5 marked, 3 removed.
        if (deleteDirectoryObject(g.key)) lstViewNetItems->removeRow(lstViewNetItems->rowOfKey(g.key));
        else ++failures;
        doEventsPeriodically();
      }
      ui::MsgBox(QStringLiteral("%1 were marked for deletion; %2 were removed successfully.").arg(n).arg(n - failures),
                 ui::vbInformation);
    }
    // This branch returns early, so it has to end the hourglass itself, whether the answer was yes
    // or no.
    HideMainHourglass();
    return;
  }

  const QString name = GetSelectedItemText();
  if (modMain::ConfirmWarning(QStringLiteral("Are you sure you want to delete ") + name + QStringLiteral("?")) == ui::vbYes) {
    // The key is taken before the deletion and the message box, so the right row is removed even
    // if the selection changes meanwhile.
    const QString key = GetSelectedItemKey();
    if (deleteDirectoryObject(key)) {
      ui::MsgBox(name + QStringLiteral(" was deleted successfully."), ui::vbInformation);
      lstViewNetItems->removeRow(lstViewNetItems->rowOfKey(key));
    } else {
      ui::MsgBox(name + QStringLiteral(" could not be deleted."), ui::vbExclamation);
    }
  }
  HideMainHourglass();
}
