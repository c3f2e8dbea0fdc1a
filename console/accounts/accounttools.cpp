/*
 * Registers one opener for each of five window kinds; each builds its window, readies it with
 * InitForm and passes it to show. Where InitForm answers false, the window is deleted unseen and
 * the opener answers false. The copy window, and the group window when creating, have closed by
 * the time their opener returns, while the others stay open beside the main window.
 */
#include "console/accounts/accounttools.h"

#include "console/accounts/frmaccountmodals.h"
#include "console/accounts/frmaddmachineaccounts.h"
#include "console/accounts/frmcopy.h"
#include "console/accounts/frmgroup.h"
#include "console/accounts/frmuserterminal.h"
#include "console/main-window/objectwindows.h"

#include "platform/ui/ui.h"

#include <QDialog>

namespace accounts {

namespace {

// Shows a window the opener has readied: modal (and gone when it closes) or
// modeless (gone when it is closed).
bool show(QDialog* window, bool modal) {
  if (modal) {
    platform::ui::exec(*window);
    delete window;
  } else {
    window->setAttribute(Qt::WA_DeleteOnClose);
    platform::ui::show(*window);
  }
  // True says that the window was shown, not that the user confirmed it.
  return true;
}

}  // namespace

void registerToolWindows() {
  objectwindows::setOpener(ObjectWindow::Group, [](ObjectWindowRequest& r) {
    auto* w = new frmGroup;
    // The request's values are set first so that they are in place when InitForm runs.
    w->Islocal = r.isLocal;
    w->listHandBack = r;
    if (!w->InitForm(r.creating)) {
      delete w;
      return false;
    }
    return show(w, r.creating);
  });
  objectwindows::setOpener(ObjectWindow::Copy, [](ObjectWindowRequest& r) {
    auto* w = new frmCopy;
    w->listHandBack = r;
    w->InitForm(r.objectType);
    return show(w, true);
  });
  objectwindows::setOpener(ObjectWindow::MachineAccounts, [](ObjectWindowRequest&) {
    auto* w = new frmAddMachineAccounts;
    w->InitForm();
    return show(w, false);
  });
  objectwindows::setOpener(ObjectWindow::AccountModals, [](ObjectWindowRequest&) {
    auto* w = new frmAccountModals;
    if (!w->InitForm()) {
      delete w;
      return false;
    }
    return show(w, false);
  });
  objectwindows::setOpener(ObjectWindow::UserTerminal, [](ObjectWindowRequest& r) {
    auto* w = new frmUserTerminal;
    if (!w->InitForm(r.server, r.name)) {
      delete w;
      return false;
    }
    return show(w, false);
  });
}

}  // namespace accounts
