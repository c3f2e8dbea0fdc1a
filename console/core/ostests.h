// Which Windows version the console's own machine, or another computer,
// runs: the one place the console tests it. The remote tests ask the
// Lanbridge control (console().host.NetX); an unreachable computer, one that
// refuses, or a missing control all answer false.
#pragma once

#include <QString>

namespace modMain {

bool IsWin2000OrLater();   // local major version 5 or more
bool IsLocalVista();       // local major version 6 or more

bool IsRemoteMachineXP(const QString& computer);                // exactly 5.1
bool IsRemoteMachine2003(const QString& computer);              // exactly 5.2
bool IsRemoteMachineVista(const QString& computer);             // major 6 or more
bool IsRemoteMachineWin2000OrLater(const QString& computer);    // major anything but 4

}  // namespace modMain
