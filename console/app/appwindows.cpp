/*
 * Tells the main window how to open the application's own windows by registering a function for
 * each kind. Nothing is created at registration; a window comes into being when its opener is
 * called. Most of these windows are modal and live on the stack of their opener, while the
 * authentication window is modeless and lives on the heap.
 */
#include "console/app/appwindows.h"

#include "console/app/frmaddonmanager.h"
#include "console/app/frmappsettings.h"
#include "console/app/frmauthenticate.h"
#include "console/app/frmstartup.h"
#include "console/app/reportpreset.h"
#include "console/main-window/computerwindows.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "console/main-window/objectwindows.h"
#include "platform/ui/ui.h"

namespace app {

namespace {

template <class Window, class... Arguments>
void setModalOpener(ObjectWindow kind, Arguments... arguments) {
  // The arguments are captured by copy because the opener runs long after this function has
  // returned.
  objectwindows::setOpener(kind, [arguments...](ObjectWindowRequest&) {
    // The extra arguments come before the parent: the about box is built as frmStartup(true, main
    // window), the others with the parent alone.
    Window window(arguments..., &MainWindow());
    platform::ui::exec(window);
    return true;
  });
}

}  // namespace

void registerWindows() {
  setModalOpener<frmAppSettings>(ObjectWindow::AppSettings);
  setModalOpener<frmAddOnManager>(ObjectWindow::AddOnManager);
  setModalOpener<frmStartup>(ObjectWindow::About, true);
  objectwindows::setOpener(ObjectWindow::ReporterPreset, [](ObjectWindowRequest& request) {
    modMain::OpenReporterPreset(request.adsPath, request.reportCategory);
    return true;
  });
  // Authenticate with the computer the ping gate reached: the window is
  // modeless and lets go of itself when closed.
  computerwindows::setOpener(512, [](ComputerWindowRequest& request) {
    // Allocated on the heap because show returns at once; a local window would be destroyed before
    // the user saw it.
    auto* window = new frmAuthenticate(request.owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->InitForm(request.computerName());
    platform::ui::show(*window);
    return true;
  });
}

}  // namespace app
