// The main window's load, resize and keys, and showing the
// organizational-unit tree beside the list.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/core/contextids.h"
#include "console/core/texthelpers.h"
#include "console/core/viewflags.h"
#include "console/directory/domainlookup.h"
#include "console/directory/domainmode.h"
#include "console/main-window/busyanimation.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/viewchooser.h"
#include "platform/com/automation.h"
#include "platform/ui/ui.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace com = platform::com;
namespace ui = platform::ui;

void frmMain::Form_Load() {
  ContextIDs::InitHelp();
  // The console hosts one Lanbridge control; a context that already holds
  // one (a test's) keeps it.
  NetX = console().host.NetX;
  if (NetX.isNull()) {
    try {
      NetX = com::CreateObject(QStringLiteral("LANBRIDGE.LanbridgeCtrl.1"));
    } catch (const com::Error&) {
      NetX = {};  // without the control every enumeration answers nothing
    }
  }
  const DomainContext& domain = console().domain;
  modMain::LoadViewFlags();
  viewchooser::FillCategoryCombo(*lstCompCategories, console().ViewFlags, domain.IsDomainSelected,
                                 domain.ConsoleDomainType);
  RefreshDomainList();
  console().host.NetX = NetX;
  // What the preferences dialog calls after it changed the view flags.
  console().RefreshCategoryChooser = [this] {
    const DomainContext& current = console().domain;
    viewchooser::FillCategoryCombo(*lstCompCategories, console().ViewFlags, current.IsDomainSelected,
                                   current.ConsoleDomainType);
    if (lstCompCategories->count() > 1) lstCompCategories->setCurrentIndex(1);
  };
  IgnoreDomainClick = false;
}

void frmMain::Form_Resize() {
  resizing_ = true;
  // The tree takes its share of the width beside the list in view 256 (a
  // third, until the user moves the splitter); in every other view the list
  // fills the window.
  if (ViewType == 256) TurnOnTreeView();
  else TurnOffTreeView();
  lstViewNet->viewport()->update();
  const QRect list = lstViewNet->geometry();
  aniBusy->move(list.center() - QPoint(aniBusy->width() / 2, aniBusy->height() / 2));
  resizing_ = false;
}

void frmMain::Form_KeyUp(int key, Qt::KeyboardModifiers shift) {
  const Qt::KeyboardModifiers modifiers = shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (modifiers != Qt::ControlModifier) return;
  if (key < Qt::Key_F1 || key > Qt::Key_F12) return;
  if (ViewType != 4 && ViewType != 8) return;
  mnuAddOn_Click(key - Qt::Key_F1 + 1);
}
