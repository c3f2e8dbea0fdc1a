/*
 * Connects three operation numbers with the windows that serve them. Each registered opener
 * creates its window, runs the InitForm call it was given, and shows the window only if that
 * answers true.
 */
#include "console/computer-admin/inventorywindows.h"

#include "console/computer-admin/frmcomputerprops2.h"
#include "console/computer-admin/frmprinters.h"
#include "console/computer-admin/frmschedule.h"
#include "console/main-window/computerwindows.h"

#include "platform/ui/ui.h"

namespace computeradmin {

namespace {

// A new window for each command, on the main window, deleted when it
// closes; shown modeless when its InitForm (init) agrees.
template <typename Window>
computerwindows::Opener opener(bool (*init)(Window&, const ComputerWindowRequest&)) {
  // init is a plain function pointer, copied into the opener. The lambdas passed below must
  // therefore capture nothing.
  return [init](ComputerWindowRequest& r) {
    auto* w = new Window(r.owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (!init(*w, r)) {
      // The window was never shown or closed, so WA_DeleteOnClose would not remove it.
      delete w;
      return false;
    }
    platform::ui::show(*w);
    return true;
  };
}

}  // namespace

void registerInventoryWindows() {
  computerwindows::setOpener(16, opener<frmComputerProps2>([](frmComputerProps2& w, const ComputerWindowRequest& r) {
    return w.InitForm(&w, r.computerName(), r.tab);
  }));
  computerwindows::setOpener(1024, opener<frmPrinters>([](frmPrinters& w, const ComputerWindowRequest& r) {
    w.InitForm(&w, r.computerName());
    // The answer of InitForm plays no part here, so this window is shown in every case.
    return true;
  }));
  computerwindows::setOpener(8192, opener<frmSchedule>([](frmSchedule& w, const ComputerWindowRequest& r) {
    return w.InitForm(&w, r.computerName());
  }));
}

}  // namespace computeradmin
