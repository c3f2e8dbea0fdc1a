/*
 * Ties operation codes to functions that build, initialise and show one window each. The opener
 * kinds differ in what they do with InitForm's answer, and all pass through openWindow, which
 * returns whether a window was shown. An opener runs only when its code is requested, so
 * registering creates no window.
 */
#include "console/computer-admin/adminwindows.h"

#include "console/computer-admin/frmdevices.h"
#include "console/computer-admin/frmmessenger.h"
#include "console/computer-admin/frmreboot.h"
#include "console/computer-admin/frmservices.h"
#include "console/computer-admin/frmsessionresources.h"
#include "console/computer-admin/frmshares.h"
#include "console/computer-admin/frmspeed.h"
#include "console/main-window/computerwindows.h"

#include "platform/ui/ui.h"

namespace computeradmin {

namespace {

// A new window for each command, deleted when it closes: init runs its
// InitForm; shown modeless when that agrees, deleted at once otherwise.
template <typename Window, typename Init>
bool openWindow(ComputerWindowRequest& r, Init init) {
  auto* w = new Window(r, r.owner);
  w->setAttribute(Qt::WA_DeleteOnClose);
  if (!init(*w)) {
    // The window was never shown, so no close event would delete it.
    delete w;
    return false;
  }
  platform::ui::show(*w);
  return true;
}

// For windows whose InitForm can refuse: its answer decides whether the window appears.
template <typename Window>
computerwindows::Opener answering() {
  return [](ComputerWindowRequest& r) { return openWindow<Window>(r, [](Window& w) { return w.InitForm(&w); }); };
}

// For windows shown whatever happens: InitForm's result, if any, is dropped and true stands in.
template <typename Window>
computerwindows::Opener alwaysShown() {
  return [](ComputerWindowRequest& r) {
    return openWindow<Window>(r, [](Window& w) {
      w.InitForm(&w);
      return true;
    });
  };
}

// One window class serves two codes; the captured flag reaches InitForm and tells them apart.
computerwindows::Opener sessionsView(bool sessions) {
  return [sessions](ComputerWindowRequest& r) {
    return openWindow<frmSessionResources>(r, [sessions](frmSessionResources& w) {
      w.InitForm(&w, sessions);
      return true;
    });
  };
}

}  // namespace

void registerAdminWindows() {
  computerwindows::setOpener(1, alwaysShown<frmShares>());
  computerwindows::setOpener(2, answering<frmServices>());
  computerwindows::setOpener(4, sessionsView(true));
  computerwindows::setOpener(8, sessionsView(false));
  computerwindows::setOpener(32, alwaysShown<frmReboot>());
  computerwindows::setOpener(256, alwaysShown<frmMessenger>());
  computerwindows::setOpener(2048, answering<frmSpeed>());
  computerwindows::setOpener(4096, answering<frmDevices>());
}

}  // namespace computeradmin
