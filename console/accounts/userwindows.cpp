#include "accounts/userwindows.h"

#include "accounts/frmuser.h"

#include "main-window/frmmain.h"
#include "main-window/objectwindows.h"
#include "startup-settings/consolecontext.h"

#include "platform/ui/ui.h"

#include <memory>

namespace accounts {

void registerUserWindows() {
  objectwindows::setOpener(ObjectWindow::User, [](ObjectWindowRequest& request) {
    auto dialog = std::make_unique<frmUser>(&console().MainWindow());
    dialog->BeginUserADEditing = [] { console().MainWindow().BeginUserADEditing(); };
    if (!dialog->InitForm(request.creating)) return false;
    if (request.modal) {
      platform::ui::exec(*dialog);
      return true;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    platform::ui::show(*dialog.release());
    return true;
  });
}

}  // namespace accounts
