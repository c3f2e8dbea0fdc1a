// The computer commands that do not go through the ping gate, or not only:
// browsing to the computer, the properties tabs, the synchronisation of
// domain controllers, browse-list visibility, a user's terminal-server
// settings and the switch to the selected computer's local accounts.
#include "console/main-window/frmmain.h"

#include "console/core/viewflags.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/objectwindows.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

namespace com = platform::com;
namespace ui = platform::ui;

// Codes 4 and 8 of ViewType are the views this command accepts. In another view, or with nothing
// selected, the gate is not entered and the pointer is only switched on and off again.
void frmMain::mnuConnect_Click() {
  ShowMainHourglass();
  const bool computerView = ViewType == 4 || ViewType == 8;
  if (!GetSelectedItemText().isEmpty() && computerView) runGatedCommand(64);
  HideMainHourglass();
}

// Index travels through the gate as the number of the properties tab to open, under operation code
// 16. Values outside 0 to 4 are dropped without a message.
void frmMain::mnuCompPropertiesArea_Click(int Index) {
  if (Index >= 0 && Index <= 4) runGatedCommand(16, Index);
}

namespace {

// One kind of synchronisation: opcode goes to netx::DcOperations unchanged, and the three texts
// are shown through QString::fromLatin1, so they must stay within Latin-1.
struct SyncCommand {
  qint32 opcode;
  const char* prompt;
  const char* success;
  const char* failure;
};

const SyncCommand kFullPDC{4, "Are you sure you want to synchronize the entire domain?", "Synchronization has begun successfully.",
                           "The synchronization request could not be completed."};
const SyncCommand kFullBDC{3, "Are you sure you want to perform a full synchronization against the PDC?",
                           "Synchronization has begun successfully.", "The synchronization request could not be completed."};
const SyncCommand kPartialBDC{2, "Are you sure you want to perform a partial replication against the PDC?",
                              "Replication has begun successfully.", "The replication request could not be completed."};

// Asks, sends the Netlogon control function to target and reports. An empty
// target would address this machine's own Netlogon service: refused.
void synchronise(frmMain& w, const QString& target, const SyncCommand& c, bool busyPointer) {
  // Two backslashes with no name after them count as empty too, since callers put that prefix
  // before the name. The test stands before the pointer change, so this return has no hourglass to
  // take back.
  if (target.isEmpty() || target == QLatin1String("\\\\")) return;
  if (busyPointer) w.ShowMainHourglass();
  // Any answer but Yes skips the request and its report, yet still reaches the pointer reset at
  // the end.
  if (modMain::ConfirmWarning(QString::fromLatin1(c.prompt)) == ui::vbYes) {
    bool ok = false;
    // A false result and a thrown com::Error end in the same failure text. Catching the error here
    // also lets control reach HideMainHourglass; otherwise the busy pointer would stay.
    try {
      ok = netx::DcOperations(w.netX(), target, c.opcode);
    } catch (const com::Error&) {
      ok = false;
    }
    ui::MsgBox(QString::fromLatin1(ok ? c.success : c.failure), ui::vbInformation);
  }
  if (busyPointer) w.HideMainHourglass();
}

}  // namespace

// The target is the current domain's controller, whatever item is selected, and it already carries
// its leading backslashes, so none are added here.
void frmMain::mnuFullPDCSync_Click() { synchronise(*this, modMain::GetCurrentDomainPDC(), kFullPDC, true); }

// Works on the selected computer: the item text BDC1 becomes the target \\BDC1. Without a
// selection nothing is asked or sent.
void frmMain::mnuFullBDCSync_Click() {
  const QString name = GetSelectedItemText();
  if (!name.isEmpty()) synchronise(*this, QStringLiteral("\\\\") + name, kFullBDC, true);
}

// Same path as the full synchronisation, but with opcode 2 and with the pointer left as it is.
void frmMain::mnuPartialBDCSync_Click() {
  const QString name = GetSelectedItemText();
  if (!name.isEmpty()) synchronise(*this, QStringLiteral("\\\\") + name, kPartialBDC, false);
}

namespace {

// SetServerShowHide on the computer, and the outcome reported: "removed
// from"/"disappears" or "added to"/"reappears", "hidden" or "shown".
void setBrowseListVisibility(frmMain& w, const QString& name, bool hidden) {
  bool ok = false;
  try {
    // The name goes to the call without backslashes; they are added only for the message text
    // below. An exception counts as a refusal, so one of the two messages appears in either case.
    ok = netx::SetServerShowHide(w.netX(), name, hidden);
  } catch (const com::Error&) {
    ok = false;
  }
  const QString computer = QStringLiteral("Computer \\\\") + name;
  if (ok)
    ui::MsgBox(computer + (hidden ? QStringLiteral(" was successfully removed from") : QStringLiteral(" was successfully added to")) +
                   QStringLiteral(" the browse list.  This change will not be reflected immediately.  Depending on your network "
                                  "configuration, it may be several minutes or even an hour before this computer ") +
                   (hidden ? QStringLiteral("disappears.") : QStringLiteral("reappears.")),
               ui::vbInformation);
  else
    ui::MsgBox(computer + (hidden ? QStringLiteral(" could not be hidden.") : QStringLiteral(" could not be shown.")) +
                   QStringLiteral("  It may not be currently on the network, or you may lack administrative rights needed to make "
                                  "this change."),
               ui::vbExclamation);
}

}  // namespace

// Hiding needs a Yes first, because a hidden primary domain controller can keep workstations from
// logging on. The selected name is read once, before the question, so the computer named in the
// prompt is the one that gets hidden.
void frmMain::mnuVisibilityHide_Click() {
  const QString name = GetSelectedItemText();
  if (name.isEmpty()) return;
  if (ui::MsgBox(QStringLiteral("Are you sure you want to hide \\\\") + name + QStringLiteral("?\n\n") +
                     QStringLiteral("DO NOT hide this computer if it is acting as a primary domain controller (PDC).  Doing so "
                                    "may prevent workstations from logging onto the domain and may take registry editing to fix."),
                 ui::vbExclamation | ui::vbYesNo) != ui::vbYes)
    return;
  setBrowseListVisibility(*this, name, true);
}

// Showing a computer again runs at once, without a question, and reports through the same helper
// as hiding.
void frmMain::mnuVisibilityShow_Click() {
  const QString name = GetSelectedItemText();
  if (!name.isEmpty()) setBrowseListVisibility(*this, name, false);
}

void frmMain::mnuUserTerminalServer_Click() {
  ObjectWindowRequest r = windowRequest(ObjectWindow::UserTerminal);
  objectwindows::open(r);
}

// Runs the toggle button's own handler, so that the menu item and the button cannot drift apart.
void frmMain::mnuLocalUsersGroups_Click() { cmdToggleDomain_Click(); }
