// The toolbar-state procedures of the main window: the plain state model
// bound to tbrMain's buttons and the File submenus, fed from the window's
// view, captions and the console's settings and domain variables.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/toolbar-state/adjusttoolbar.h"

#include <QAction>
#include <QToolBar>
#include <QComboBox>
#include <QLabel>

void frmMain::bindToolbarState() {
  toolbarState.onChange = [this](const QString& key, const toolbar::ButtonState& state) {
    if (QAction* button = toolbarButton(key)) {
      button->setVisible(state.visible);
      button->setEnabled(state.enabled);
    }
  };
  fileSubmenuState.onChange = [this](const QString& name, bool enabled) {
    if (QAction* submenu = menuItem(name)) submenu->setEnabled(enabled);
  };
}

void frmMain::AdjustToolbar() {
  const DomainContext& domain = console().domain;
  toolbar::AdjustInputs in;
  in.hideInactiveButtons = console().settings.HideInactiveButtons;
  in.viewType = ViewType;
  in.domainCaption = lblDomain->text();
  in.categoryText = lstCompCategories->currentText();
  in.consoleDomainType = domain.ConsoleDomainType;
  in.singleComputerMode = domain.SingleComputerMode;
  toolbar::AdjustToolbar(toolbarState, fileSubmenuState, in);
}

void frmMain::DisableNTToolbar() { toolbar::DisableNTToolbar(toolbarState, console().settings.HideInactiveButtons); }

void frmMain::EnableNTToolbar() { toolbar::EnableNTToolbar(toolbarState, console().settings.HideInactiveButtons); }

// Through the state, so that what AdjustToolbar sets afterwards (enabled
// only, in dim mode) keeps the buttons visible.
void frmMain::showAllToolbarButtons() { toolbarState.showAll(); }

void frmMain::setToolbarButtonSize(const QSize& size) { tbrMain->setIconSize(size); }
