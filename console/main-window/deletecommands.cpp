// Deleting the objects selected in the list: users, groups, computer
// accounts, contacts, published shares and published printers. Each command
// gathers the selection, asks once, deletes object by object, reports (one
// object: its own message; several: a summary) and brings the list up to date.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/core/viewflags.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/directorydelete.h"
#include "console/main-window/imagelists.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QTreeView>
#include <QSet>

#include <algorithm>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {
// Selects the branch deleteOne takes. Four values serve six kinds, because contacts, shares and
// printers differ only in their directory class and their texts.
enum class Operation { User, Group, ComputerAccount, Directory };
}  // namespace

// What sets one delete command apart from the others, so that deleteSelected can serve them all.
// The texts are Latin-1 literals turned into QString at use. prompt, success and failure must each
// hold %1, while plural goes as it stands into the confirmation and progress texts of a multiple
// deletion.
struct frmMain::DeleteKind {
  Operation operation;
  const char* directoryClass;  // Directory and directory-mode groups
  const char* prompt;          // one object; %1 the name
  const char* plural;
  const char* success;         // %1 the name
  const char* failure;
};

const frmMain::DeleteKind kUsers{Operation::User, nullptr, "Are you sure you want to delete user %1?", "users",
                        "User %1 was deleted successfully.", "User %1 could not be deleted."};
// The class "group" counts only in directory mode; otherwise deleteOne ignores it and goes by the
// item's icon.
const frmMain::DeleteKind kGroups{Operation::Group, "group", "Are you sure you want to delete the %1 group?", "groups",
                         "The %1 group was deleted successfully.", "The %1 group could not be deleted."};
const frmMain::DeleteKind kComputerAccounts{Operation::ComputerAccount, nullptr,
                                   "Are you sure you want to remove the computer account %1?", "computer accounts",
                                   "Computer account %1 was deleted.", "Computer account %1 could not be deleted."};
const frmMain::DeleteKind kContacts{Operation::Directory, "contact", "Are you sure you want to delete the %1 contact?", "contacts",
                           "The %1 contact was deleted successfully.", "The %1 contact could not be deleted."};
const frmMain::DeleteKind kShares{Operation::Directory, "volume", "Are you sure you want to delete the %1 file share?", "file shares",
                         "The %1 file share was deleted successfully.", "The %1 file share could not be deleted."};
const frmMain::DeleteKind kPrinters{Operation::Directory, "printQueue", "Are you sure you want to delete the %1 printer?", "printers",
                           "The %1 printer was deleted successfully.", "The %1 printer could not be deleted."};

namespace {

// A copy of what the deletion needs from a list row, so that it stays usable while rows disappear
// from the list.
struct Target {
  QString name;    // the item's Text, or a directory group's "Active Directory Name" (its cn)
  QString key;     // its ADsPath
  int icon = 0;
};

}  // namespace


namespace {

// One object of the kind: true when it was deleted.
bool deleteOne(frmMain& w, const frmMain::DeleteKind& kind, const Target& t, bool several) {
  switch (kind.operation) {
    case Operation::User:
      return w.deleteListedUser(t.name);
    case Operation::ComputerAccount:
      try {
        // The machine account is addressed as a user whose name is the upper-cased computer name
        // plus "$": the item "ws01" becomes "WS01$".
        return netx::DeleteUser(w.netX(), modMain::GetCurrentDomainPDC(), t.name.toUpper() + QLatin1Char('$'));
      } catch (const com::Error&) {
        return false;
      }
    case Operation::Group:
      if (!modMain::IsADDomainMode()) {
        // Here the icon tells local groups from global ones, and the delete call needs to be told
        // which it is. A row with any other icon counts as not deleted.
        if (t.icon != ObjectKind::local && t.icon != ObjectKind::global) return false;
        try {
          return netx::DeleteGroup(w.netX(), modMain::GetCurrentDomainPDC(), t.name, t.icon == ObjectKind::local);
        } catch (const com::Error&) {
          return false;
        }
      }
      // A group in directory mode is deleted like any other directory object, with the class from
      // kGroups.
      [[fallthrough]];
    case Operation::Directory:
      // With several targets the name gathered from the list serves as the cn. For a single one
      // t.name is the shown text, which for a group is not the column that holds the cn, so an
      // empty cn is passed and deleteDirectoryObject reads it from the object.
      return deleteDirectoryObject(t.key, QString::fromLatin1(kind.directoryClass), several ? t.name : QString());
  }
  return false;
}

// The selected items in list order, each name once.
std::vector<Target> gatherSelection(const frmMain& w, bool directoryGroups) {
  std::vector<Target> targets;
  QSet<QString> names;
  std::vector<int> rows;
  for (const int row : w.selectedRows()) rows.push_back(row);
  // Sorting makes the deletion and its progress text follow the list from top to bottom, whatever
  // order the selection came in.
  std::sort(rows.begin(), rows.end());
  for (const int row : rows) {
    const ListItem& item = w.listItems().item(row);
    const QString name = directoryGroups ? item.subItems.value(0) : item.text;
    if (names.contains(name)) continue;
    names.insert(name);
    targets.push_back({name, item.key, item.smallIcon});
  }
  return targets;
}

}  // namespace

