// The ping gate in front of the computer operations: with VerifyIP on a
// command stores its operation code and pings the selected computer; the
// reply opens the operation's window for the computer that was pinged, the
// last failed attempt says in the status bar that the operation stops.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/core/machine.h"
#include "console/main-window/hostname.h"
#include "console/main-window/objectwindows.h"
#include "platform/outside/echowell.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui.h"

#include <QTreeView>

namespace ui = platform::ui;

namespace {

// What a gated command writes into the status bar while it works: the text
// before the computer's name; whether pending events run once so that it is
// drawn; whether it is cleared before the window is made rather than after.
struct GatedOperation {
  qint16 code;
  const char* status;
  bool paint;
  bool early;
};

constexpr GatedOperation kOperations[] = {
    {1, "Retrieving shared directories on computer \\\\", true, false},
    {2, "Determining installed services on computer \\\\", true, false},
    {4, "Retrieving user sessions on computer \\\\", true, false},
    {8, "Examining open resources on computer \\\\", true, false},
    {16, "Examining properties of computer \\\\", true, false},
    {32, nullptr, false, false},
    {64, "Attempting to connect to computer \\\\", false, false},
    {128, "Connecting to all administrative shares on computer \\\\", true, false},
    {256, nullptr, false, false},
    {512, nullptr, false, false},
    {1024, "Determining shared printers on \\\\", false, true},
    {2048, "Calculating network speed from \\\\", false, true},
    {4096, "Determining installed devices on computer \\\\", true, false},
    {8192, "Loading task information scheduled on \\\\", false, true},
    {16384, "Determining event logs on computer \\\\", true, false},
};

const GatedOperation* operation(qint16 code) {
  for (const GatedOperation& op : kOperations)
    if (op.code == code) return &op;
  return nullptr;
}

}  // namespace

void frmMain::runGatedCommand(qint16 code, qint32 propertiesTab) {
  const QString computer = GetSelectedItemText();
  const GatedOperation* op = operation(code);
  if (computer.isEmpty() || !op) return;
  ShowMainHourglass();
  if (op->status) {
    SetStatusText(QString::fromLatin1(op->status) + computer + QStringLiteral("..."), false);
    if (op->paint) DoEvents();
  }
  // The computers the window is for: the selection now, whatever it is when the reply comes.
  QStringList targets;
  for (const QModelIndex& index : lstViewNet->selectionModel()->selectedRows()) targets << lstViewNetItems->item(index.row()).text;
  if (console().settings.VerifyIP && ICMP) {
    PendingComputerOperation = code;
    PendingComputerTargets = targets;
    if (code == 16) PendingPropertiesTab = propertiesTab;
    ICMP->setHostaddress(computer);
    ICMP->Ping();
  } else {
    OperationTargets = targets;
    runPendingOperation(code, computer, propertiesTab);
  }
  HideMainHourglass();
}

void frmMain::ICMP_PingReply(const QString& host) {
  FailedPingCount = 0;
  const qint16 code = PendingComputerOperation;
  if (!operation(code)) return;
  PendingComputerOperation = 0;
  OperationTargets = PendingComputerTargets;
  PendingComputerTargets.clear();
  ShowMainHourglass();
  runPendingOperation(code, host, PendingPropertiesTab);
  HideMainHourglass();
}

void frmMain::ICMP_PingFailed() {
  ++FailedPingCount;
  if (FailedPingCount < ICMP->MaxAttempts()) return;
  SetStatusText(ICMP->hostaddress() + QStringLiteral(" failed ping test.  The operation will not continue."), false);
  FailedPingCount = 0;
  // The operation is dropped: a later reply must not open it.
  PendingComputerOperation = 0;
  PendingComputerTargets.clear();
}

bool frmMain::openAtComputer(const QString& computer) {
  // Only a host name goes to the shell: a list text that is not one opens nothing.
  return hostname::isHostName(computer) && platform::shell::ShellExecute(QStringLiteral("\\\\") + computer);
}

void frmMain::runPendingOperation(qint16 code, const QString& computer, qint32 tab) {
  if (operation(code)->early) SetStatusText(QString(), false);
  switch (code) {
    case 128:
      modMain::OpenAllAdminShares(computer);
      break;
    case 64:
      if (!openAtComputer(computer))
        ui::MsgBox(QStringLiteral("Could not establish a connection to computer \\\\") + computer, ui::vbExclamation,
                   QStringLiteral("Could not connect..."));
      break;
    case 256:
      if (console().host.HostIsVistaOrLater) {
        ui::MsgBox(QStringLiteral("Microsoft Vista and later operating systems cannot send network popup messages.  If necessary, "
                                  "connect to a pre-Vista computer with RDP and try this operation from there."),
                   ui::vbExclamation);
        return;
      }
      if (openComputerWindow_) openComputerWindow_(code, computer, tab);
      return;
    case 16384: {
      // The event log chooser, for the computer that was pinged.
      ObjectWindowRequest r = windowRequest(ObjectWindow::EventChooser);
      r.name = computer;
      objectwindows::open(r);
      break;
    }
    case 2048:
      if (openComputerWindow_ && !openComputerWindow_(code, computer, tab))
        ui::MsgBox(QStringLiteral("Relative network speed could not be calculated from \\\\") + computer +
                       QStringLiteral(".  Are you sure this computer is running?"),
                   ui::vbExclamation);
      break;
    default:
      if (openComputerWindow_) openComputerWindow_(code, computer, tab);
      if (code == 32 || code == 512) return;
      break;
  }
  SetStatusText(QString(), false);
}

void frmMain::setPingTimeToLive(int ttl) { ICMP->setTTL(ttl); }
