/*
 * Registers two openers, callbacks that create a window, run its InitForm with the request's names
 * and hand it to showModeless, which shows or deletes it.
 */
#include "console/logs-reports-ui/registration.h"

#include "console/logs-reports-ui/frmauditpolicy.h"
#include "console/logs-reports-ui/frmeventchooser.h"
#include "console/logs-reports-ui/modeless.h"
#include "console/main-window/objectwindows.h"

namespace logsreports {

void registerWindows() {
  objectwindows::setOpener(ObjectWindow::EventChooser, [](ObjectWindowRequest& r) {
    auto* chooser = new frmEventChooser;
    chooser->InitForm(chooser, r.name, r.domain, r.server);
    // The fixed true shows the chooser whatever InitForm did; the audit window below can decline.
    return showModeless(chooser, true);
  });
  objectwindows::setOpener(ObjectWindow::AuditPolicy, [](ObjectWindowRequest& r) {
    auto* window = new frmAuditPolicy;
    // In single-computer mode the current "domain" is the managed computer.
    return showModeless(window, window->InitForm(r.server, r.domain, r.domainFocus, window));
  });
}

}  // namespace logsreports
