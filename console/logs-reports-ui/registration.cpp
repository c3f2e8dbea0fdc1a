#include "logs-reports-ui/registration.h"

#include "logs-reports-ui/frmauditpolicy.h"
#include "logs-reports-ui/frmeventchooser.h"
#include "main-window/objectwindows.h"
#include "platform/ui/ui.h"

namespace logsreports {

namespace {

// Shows a new window modeless, deleted when it closes; deletes it at once
// when its InitForm declined.
template <typename Window>
bool showOrDrop(Window* window, bool ready) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (!ready) {
    delete window;
    return false;
  }
  platform::ui::show(*window);
  return true;
}

}  // namespace

void registerWindows() {
  objectwindows::setOpener(ObjectWindow::EventChooser, [](ObjectWindowRequest& r) {
    auto* chooser = new frmEventChooser;
    chooser->InitForm(chooser, r.name, r.domain, r.server);
    return showOrDrop(chooser, true);
  });
  objectwindows::setOpener(ObjectWindow::AuditPolicy, [](ObjectWindowRequest& r) {
    auto* window = new frmAuditPolicy;
    // In single-computer mode the current "domain" is the managed computer.
    return showOrDrop(window, window->InitForm(r.server, r.domain, r.domainFocus, window));
  });
}

}  // namespace logsreports
