/*
 * Works out button and submenu states from a snapshot of inputs and writes them to the two state
 * models. Later stages override earlier ones, so the synchronization rule has to stay last to win
 * over the view's table.
 */
#include "console/toolbar-state/adjusttoolbar.h"

namespace toolbar {

namespace {

// In dim mode visibility is left alone, so a button hidden by an earlier pass becomes enabled but
// stays hidden until showAll().
void turnOn(ToolbarState& state, const char* key, bool hide) {
  if (hide) state.setVisible(QString::fromLatin1(key), true);
  state.setEnabled(QString::fromLatin1(key), true);
}

}  // namespace

void AdjustToolbar(ToolbarState& state, FileSubmenuState& menus, const AdjustInputs& in) {
  const bool hide = in.hideInactiveButtons;

  const bool domainButtons = in.domainCaption != QLatin1String("Workgroup:");
  for (const char* key : {"domain", "audit"}) {
    if (hide) state.setVisible(QString::fromLatin1(key), domainButtons);
    state.setEnabled(QString::fromLatin1(key), domainButtons);
  }

  if (const ViewProcedure* procedure = viewProcedureFor(in.viewType)) {
    applyTable(state, procedure->table, hide, Conditions{in.singleComputerMode, in.consoleDomainType});
    // View 8 has no submenu of its own and uses the one of view 4.
    const int menuView = in.viewType == 8 ? 4 : in.viewType;
    for (const FileSubmenuDef& menu : fileSubmenus())
      menus.setEnabled(QString::fromLatin1(menu.name), menu.viewType == menuView);
  }

  if (in.domainCaption == QLatin1String("Domain:") && in.consoleDomainType != 3) turnOn(state, "fullpdcsync", hide);
  if (in.categoryText == QLatin1String("BDCs") && in.consoleDomainType != 3) {
    turnOn(state, "fullbdcsync", hide);
    turnOn(state, "partialbdcsync", hide);
  }
}

}  // namespace toolbar
