/*
 * Carries out printer commands in a fixed order: check the action, split "\\SERVER\printer", reach
 * the server, find the printer, then call the installed handler. Each step returns its own error,
 * so the handler sees only commands for printers that exist.
 */
#include "platform/shell/shell.h"

#include "platform/shell/printerstore_p.h"
#include "platform/world/internal.h"

namespace platform::shell {

namespace {

// Being local to the function, the handler is built on first use, whatever the order in which
// other static objects start.
PrinterHandler& installedHandler() {
  static PrinterHandler handler;
  return handler;
}

}  // namespace

Status SHInvokePrinterCommand(PrinterAction action, const QString& printerName) {
  if (action != PRINTACTION_PROPERTIES && action != PRINTACTION_NETINSTALLLINK && action != PRINTACTION_OPENNETPRN)
    return ERROR_INVALID_PARAMETER;
  if (!printerName.startsWith(QLatin1String("\\\\"))) return ERROR_INVALID_PRINTER_NAME;
  const QString rest = printerName.mid(2);
  const qsizetype slash = rest.indexOf(QLatin1Char('\\'));
  // For "\\PS1\LASER4" rest is "PS1\LASER4" and slash is 3. A result of -1 means no separator and
  // 0 an empty server; a separator in last place means an empty printer name.
  if (slash <= 0 || slash == rest.size() - 1) return ERROR_INVALID_PRINTER_NAME;
  const QString server = rest.left(slash), printer = rest.mid(slash + 1);
  world::Target t;
  // Reaching comes before the printer search, so an unreachable server gives its network error and
  // not an invalid printer name.
  if (const Status s = world::reach(server, "SHInvokePrinterCommand", t)) return s;
  const Status found = world::guarded(
      [&]() -> Status { return store::printerExists(t, printer) ? NO_ERROR : ERROR_INVALID_PRINTER_NAME; },
      ERROR_INVALID_PRINTER_NAME);
  if (found != NO_ERROR) return found;
  // An empty handler tests false, and the command still succeeds. The server passed on is the name
  // of the reached target, not the text typed.
  if (const PrinterHandler& handler = installedHandler()) handler(action, t.name, printer);
  return NO_ERROR;
}

void setPrinterHandler(PrinterHandler handler) { installedHandler() = std::move(handler); }

}  // namespace platform::shell
