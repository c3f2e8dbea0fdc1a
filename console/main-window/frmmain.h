// The console's main window: the domain and category choosers across the
// top, the object list filling the window (the console's shared working
// set), the organizational-unit tree beside it in that view, the toolbar,
// the status bar and the menus. It hosts the console's Lanbridge control
// NetX and the ping control ICMP. Every control carries its own name as its
// objectName.
//
// The procedures keep their names; their bodies live in files by job, each
// file's name saying which: frmmain.cpp (the surface), objectlist.cpp (the
// list's selection, status texts, pointer and listing frame), formevents.cpp
// (load, resize, keys), rememberedlayout.cpp (the window's place, splitter
// and columns as the user left them), domaintoggle.cpp (domain or one computer),
// choosers.cpp, pinggate.cpp, listevents.cpp, the *listings.cpp, the
// *commands.cpp, menus.cpp and popupstate.cpp, and toolbarbinding.cpp.
//
// Other windows see no control and no state of it: they read what they need
// through the accessors below and hand objects back through its methods (or
// a request's addToList/changeInList). Tests reach inside through
// test::MainWindowPeer.
#pragma once

#include "console/main-window/computerwindows.h"
#include "console/main-window/netx.h"
#include "console/main-window/objectlistmodel.h"
#include "console/main-window/objectwindows.h"
#include "console/toolbar-state/toolbarstate.h"
#include "platform/com/object.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QSize;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class BusyAnimation;
class OrgUnitTree;
namespace windowlayout {
class Memory;
}

namespace platform::outside {
class axICMP;
}
namespace test {
struct MainWindowPeer;
}

class frmMain : public QMainWindow {
  Q_OBJECT

public:
  // Builds the surface and runs the Load event.
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // ---- What other windows read of it. ----
  // The console's Lanbridge control.
  const platform::com::Object& netX() const { return NetX; }
  // The view shown: 1 users ... 256 organizational units; 0 before the first listing.
  int viewType() const { return ViewType; }
  // The container of the organizational-unit tree listed last.
  const QString& lastContainerOpened() const { return LastContainerOpened; }
  // The object list's items, to read.
  const ObjectListModel& listItems() const { return *lstViewNetItems; }
  // The object list's selected rows.
  QList<int> selectedRows() const;
  // The domain chooser's entries, in its order.
  QStringList domainEntries() const;
  // The category chooser's text ("User Accounts").
  QString categoryText() const;

  // ---- What the application sets of it (the preferences, the add-on menus). ----
  // Element index of a menu array ("mnuTool", 3) shown with the caption, or
  // hidden; an element the window lacks is skipped.
  void showMenuArrayItem(const QString& name, int index, const QString& caption);
  void hideMenuArrayItem(const QString& name, int index);
  // Element index of the Wizards menu shown with the caption: the designed
  // first one, or a new element beside it.
  void showWizardItem(int index, const QString& caption);
  // The main toolbar's button size in pixels.
  void setToolbarButtonSize(const QSize& size);
  // The ping control's time to live, for the pings before computer commands.
  void setPingTimeToLive(int ttl);


  // ---- The object list, the status bar and the pointer. ----
  QString GetSelectedItemText() const;
  QString GetSelectedItemKey() const;
  int GetSelectedItemIcon() const;       // the selected item's SmallIcon; 0 when none
  int selectedCount() const;
  void selectItem(int row, bool select = true);
  void clearSelection();
  bool MultiSelect() const;
  void setMultiSelect(bool on);
  // Panel 1 text and tooltip; dropped in view 256 unless force.
  void SetStatusText(const QString& text, bool force);
  void SetStatusCount(const QString& text);
  void ShowMainHourglass();
  void HideMainHourglass();
  void ShowBusyAnimation();
  void HideBusyAnimation();
  // Lets pending window events run (DoEvents); the periodic form lets them
  // run when some 15 ms have passed since it last did, for long walks.
  void DoEvents();
  void doEventsPeriodically();
  // Hides the list for a listing / shows it with the listing's items.
  void hideListForListing();
  void showListAfterListing();
  // The frame of every listing: the listing text in panel 1, the list hidden
  // and the busy animation playing; at the end the list shown, panel 1
  // emptied and the count text in panel 2.
  void beginListing(const QString& statusText);
  void endListing(const QString& countText);
  // The main window's outer width in twips, as the column widths rule reads it.
  int widthTwips() const;
  // Columns by the column widths rule: fixed widths up to 9570 twips, else the factors.
  struct ColumnSpec {
    const char* key;
    const char* text;
    int fixedTwips;
    double factor;
    int icon;
  };
  void addColumns(std::initializer_list<ColumnSpec> columns);

