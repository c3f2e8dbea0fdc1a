// The tests' way inside the main window: its controls and its state by their
// names, which frmMain keeps to itself. test::inside(window()).ViewType = 8,
// test::inside(window()).statusPanel(1)->text().
#pragma once

#include "console/main-window/frmmain.h"

namespace test {

// Holds references to the window's own members, so a write through the peer changes the window
// itself. It owns nothing and must not be used after the window is gone.
struct MainWindowPeer {
  // Binds each reference to the member of the same name. A reference cannot be left unbound, so a
  // field added below also needs an entry here to compile.
  explicit MainWindowPeer(frmMain& w)
      : window_(w), tbrMain(w.tbrMain), lblDomain(w.lblDomain), lstDomains(w.lstDomains), cmdToggleDomain(w.cmdToggleDomain),
        lblCompCategories(w.lblCompCategories), lstCompCategories(w.lstCompCategories), lstViewNet(w.lstViewNet),
        lstViewNetItems(w.lstViewNetItems), tvMain(w.tvMain), tvMainNodes(w.tvMainNodes), stbActions(w.stbActions),
        aniBusy(w.aniBusy), ICMP(w.ICMP), tmrUpgradeCheck(w.tmrUpgradeCheck), NetX(w.NetX), ViewType(w.ViewType),
        LastContainerOpened(w.LastContainerOpened), OrgUnitPopupOnTreeview(w.OrgUnitPopupOnTreeview),
        IgnoreDomainClick(w.IgnoreDomainClick), IgnoreCategoryClick(w.IgnoreCategoryClick),
        SavedCategoryText(w.SavedCategoryText), SavedSelectedItemText(w.SavedSelectedItemText),
        PendingComputerOperation(w.PendingComputerOperation), PendingPropertiesTab(w.PendingPropertiesTab),
        PendingComputerTargets(w.PendingComputerTargets), OperationTargets(w.OperationTargets),
        FailedPingCount(w.FailedPingCount), toolbarState(w.toolbarState), fileSubmenuState(w.fileSubmenuState),
        ADObjectSelected(w.ADObjectSelected), SearchActive(w.SearchActive), LastFoundKey(w.LastFoundKey),
        LastSearchText(w.LastSearchText), DragSourceKind(w.DragSourceKind) {}

  // Panel 1 action text, 2 object count, 3 domain level.
  QLabel* statusPanel(int panel) const { return window_.statusPanel(panel); }
  // A menu item by its name ("mnuFileUserOps", "mnuAddOn(3)"), or nullptr.
  QAction* menuItem(const QString& name) const { return window_.menuItem(name); }
  // A toolbar button by its key, or nullptr.
  QAction* toolbarButton(const QString& key) const { return window_.toolbarButton(key); }

private:
  frmMain& window_;

public:
  // A reference to the pointer, not a copy of it: if the window sets or replaces the control
  // later, the peer sees the new one.
  QToolBar*& tbrMain;
  QLabel*& lblDomain;
  QComboBox*& lstDomains;
  QToolButton*& cmdToggleDomain;
  QLabel*& lblCompCategories;
  QComboBox*& lstCompCategories;
  QTreeView*& lstViewNet;
  ObjectListModel*& lstViewNetItems;
  QTreeWidget*& tvMain;
  OrgUnitTree*& tvMainNodes;
  QStatusBar*& stbActions;
  BusyAnimation*& aniBusy;
  platform::outside::axICMP*& ICMP;
  QTimer*& tmrUpgradeCheck;
  platform::com::Object& NetX;
  // Writing this changes the number and runs none of the window's code. The keyboard test that
  // sets 256 calls Form_Resize itself afterwards.
  int& ViewType;
  QString& LastContainerOpened;
  bool& OrgUnitPopupOnTreeview;
  bool& IgnoreDomainClick;
  bool& IgnoreCategoryClick;
  QString& SavedCategoryText;
  QString& SavedSelectedItemText;
  // The type has to match the window's member exactly, since a reference that can be written
  // through does not bind to another integer type.
  qint16& PendingComputerOperation;
  qint32& PendingPropertiesTab;
  QStringList& PendingComputerTargets;
  QStringList& OperationTargets;
  qint16& FailedPingCount;
  toolbar::ToolbarState& toolbarState;
  toolbar::FileSubmenuState& fileSubmenuState;
  QString& ADObjectSelected;
  bool& SearchActive;
  QString& LastFoundKey;
  QString& LastSearchText;
  QString& DragSourceKind;
};

// The peer is made anew for each use and normally lasts for one statement. Pointers taken from it,
// such as a menu item, belong to the window's side and stay usable after the peer is gone.
inline MainWindowPeer inside(frmMain& w) { return MainWindowPeer(w); }

}  // namespace test
