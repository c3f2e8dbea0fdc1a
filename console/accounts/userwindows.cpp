/*
 * Registers the opener that builds a frmUser for each request, connects it to the main window and
 * runs it modal or modeless.
 */
#include "console/accounts/userwindows.h"

#include "console/accounts/frmuser.h"

#include "console/core/consolecontext.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "console/main-window/objectwindows.h"

#include "platform/ui/ui.h"

#include <memory>

namespace accounts {

void registerUserWindows() {
  objectwindows::setOpener(ObjectWindow::User, [](ObjectWindowRequest& request) {
    auto dialog = std::make_unique<frmUser>(&MainWindow());
    dialog->BeginUserADEditing = [] { MainWindow().BeginUserADEditing(); };
    dialog->listHandBack = request;
    if (!dialog->InitForm(request.creating)) return false;
    if (request.modal) {
      platform::ui::exec(*dialog);
      return true;
    }
    // A modeless dialog outlives this call, so ownership passes from the unique_ptr to Qt, which
    // deletes it on close; a failed InitForm or a modal run leaves deletion to the unique_ptr.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    platform::ui::show(*dialog.release());
    return true;
  });
}

}  // namespace accounts