  // ---- Toolbar and menu state. ----
  void AdjustToolbar();
  void DisableNTToolbar();
  void EnableNTToolbar();

  // ---- Choosers and views. ----
  // How RefreshDomainList treats the entries the chooser holds: Replace
  // empties it first; Overwrite (the splash window's start-up fill) writes
  // the network's domains over the entries from the first on, appends the
  // names past the last and leaves the entries beyond the last name. The
  // trusted-domain forms empty the chooser in both.
  enum class DomainListFill { Replace, Overwrite };
  void RefreshDomainList(DomainListFill fill = DomainListFill::Replace);
  void ClickCompCategories();
  void RefreshCurrentView();
  void TurnOnTreeView();
  void TurnOffTreeView();

  // ---- Listings. ----
  void ListServerUsers(const QString& ServerName);
  void ListUserAccounts(const QString& DomainName);
  void ListServerGroups(const QString& DomainName);
  void ListDomainGroups(const QString& DomainName);
  void ListContacts(const QString& DomainName);
  void ListPublishedShares(const QString& DomainName);
  void ListPublishedPrinters(const QString& DomainName);
  void ListServersByType(const QString& DomainName, qint32 ServerType);
  void MarkComputerKinds(const QString& DomainName);
  void ListCustomComputers();
  // The custom list's manager, modal; the list shown again when it is the category shown.
  void mnuOptionsCustomComputers_Click();
  void ListComputerAccountsByPath(const QString& DomainName);
  void RefreshMachineAccounts(const QString& DomainName);
  void InitializeOUTree(const QString& DomainName);
  void FillMachineModeDomainList();
  // Removes the user's Exchange 5.5 recipient; false when it could not.
  bool DeleteExchangeRecipient(const QString& UserName);
  // Deletes a listed user on the current domain's controller; with the
  // Exchange settings on, its recipient after the account was deleted.
  bool deleteListedUser(const QString& UserName);

  // ---- Creating and editing objects (objectcommands.cpp). ----
  // A request for one of the account dialogs or directory sheets, filled with
  // the selected item, the domain context and the hand-back to the list
  // (objectType: frmCopy's 1 user, 2 group).
  ObjectWindowRequest windowRequest(ObjectWindow kind, int objectType = 0);
  // What a computer window opened by the gate is given: the target and the main window now.
  ComputerWindowRequest computerRequest(qint16 code, const QString& computer, qint32 tab);
  // Where new directory objects go in the view shown.
  QString newObjectContainer();
  // Makes the row the only selected item and brings it into view.
  void selectOnlyItem(int row);
  // Start-up: chooses the domain entry named name (the first entry when none
  // is), as the user would, then the chooser's second category.
  void chooseStartupDomain(const QString& name);
  // Shows every toolbar button again (before AdjustToolbar hides the
  // inactive ones, when they are to be hidden).
  void showAllToolbarButtons();
  void mnuAddUser_Click();
  void mnuUserProps_Click();
  void mnuCopyUser_Click();
  void mnuEditUserAD_Click();
  void mnuAddLocalGroup_Click();
  void mnuAddDomainGroup_Click();
  void mnuAddAnyGroup_Click();
  void EditNTGroup();
  void mnuEditGroup_Click();
  void mnuCopyGroup_Click();
  void mnuEditGroupAD_Click();
  void mnuAddCompAccount_Click();
  void mnuEditComputerAD_Click();
  void mnuAddContact_Click();
  void mnuEditContact_Click();
  void mnuAddFileShare_Click();
  void mnuEditFileShare_Click();
  void mnuAddPrinter_Click();
  void mnuEditPrinter_Click();
  // A dialog that has just created a directory object opens its sheet.
  void BeginUserADEditing();
  void BeginGroupADEditing();
  void BeginComputerADEditing();

