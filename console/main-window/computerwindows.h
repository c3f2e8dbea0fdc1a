// How the ping gate opens the computer administration windows, which live
// in console/computer-admin/ (and the event log windows in their folder).
//
// The gate fills a ComputerWindowRequest for the operation code of the
// command (2 services, 4 sessions, 8 open resources, 1 shares, 32 shutdown,
// 256 message, 2048 network speed, 4096 devices, ...; the codes of the
// pending computer operation) and calls computerwindows::open. Each window
// registers one opener for its code; the opener creates a new window, runs
// its InitForm with what the request carries and shows it modeless. Its
// answer is the InitForm's: false when the window declined (it has told the
// user why, except the network speed window, whose refusal the gate reports).
//
//   computerwindows::setOpener(2, [](ComputerWindowRequest& r) {
//     auto* w = new frmServices(r);
//     if (!w->InitForm(w)) { delete w; return false; }
//     platform::ui::show(*w);
//     return true;
//   });
//
// Until a window registers, open() writes "<operation> is not available in
// this version." into the main window's status bar and answers true, so that
// the gate adds no message of its own.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct ComputerWindowRequest {
  qint16 code = 0;             // the pending computer operation code
  QString computer;            // the computer the gate reached: the selected item's text, no "\\"
  qint32 tab = 0;              // the computer properties window's tab

  // The main window when the command ran (modMain's selected item and domain procedures).
  QString itemKey;             // GetSelectedItemKey: in the custom list the computer's "WinNT://" path
  bool customList = false;     // the category chooser read "Custom Computer List"
  QString domain;              // GetCurrentDomainName
  QString domainController;    // GetCurrentDomainPDC: "\\" + controller; in single-computer mode the computer
  bool viewingDomain = false;  // IsViewingDomain: the current entry is a domain, not a workgroup
  bool workgroupLabel = false; // lblDomain read "Workgroup:"
  bool singleComputerMode = false;
  QStringList targets;         // the selected items' texts, in list order (shutdown, messages)
  QWidget* owner = nullptr;    // the main window: windows are placed and centred on it

  // The computer without leading backslashes.
  QString computerName() const {
    QString name = computer;
    while (name.startsWith(QLatin1Char('\\'))) name.remove(0, 1);
    return name;
  }
};

namespace computerwindows {

using Opener = std::function<bool(ComputerWindowRequest& request)>;

void setOpener(qint16 code, Opener opener);
bool hasOpener(qint16 code);
void resetOpeners();

// Runs the registered opener; without one, the status-bar note and true.
bool open(ComputerWindowRequest& request);

}  // namespace computerwindows
