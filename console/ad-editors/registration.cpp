/*
 * Connects each kind of directory window to the main window's commands by storing one opener per
 * kind. An opener for a sheet turns the request into a SheetContext, builds the sheet from it and
 * runs InitForm; the sheet and that result then go to show, which either drops the window or
 * displays it. The chooser and the policy links window take what they need straight from the
 * request and the console instead of a SheetContext.
 */
#include "console/ad-editors/registration.h"

#include "console/ad-editors/frmadcomputer.h"
#include "console/ad-editors/frmadcontact.h"
#include "console/ad-editors/frmadgroup.h"
#include "console/ad-editors/frmadobjectselector.h"
#include "console/ad-editors/frmadprinter.h"
#include "console/ad-editors/frmadshare.h"
#include "console/ad-editors/frmaduser.h"
#include "console/ad-editors/frmgpolinks.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/objectwindows.h"

#include "platform/ui/ui.h"

#include <memory>

namespace adeditors {

namespace {

// The sheet's context: the console's as it is now, with what the command took
// of the selection and the domain, and the command's way back into the list.
SheetContext contextOf(const ObjectWindowRequest& r) {
  SheetContext c = CurrentSheetContext(r.creating);
  if (!r.creating) {
    c.objectName = r.name;
    c.objectPath = r.adsPath;
  }
  // An empty request field means no override, so the console's current value stays.
  if (!r.server.isEmpty()) c.pdc = r.server;
  if (!r.domainDN.isEmpty()) c.domainDN = r.domainDN;
  if (r.creating && !r.container.isEmpty()) c.targetContainer = r.container;
  // Assigns just the hand-back base, so the fields set above keep their values.
  static_cast<ListHandBack&>(c) = r;
  return c;
}

// Shows a window that InitForm made ready: modal windows run here and go
// when they close, modeless ones close themselves.
template <typename Window>
bool show(std::unique_ptr<Window> window, bool ready, bool modal) {
  // Returning here destroys the window, which show owns by now.
  if (!ready) return false;
  if (modal) {
    platform::ui::exec(*window);
  } else {
    window->setAttribute(Qt::WA_DeleteOnClose);
    // After release the window belongs to nobody, so the delete-on-close attribute has to be set
    // first.
    platform::ui::show(*window.release());
  }
  return true;
}

template <typename Sheet>
void registerSheet(ObjectWindow kind) {
  objectwindows::setOpener(kind, [](ObjectWindowRequest& r) {
    auto sheet = std::make_unique<Sheet>(contextOf(r));
    // InitForm runs in its own statement because arguments are evaluated in no fixed order, and
    // the move could empty the pointer first.
    const bool ready = sheet->InitForm();
    return show(std::move(sheet), ready, r.modal);
  });
}

template <typename Sheet>
void registerCreatingSheet(ObjectWindow kind) {
  objectwindows::setOpener(kind, [](ObjectWindowRequest& r) {
    auto sheet = std::make_unique<Sheet>(contextOf(r));
    const bool ready = sheet->InitForm(r.creating ? QString() : r.adsPath, r.creating);
    return show(std::move(sheet), ready, r.modal);
  });
}

}  // namespace

void registerWindows() {
  registerSheet<frmADUser>(ObjectWindow::ADUser);
  registerSheet<frmADGroup>(ObjectWindow::ADGroup);
  registerSheet<frmADComputer>(ObjectWindow::ADComputer);
  registerCreatingSheet<frmADContact>(ObjectWindow::ADContact);
  registerCreatingSheet<frmADShare>(ObjectWindow::ADShare);
  registerCreatingSheet<frmADPrinter>(ObjectWindow::ADPrinter);
  objectwindows::setOpener(ObjectWindow::ADObjectSelector, [](ObjectWindowRequest& r) {
    frmADObjectSelector chooser;
    platform::ui::exec(chooser);
    // The choice is copied out before the chooser on the stack is destroyed.
    r.choice = chooser.ADObjectSelected;
    return true;
  });
  objectwindows::setOpener(ObjectWindow::GPOLinks, [](ObjectWindowRequest& r) {
    auto window = std::make_unique<frmGPOLinks>(
        GPOLinksContext{r.name, modMain::GetCurrentDomainName(), console().host.DirbridgeObject});
    const bool ready = window->InitForm(r.isOUDomainTarget, r.isComputerTarget, r.server, r.targetComputer, r.adsPath);
    return show(std::move(window), ready, false);
  });
}

}  // namespace adeditors
