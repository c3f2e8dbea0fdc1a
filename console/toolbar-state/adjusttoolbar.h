// The toolbar and File-menu dispatch: brings the toolbar and the File
// operation submenus in step with the view, the domain and the preference.
#pragma once

#include "console/toolbar-state/toolbarstate.h"
#include "console/toolbar-state/viewtoolbars.h"

#include <QString>

namespace toolbar {

// What AdjustToolbar reads.
struct AdjustInputs {
  bool hideInactiveButtons = false;  // the HideInactiveButtons setting
  int viewType = 0;
  QString domainCaption;             // lblDomain: "Domain:", "Workgroup:" or "Computer:"
  QString categoryText;              // lstCompCategories' text
  int consoleDomainType = 0;
  bool singleComputerMode = false;
};

// 1. "domain" and "audit" on unless the caption is "Workgroup:";
// 2. the view's procedure, then its File submenu enabled and the others disabled
//    (nothing for a view type outside the nine);
// 3. the synchronization rule, which only ever turns buttons on.
// A failing key passes the error on; what was set before it stays.
void AdjustToolbar(ToolbarState& state, FileSubmenuState& menus, const AdjustInputs& in);

}  // namespace toolbar
