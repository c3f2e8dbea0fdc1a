#include "netcontrol/lanbridge.h"

#include "netcontrol/aboutbox.h"
#include "platform/ui/ui.h"

// Alerts and message aliases are not offered: these members answer FALSE and
// touch nothing.
bool CLanbridgeCtrl::RaiseAlert(const QString&, const QString&) { return false; }
bool CLanbridgeCtrl::GetAlertList(const QString&, QString&) { return false; }
bool CLanbridgeCtrl::AddMessageAlias(const QString&, const QString&) { return false; }
bool CLanbridgeCtrl::DeleteMessageAlias(const QString&, const QString&) { return false; }

// Answers TRUE and leaves UserName as the caller passed it.
bool CLanbridgeCtrl::GetLoggedOnUser(const QString&, QString&) { return true; }

void CLanbridgeCtrl::AboutBox() {
  if (!platform::ui::canShowWindows()) return;   // a host without windows
  lanbridge::LanbridgeAboutBox box;
  platform::ui::exec(box);
}
