// A SID in its text form turned into an account name through the Lanbridge
// control, and publishing a shared printer in the directory.
#pragma once

#include <QString>

namespace modMain {

// "S-1-<authority>-<sub>-<sub>...": asks the control on server for the
// account's name. At most 8 sub-authorities are passed, each as its signed
// 32-bit form. True when the control resolved it; account then holds the
// name. A text that is no SID (no "S-1-", a piece that is no number, no
// sub-authority or more than 8) gives False without asking.
bool SidStringToAccountName(const QString& server, QString& account, const QString& sid);

// Publishes the printer share uncName in the directory container at
// containerPath (an ADsPath) through "OlePrn.DSPrintQueue.1" and reports the
// outcome in a message box. Needs a console on Windows 2000 or later.
void PublishPrinter(const QString& uncName, const QString& containerPath);

}  // namespace modMain
