// The desktop shell: opening documents, folders and addresses, and printer
// commands. Every opening goes through one opener with one argument, limited
// to the schemes file, http, https, mailto and smb; no command line is ever
// built from the text.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace platform::shell {

// What a text names, as the opener receives it: an allowed address as it is,
// an absolute local path as a file URL, a UNC path "\\SERVER\share\..." as an
// smb URL. An empty URL when the text names nothing the shell may open (other
// schemes, relative or drive-letter paths, control characters).
CORVANA_PLATFORM_EXPORT QUrl urlFor(const QString& target);

// ShellExecute with the "open" verb: opens the target with the desktop's
// handler. False when the target is refused or the opener fails. Safe to call
// from any thread.
CORVANA_PLATFORM_EXPORT bool ShellExecute(const QString& target);

// ShellExecute without waiting: the target is opened on the application's
// thread when its event loop next runs, and the answer is not reported. No
// thread is started, so nothing outlives the program: when there is no
// application, or it ends first, nothing is opened. Safe to call from any
// thread.
CORVANA_PLATFORM_EXPORT void ShellExecuteLater(const QString& target);

// The opener: the desktop's (QDesktopServices on the application's thread)
// unless replaced, e.g. by a recording fake in tests. An empty function
// restores the desktop's.
using Opener = std::function<bool(const QUrl&)>;
CORVANA_PLATFORM_EXPORT void setOpener(Opener opener);

// Printer actions of SHInvokePrinterCommand.
enum PrinterAction : quint32 {
  PRINTACTION_PROPERTIES = 1,
  PRINTACTION_NETINSTALLLINK = 2,
  PRINTACTION_OPENNETPRN = 5,
};

// Hands a printer command for the printer "\\SERVER\printer" (its name or its
// share name) to the printer handler. ERROR_INVALID_PRINTER_NAME for a printer
// the network does not have, ERROR_INVALID_PARAMETER for another action, and
// the errors of reaching the server.
CORVANA_PLATFORM_EXPORT Status SHInvokePrinterCommand(PrinterAction action, const QString& printerName);

// The printer handler: the program installs the windows that show a queue,
// the properties, or connect a printer; until then commands are accepted and
// nothing is shown. An empty function restores that.
using PrinterHandler = std::function<void(PrinterAction, const QString& server, const QString& printer)>;
CORVANA_PLATFORM_EXPORT void setPrinterHandler(PrinterHandler handler);

}  // namespace platform::shell
