#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "platform/shell/shell.h"

bool CLanbridgeCtrl::ShellPlus(const QString& ShellName) {
  // The shell opens its own copy of the text later, on the application's
  // thread; nobody waits for it and its answer is not reported. A detached
  // worker could still be running when a short-lived host returns from main.
  platform::shell::ShellExecuteLater(lanbridge::ansi(ShellName));
  return true;
}

bool CLanbridgeCtrl::ShellPrinter(const QString& PrinterPath, qint32 PrinterCommand, qint32 WinHandle) {
  using namespace platform::shell;
  static constexpr PrinterAction kActions[] = {PRINTACTION_OPENNETPRN, PRINTACTION_PROPERTIES, PRINTACTION_NETINSTALLLINK};
  // Commands 1 to 3; any other calls nothing. The shell's answer is not reported.
  if (PrinterCommand >= 1 && PrinterCommand <= 3)
    SHInvokePrinterCommand(kActions[PrinterCommand - 1], lanbridge::ansi(PrinterPath));
  return true;
}