// The path shared by the delete commands. Up to one gathered target takes the single branch with
// its own question and message; more take the loop with a progress text and a summary. Each return
// after ShowMainHourglass has to call HideMainHourglass itself.
void frmMain::deleteSelected(const DeleteKind& kind) {
  if (GetSelectedItemText().isEmpty()) return;
  ShowMainHourglass();
  const bool directoryGroups = kind.operation == Operation::Group && modMain::IsADDomainMode();
  // Taken before the question and the loop. Rows leave the list as the deletion goes on, so the
  // loop must not read the selection again.
  const std::vector<Target> targets = gatherSelection(*this, directoryGroups);
  const int n = int(targets.size());
  const bool accounts = kind.operation == Operation::ComputerAccount;

  // The single branch works on what the GetSelectedItem calls report and not on targets, so it
  // also covers the case where no row was gathered.
  if (n <= 1) {
    const QString name = GetSelectedItemText();
    if (modMain::ConfirmWarning(QString::fromLatin1(kind.prompt).arg(name)) == ui::vbYes) {
      const Target selected{name, GetSelectedItemKey(), GetSelectedItemIcon()};
      const bool deleted = deleteOne(*this, kind, selected, false);
      // Machine accounts are reported in the status bar and listed afresh; the other kinds get a
      // message box and lose just their row.
      if (accounts) {
        if (deleted) RefreshMachineAccounts(modMain::GetCurrentDomainName());
        SetStatusText(QString::fromLatin1(deleted ? kind.success : kind.failure).arg(name), false);
      } else if (deleted) {
        ui::MsgBox(QString::fromLatin1(kind.success).arg(name), ui::vbInformation);
        lstViewNetItems->removeRow(lstViewNetItems->rowOfKey(selected.key));
      } else {
        ui::MsgBox(QString::fromLatin1(kind.failure).arg(name), ui::vbExclamation);
      }
    }
    HideMainHourglass();
    return;
  }

  if (modMain::ConfirmWarning(QStringLiteral("Are you sure you want to delete %1 %2?  This is an irreversible action.")
                                  .arg(n)
                                  .arg(QLatin1String(kind.plural))) != ui::vbYes) {
    HideMainHourglass();
    return;
  }
  int removed = 0;
  for (int i = 0; i < n; ++i) {
    // Counts from 1 for the reader: the first of 5 users shows "Deleting 1 of 5 users...".
    SetStatusText(QStringLiteral("Deleting %1 of %2 %3...").arg(i + 1).arg(n).arg(QLatin1String(kind.plural)), false);
    doEventsPeriodically();
    const Target& t = targets[size_t(i)];
    // A failure does not stop the run: the object keeps its row and is left out of the count. With
    // 5 targets and 2 failures the summary says 5 marked, 3 removed.
    if (!deleteOne(*this, kind, t, true)) continue;
    ++removed;
    // The row is looked up by key each time, because a removal moves the rows below it up: once
    // row 3 is gone, the former row 5 is row 4.
    if (!accounts) lstViewNetItems->removeRow(lstViewNetItems->rowOfKey(t.key));
  }
  SetStatusText(QString(), false);
  ui::MsgBox(QStringLiteral("%1 were marked for deletion; %2 were removed successfully.").arg(n).arg(removed), ui::vbInformation);
  // One refresh after the whole run takes the place of the removal row by row, and it happens even
  // when no account was deleted.
  if (accounts) RefreshMachineAccounts(modMain::GetCurrentDomainName());
  HideMainHourglass();
}

void frmMain::mnuDeleteUser_Click() { deleteSelected(kUsers); }

void frmMain::mnuDeleteGroup_Click() { deleteSelected(kGroups); }

void frmMain::mnuDeleteCompAccount_Click() { deleteSelected(kComputerAccounts); }

void frmMain::mnuDeleteContact_Click() { deleteSelected(kContacts); }

void frmMain::mnuDeleteFileShare_Click() { deleteSelected(kShares); }

void frmMain::mnuDeletePrinter_Click() { deleteSelected(kPrinters); }
