#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "platform/shell/shell.h"

#include <system_error>
#include <thread>

bool CLanbridgeCtrl::ShellPlus(const QString& ShellName) {
  // The worker opens its own copy of the text; nobody waits for it and its
  // answer is not reported.
  try {
    std::thread([text = lanbridge::ansi(ShellName)] { platform::shell::ShellExecute(text); }).detach();
  } catch (const std::system_error&) {
    // No worker could be started: the answer is TRUE all the same.
  }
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