  // ---- Popup menus and their File twins (menus.cpp, popupstate.cpp). ----
  // "mnuConnect" -> "mnuFileConnect".
  static QString fileTwinName(const QString& name);
  // Every item of the eight popups, in menu order ("mnuAddOn(3)" for array items).
  static QStringList popupItemNames();
  // An item and its File twin: visible and enabled (on) or neither; or one state only.
  void setMenuItem(const QString& name, bool on);
  void setMenuItemVisible(const QString& name, bool visible);
  void setMenuItemEnabled(const QString& name, bool enabled);
  // Shows a popup menu at the mouse; tests replace how (setPopupShower).
  void PopupMenu(const QString& name);
  using PopupShower = std::function<void(QMenu& popup)>;
  void setPopupShower(PopupShower shower) { popupShower_ = std::move(shower); }
  void lstViewNet_MouseUp(Qt::MouseButton button);
  void mnuOrgUnitPopup_Click();
  void ShowComputerMenus();
  void HideComputerMenus();

  // ---- Dispatch (dispatch.cpp): a popup item's command by its name, the toolbar, Refresh, Exit. ----
  void runMenuCommand(const QString& name, int index = -1);
  void tbrMain_ButtonClick(const QString& key);
  void mnuRefresh_Click();
  void mnuExit_Click();

  // ---- Deleting the selected objects (deletecommands.cpp). ----
  struct DeleteKind;
  void deleteSelected(const DeleteKind& kind);
  void mnuDeleteUser_Click();
  void mnuDeleteGroup_Click();
  void mnuDeleteCompAccount_Click();
  void mnuDeleteContact_Click();
  void mnuDeleteFileShare_Click();
  void mnuDeletePrinter_Click();

  // ---- Organizational units, group policy and any directory object (oucommands.cpp, adobjectcommands.cpp). ----
  void mnuAddOrgUnit_Click();
  void mnuEditOrgUnit_Click();
  void mnuDeleteOrgUnit_Click();
  void mnuManageGPOOrgUnit_Click();
  void mnuViewGPOList_Click();
  void mnuAddADObject_Click();
  void mnuEditAdObject_Click();
  void mnuEditAdObjectSecurity_Click();
  void mnuDeleteADObject_Click();
  void editADObject(bool security);
  void refreshContainerNode(QTreeWidgetItem* node);
  bool unitTarget(QString& key, QString& name, QTreeWidgetItem*& container);

  // ---- Computer commands (computercommands.cpp). ----
  void mnuConnect_Click();
  void mnuCompPropertiesArea_Click(int Index);
  void mnuFullPDCSync_Click();
  void mnuFullBDCSync_Click();
  void mnuPartialBDCSync_Click();
  void mnuVisibilityHide_Click();
  void mnuVisibilityShow_Click();
  void mnuUserTerminalServer_Click();
  void mnuLocalUsersGroups_Click();

  // ---- Add-ons, wizards, tools, options, reports and help (extracommands.cpp). ----
  void mnuAddOn_Click(int Index);
  void mnuTool_Click(int Index);
  void mnuInstalledWizard_Click(int Index);
  void mnuAppPrefs_Click();
  void mnuOptionsConfigDomains_Click();
  void mnuManageAddOns_Click();
  void mnuReportExport_Click();
  void mnuReportQuery_Click();
  void mnuHelpVisitBrightmoor_Click();
  void mnuHelpBrightmoorProducts_Click();
  void mnuHelpUpgradeCheck_Click();
  void mnuHelpPannex_Click();
  void mnuHelpAbout_Click();
  void tmrUpgradeCheck_Timer();

