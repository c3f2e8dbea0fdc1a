// Choosing and preparing the popup menus: the list's mouse-up shows the
// popup of the view with its items set for the domain and the object, the
// computer popup is shaped for the kind of computer, and the organizational-
// unit commands are enabled for the object they would act on. Every state
// set here is set on the item's File twin too.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/outree.h"

#include <QAction>
#include <array>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

// Dispatches on ViewType. Where a view sets items, it does so before the right-button test, so a
// left click refreshes them too, and the popup opens with the states already in place. A ViewType
// without a case does nothing.
void frmMain::lstViewNet_MouseUp(Qt::MouseButton button) {
  const bool right = button == Qt::RightButton;
  const QString text = GetSelectedItemText();
  const bool directory = modMain::IsADDomainMode();
  switch (ViewType) {
    case 256:
      if (!right) return;
      // SetOrgUnitMenuState reads this flag. False makes it judge by the item selected in the list
      // instead of by the tree node, so it has to be cleared before the popup is asked for.
      OrgUnitPopupOnTreeview = false;
      PopupMenu(QStringLiteral("mnuOrgUnitPopup"));
      return;
    case 1:
      setMenuItem(QStringLiteral("mnuEditUserAD"), directory);
      setMenuItem(QStringLiteral("mnuUserDash1"), directory);
      if (right) PopupMenu(QStringLiteral("mnuUserPopup"));
      return;
    case 2:
      // Decided by the label's displayed text: only exactly "Domain:" passes, so rewording that
      // label would change this item. In directory mode both this item and mnuAddLocalGroup are
      // off and mnuAddAnyGroup is on instead.
      setMenuItem(QStringLiteral("mnuAddDomainGroup"), lblDomain->text() == QLatin1String("Domain:") && !directory);
      setMenuItem(QStringLiteral("mnuAddLocalGroup"), !directory);
      setMenuItem(QStringLiteral("mnuAddAnyGroup"), directory);
      setMenuItem(QStringLiteral("mnuEditGroupAD"), directory);
      setMenuItem(QStringLiteral("mnuGroupDash1"), directory);
      if (right) PopupMenu(QStringLiteral("mnuGroupPopup"));
      return;
    case 16: {
      const int mode = console().domain.ConsoleDomainType;
      // This view tests ConsoleDomainType itself, where the user and group views ask
      // IsADDomainMode.
      setMenuItem(QStringLiteral("mnuEditComputerAD"), mode == 2 || mode == 3);
      setMenuItem(QStringLiteral("mnuMachineDash1"), mode == 2 || mode == 3);
      if (right) PopupMenu(QStringLiteral("mnuMachinePopup"));
      return;
    }
    case 4:
    case 8:
      // Without a selected computer the captions, menus and toolbar keep their last state and no
      // popup opens, whichever button was used.
      if (text.isEmpty()) return;
      // The caption is set on the action directly, so the File twin has to be named here as well.
      // With SRV1 selected both read "Browse To \\SRV1".
      for (const QString& name : {QStringLiteral("mnuConnect"), QStringLiteral("mnuFileConnect")})
        if (QAction* item = menuItem(name)) item->setText(QStringLiteral("Browse To \\\\") + text);
      // Only view 8 looks at the icon. View 4 takes the other branch for any selected computer and
      // leaves the toolbar alone.
      if (ViewType == 8 && GetSelectedItemIcon() == ObjectKind::compview95) {
        HideComputerMenus();
        DisableNTToolbar();
      } else {
        ShowComputerMenus();
        if (ViewType == 8) EnableNTToolbar();
      }
      if (right) PopupMenu(QStringLiteral("mnuCompuPopup"));
      return;
    case 32:
      if (right) PopupMenu(QStringLiteral("mnuContactPopup"));
      return;
    case 64:
      if (right) PopupMenu(QStringLiteral("mnuFileSharePopup"));
      return;
    case 128:
      if (right) PopupMenu(QStringLiteral("mnuPrinterPopup"));
      return;
    default:
      return;
  }
}

namespace {

// The computer popup's items that only an NT-family computer offers.
const char* const kNTOnlyItems[] = {"mnuDash1",         "mnuDash11",       "mnuVisibility",       "mnuDash2",    "mnuCompProperties",
                                    "mnuLocalUsersGroups", "mnuConnectHidden", "mnuOpenResources",  "mnuPrinters", "mnuTasks",
                                    "mnuEvents",        "mnuReboot",       "mnuSendCompMessage",  "mnuShares",   "mnuDevices",
                                    "mnuServices",      "mnuUserSessions"};
const char* const kSyncItems[] = {"mnuDash15", "mnuFullPDCSync", "mnuFullBDCSync", "mnuPartialBDCSync"};

}  // namespace

