// The ping gate in front of the computer operations: with VerifyIP on a
// command stores its operation code and pings the selected computer; the
// reply opens the operation's window for the computer that was pinged, the
// last failed attempt says in the status bar that the operation stops.
#include "main-window/frmmain.h"

#include "main-window/hostname.h"
#include "platform/outside/echowell.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui.h"
#include "startup-settings/consolecontext.h"

namespace ui = platform::ui;

namespace {

// The operation codes the gate knows.
bool knownOperation(qint16 code) {
  switch (code) {
    case 1: case 2: case 4: case 8: case 16: case 32: case 64: case 128: case 256: case 512: case 1024: case 2048:
    case 4096: case 8192: case 16384:
      return true;
    default:
      return false;
  }
}

}  // namespace

void frmMain::RunGatedCommand(qint16 code, qint32 propertiesTab) {
  const QString computer = GetSelectedItemText();
  if (computer.isEmpty()) return;
  ShowMainHourglass();
  if (console().settings.VerifyIP) {
    PendingComputerOperation = code;
    if (code == 16) PendingPropertiesTab = propertiesTab;
    ICMP->setHostaddress(computer);
    ICMP->Ping();
  } else {
    runPendingOperation(code, computer, propertiesTab);
  }
  HideMainHourglass();
}

void frmMain::ICMP_PingReply(const QString& host) {
  FailedPingCount = 0;
  const qint16 code = PendingComputerOperation;
  if (!knownOperation(code)) return;
  PendingComputerOperation = 0;
  ShowMainHourglass();
  runPendingOperation(code, host, PendingPropertiesTab);
  HideMainHourglass();
}

void frmMain::ICMP_PingFailed() {
  ++FailedPingCount;
  if (FailedPingCount < ICMP->MaxAttempts()) return;
  SetStatusText(ICMP->hostaddress() + QStringLiteral(" failed ping test.  The operation will not continue."), false);
  FailedPingCount = 0;
}

bool frmMain::openAtComputer(const QString& computer) {
  // Only a host name goes to the shell: a list text that is not one opens nothing.
  return hostname::isHostName(computer) && platform::shell::ShellExecute(QStringLiteral("\\\\") + computer);
}

void frmMain::runPendingOperation(qint16 code, const QString& computer, qint32 tab) {
  switch (code) {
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