  // ---- Commands the list and the gate run. ----
  void SetOrgUnitMenuState();
  // Panel 1 tells whether the selected computer account is a backup domain controller.
  void ShowComputerAccountRole();

  // ---- Search and print. ----
  void mnuSearch_Click();
  void mnuFindNext_Click();
  // The item's name, or in directory users, groups and computer accounts its
  // directory name, holds the text (any case).
  bool matchesSearch(int row, const QString& text) const;
  // Prints the listed names in NumColumns columns on the installed printer
  // number PrinterIndex (from 0); any failure ends it without a message.
  void PrintObjects(qint32 PrinterIndex, const QString& FontName, qint32 FontSize, qint32 NumColumns,
                    const QString& LargestCharString);
  // Where PrintObjects takes printer number n from; tests hand it a PDF printer.
  using PrinterSource = std::function<std::unique_ptr<QPrinter>(qint32 index)>;
  void setPrinterSource(PrinterSource source) { printerSource_ = std::move(source); }

  // ---- The organizational-unit tree (nodes by their ADsPath). ----
  void tvMain_Expand(const QString& nodeKey);
  void tvMain_Collapse(const QString& nodeKey);
  void tvMain_NodeClick(const QString& nodeKey);
  // Collapse then Expand: the node's children read anew, the node listed.
  void reloadTreeNode(const QString& nodeKey);
  QString selectedNodeKey() const;
  void tvMain_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint& position);
  void lstViewNet_OLEStartDrag();
  void tvMain_OLEStartDrag();
  void tvMain_OLEDragOver(const QPoint& position);
  void tvMain_OLEDragDrop(const QPoint& position);
  // A gated computer command: the ping gate's contract for operation code.
  void runGatedCommand(qint16 code, qint32 propertiesTab = 0);

  // ---- Events. ----
  void Form_Load();
  void Form_Resize();
  void Form_KeyUp(int key, Qt::KeyboardModifiers shift);
  void cmdToggleDomain_Click();
  void lstCompCategories_Click();
  void lstDomains_Click();
  void lstViewNet_Click();
  void lstViewNet_ColumnClick(int column);
  void lstViewNet_DblClick();
  void ICMP_PingReply(const QString& host);
  void ICMP_PingFailed();

  // Where the windows the gate opens are created; tests replace it to see
  // which window opened for which computer. The default opens the
  // computer administration and event log windows.
  using ComputerWindowOpener = std::function<bool(qint16 code, const QString& computer, qint32 tab)>;
  void setComputerWindowOpener(ComputerWindowOpener opener) { openComputerWindow_ = std::move(opener); }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend struct test::MainWindowPeer;
  static constexpr int kTwipsPerPixel = 15;

  // Panel 1 action text, 2 object count, 3 domain level.
  QLabel* statusPanel(int panel) const;
  // A menu item by its name ("mnuFileUserOps", "mnuAddOn(3)"), or nullptr.
  QAction* menuItem(const QString& name) const;
  // A toolbar button by its key, or nullptr.
  QAction* toolbarButton(const QString& key) const;

  // ---- Controls, by their names (tests reach them as test::MainWindowPeer). ----
  QToolBar* tbrMain = nullptr;
  QLabel* lblDomain = nullptr;
  QComboBox* lstDomains = nullptr;
  QToolButton* cmdToggleDomain = nullptr;
  QLabel* lblCompCategories = nullptr;
  QComboBox* lstCompCategories = nullptr;
  QTreeView* lstViewNet = nullptr;
  ObjectListModel* lstViewNetItems = nullptr;  // the object list's items and columns
  QTreeWidget* tvMain = nullptr;
  OrgUnitTree* tvMainNodes = nullptr;   // the tree's nodes by key
  QSplitter* splLists = nullptr;        // the tree beside the list, in view 256
  QStatusBar* stbActions = nullptr;
  BusyAnimation* aniBusy = nullptr;
  platform::outside::axICMP* ICMP = nullptr;
  QTimer* tmrUpgradeCheck = nullptr;
  platform::com::Object NetX;  // the console's Lanbridge control

  // ---- The window's state. ----
  int ViewType = 0;                     // 1 users ... 256 organizational units; 0 before the first listing
  QString LastContainerOpened;
  bool OrgUnitPopupOnTreeview = false;
  bool IgnoreDomainClick = false;
  bool IgnoreCategoryClick = false;
  QString SavedCategoryText;
  QString SavedSelectedItemText;
  qint16 PendingComputerOperation = 0;
  qint32 PendingPropertiesTab = 0;
  QStringList PendingComputerTargets;   // the computers selected when the pending operation was asked for
  QStringList OperationTargets;         // the computers the window being opened is for (shutdown, messages)
  qint16 FailedPingCount = 0;
  toolbar::ToolbarState toolbarState;   // bound to tbrMain
  toolbar::FileSubmenuState fileSubmenuState;
  // The chooser's answer, upper-cased; "" when cancelled.
  QString ADObjectSelected;
  // Search.
  bool SearchActive = false;
  QString LastFoundKey;
  QString LastSearchText;
  // "NOTCONTAINER" or "CONTAINER": where the last drag started.
  QString DragSourceKind;

  // ---- How windows hand objects back (objectcommands.cpp). ----
  // Added (an item of its key already listed goes) and made the selected item.
  void addListItem(const ListItem& item);
  // The item of the key replaced and selected; nothing when it is not listed
  // or its new key is another item's.
  void changeListItem(const QString& key, const ListItem& item);
  // A new account of the account dialogs: added (an item of its key already
  // listed stays), the list sorted once, and made its only selected item.
  void addAccountItem(const ListItem& item);
  // The item of the key takes the item's fields where it stands (its key may
  // change with them); nothing when it is not listed.
  void updateListItem(const QString& key, const ListItem& item);

  void buildSurface();
  // The window's first place and size, or the remembered ones (windowlayout.cpp).
  void placeWindow();
  // What the user set of the window, remembered for the next start.
  void rememberWindowLayout();
  // The user changed the window's place or size, the splitter or the
  // columns: written a moment after the last change, so that a console that
  // does not end normally keeps it too.
  void layoutChangedByUser();
  // The list's header after a listing changed its columns: the widths of
  // the column widths rule, or those the user gave this set of columns, the
  // last column taking the rest of the width; the sort shown (listcolumns.cpp).
  void applyColumns();
  void columnResizedByUser(int column);
  void showSortIndicator();
  QStringList columnKeys() const;
  void buildMenus();
  void buildObjectMenus(QMenu* file);
  void buildToolbar();
  void buildStatusBar();
  void bindToolbarState();
  void bindOrgUnitTree();
  void selectFound(int row);
  std::unique_ptr<QPrinter> installedPrinter(qint32 index);
  void runPendingOperation(qint16 code, const QString& computer, qint32 tab);
  void openNewObjectWindow(ObjectWindow kind, bool isLocal = false);
  void openDirectorySheet(ObjectWindow kind, const char* what);
  void copyObject(int objectType);
  bool openAtComputer(const QString& computer);
  void directoryListing(const QString& statusText, const QString& filterAndAttributes, int icon, const QString& countText,
                        const QString& DomainName);
  QString directoryBase() const;

  QHash<QString, QAction*> menuItems_;
  QHash<QString, QAction*> buttons_;
  QLabel* panels_[3] = {};
  ComputerWindowOpener openComputerWindow_;
  PopupShower popupShower_;
  bool listing_ = false;     // a listing is under way
  qint64 lastEvents_ = 0;    // when doEventsPeriodically last ran the events (ms)
  bool resizing_ = false;
  bool treeMenuBusy_ = false;   // a right press of the tree is being handled
  bool applyingColumns_ = false; // the header's sections are being set from code
  std::unique_ptr<windowlayout::Memory> layout_;
  QTimer* layoutSave_ = nullptr;
  std::optional<QPoint> popupPosition_;  // where a popup opened from the keyboard shows
  PrinterSource printerSource_;
  std::unique_ptr<OrgUnitTree> ouTree_;
};