// Visibility persists between popups, so this first puts every item into a known state, with the
// sync items hidden, and then shows only the sync items that suit the chosen category.
void frmMain::ShowComputerMenus() {
  for (const char* name : kNTOnlyItems) setMenuItemVisible(QString::fromLatin1(name), true);
  setMenuItemVisible(QStringLiteral("mnuAuthenticate"), true);
  for (const char* name : kSyncItems) setMenuItemVisible(QString::fromLatin1(name), false);
  // Type 3 stops here, with the sync items still hidden.
  if (console().domain.ConsoleDomainType == 3) return;
  const QString category = lstCompCategories->currentText();
  // Matched against the combo box's visible text. A category other than this one and "BDCs" leaves
  // all four sync items hidden.
  if (category == QLatin1String("PDC/AD Server")) {
    setMenuItemVisible(QStringLiteral("mnuDash15"), true);
    setMenuItemVisible(QStringLiteral("mnuFullPDCSync"), true);
  } else if (category == QLatin1String("BDCs")) {
    setMenuItemVisible(QStringLiteral("mnuDash15"), true);
    setMenuItemVisible(QStringLiteral("mnuFullBDCSync"), true);
    setMenuItemVisible(QStringLiteral("mnuPartialBDCSync"), true);
  }
}

// Hides the sync items too, since an earlier ShowComputerMenus may have left some of them visible.
void frmMain::HideComputerMenus() {
  for (const char* name : kNTOnlyItems) setMenuItemVisible(QString::fromLatin1(name), false);
  for (const char* name : kSyncItems) setMenuItemVisible(QString::fromLatin1(name), false);
}

void frmMain::mnuOrgUnitPopup_Click() { SetOrgUnitMenuState(); }

// Chooses one row of seven flags and then writes all seven to menu and toolbar, so nothing is left
// over from the previous selection.
void frmMain::SetOrgUnitMenuState() {
  // The seven groups: popup item (and File twin) with its toolbar button.
  struct Group {
    const char* item;
    const char* button;
  };
  // Matched with Row by position: groups[i] takes flag i, so the two must keep the same order and
  // length.
  static const Group groups[] = {{"mnuAddOrgUnit", "addou"},           {"mnuEditOrgUnit", "editou"},
                                 {"mnuDeleteOrgUnit", "deleteou"},     {"mnuAddADObject", "addadobject"},
                                 {"mnuEditAdObject", "editadobject"},  {"mnuEditAdObjectSecurity", "editadobjectsec"},
                                 {"mnuDeleteADObject", "deleteadobject"}};
  // add OU, edit OU, delete OU, create object, edit object, edit object security, delete object
  using Row = std::array<bool, 7>;
  static constexpr Row kContainerNode{true, true, true, true, false, false, false};
  static constexpr Row kNothing{false, false, false, false, false, false, false};
  // With nothing selected in the list, only the two add commands remain.
  static constexpr Row kNoListItem{true, false, false, true, false, false, false};
  static constexpr Row kListContainer{true, true, true, true, true, true, true};
  static constexpr Row kListObject{true, false, false, true, true, true, true};

  const QString nodeTag = OrgUnitTree::tag(tvMain->currentItem());
  Row row;
  // A popup opened on the tree ignores the list's selection: a container, orgunit or domain node
  // gets the first four commands, any other node none.
  if (OrgUnitPopupOnTreeview) {
    const bool container = nodeTag == QLatin1String("container") || nodeTag == QLatin1String("orgunit") ||
                           nodeTag == QLatin1String("domain");
    row = container ? kContainerNode : kNothing;
  } else if (nodeTag == QLatin1String("computer")) {
    // Tested before the selection, so under a computer node everything stays disabled even when a
    // list item is selected.
    row = kNothing;
  } else if (GetSelectedItemText().isEmpty()) {
    row = kNoListItem;
  } else {
    const int kind = GetSelectedItemIcon();
    // A selected orgunit enables all seven. Any other kind of object loses only editing and
    // deleting an organizational unit.
    row = kind == ObjectKind::container || kind == ObjectKind::orgunit ? kListContainer : kListObject;
  }
  for (size_t i = 0; i < row.size(); ++i) {
    setMenuItemEnabled(QString::fromLatin1(groups[i].item), row[i]);
    toolbarState.setEnabled(QString::fromLatin1(groups[i].button), row[i]);
  }
}
