// The eight popup menus of the object list and the tree, and their twins in
// the File menu: one table gives every item once; each item is made in its
// popup and, named with "mnuFile" in place of "mnu", in its File submenu, and
// both run the same command.
#include "console/main-window/frmmain.h"

#include "console/main-window/menucaption.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

// One row of a popup. Rows become menu items in table order, so moving a row moves the item in
// both the popup and its File submenu.
struct Item {
  // Also the key in menuItems_, so it must be unique across all popups: a second insert under the
  // same name would replace the first. An index in parentheses, as in "mnuAddOn(3)", is part of
  // the key.
  const char* name;
  const char* caption;       // "-" for a separator
  // Must name an earlier row of the same popup, because the submenus are collected while the rows
  // are walked. A row placed before its submenu's row would get two null menus.
  const char* submenu = nullptr;  // the item's submenu inside the popup, if any
};

// One popup with the File submenu that mirrors it; both are filled from the same items.
struct Popup {
  const char* name;
  const char* caption;
  // Written out because it does not follow the "mnuFile" rule of the items: the twin of
  // "mnuCompuPopup" is "mnuFileComputerOps".
  const char* fileSubmenu;
  const char* fileCaption;
  std::vector<Item> items;
};

// The table is built at the first call and shared afterwards. Its text pointers refer to string
// literals, so they stay valid for the whole run.
const std::vector<Popup>& popups() {
  static const std::vector<Popup> table = {
      {"mnuCompuPopup", "&Administration", "mnuFileComputerOps", "&Computer Operations",
       {{"mnuConnect", "&Browse To"},
        {"mnuConnectHidden", "Open All &Admin Shares"},
        {"mnuDash1", "-"},
        {"mnuAuthenticate", "Aut&henticate..."},
        {"mnuVisibility", "&Visibility"},
        {"mnuVisibilityShow", "&Show in Browse List", "mnuVisibility"},
        {"mnuVisibilityHide", "&Hide from Browse List", "mnuVisibility"},
        {"mnuNetworkSpeed", "&Network Speed..."},
        {"mnuDash11", "-"},
        {"mnuReboot", "&Reboot..."},
        {"mnuSendCompMessage", "Send &Message..."},
        {"mnuDash2", "-"},
        {"mnuShares", "File Sh&ares..."},
        {"mnuServices", "&Services..."},
        {"mnuDevices", "&Devices..."},
        {"mnuUserSessions", "Connected &Users..."},
        {"mnuOpenResources", "&Open Resources..."},
        {"mnuEvents", "&Events..."},
        {"mnuPrinters", "Prin&ters..."},
        {"mnuTasks", "&Tasks..."},
        {"mnuLocalUsersGroups", "&Local Users/Groups..."},
        {"mnuCompProperties", "&Other Computer Info && Startup Programs"},
        {"mnuCompPropertiesArea(0)", "&Service Pack Info, General Properties...", "mnuCompProperties"},
        {"mnuCompPropertiesArea(1)", "&Disk Space Info...", "mnuCompProperties"},
        {"mnuCompPropertiesArea(2)", "&Installed Software, Hotfixes, Security Updates...", "mnuCompProperties"},
        {"mnuCompPropertiesArea(3)", "&Network Devices...", "mnuCompProperties"},
        {"mnuCompPropertiesArea(4)", "S&tartup Programs (Spyware Check)...", "mnuCompProperties"},
        {"mnuDash15", "-"},
        {"mnuFullPDCSync", "Synchonize Entire &Domain"},
        {"mnuFullBDCSync", "Sync &Fully With PDC"},
        {"mnuPartialBDCSync", "&Partial Replication With PDC"},
        {"mnuDash3", "-"},
        {"mnuAddOns", "Add-On Utilities"},
        {"mnuAddOn(1)", "&Add a New Utility...", "mnuAddOns"},
        {"mnuAddOn(2)", "", "mnuAddOns"},
        {"mnuAddOn(3)", "", "mnuAddOns"},
        {"mnuAddOn(4)", "", "mnuAddOns"},
        {"mnuAddOn(5)", "", "mnuAddOns"},
        {"mnuAddOn(6)", "", "mnuAddOns"},
        {"mnuAddOn(7)", "", "mnuAddOns"},
        {"mnuAddOn(8)", "", "mnuAddOns"},
        {"mnuAddOn(9)", "", "mnuAddOns"},
        {"mnuAddOn(10)", "", "mnuAddOns"}}},
      {"mnuUserPopup", "User Popup Menu", "mnuFileUserOps", "&User Operations",
       {{"mnuAddUser", "&Add User..."},
        {"mnuDeleteUser", "&Delete User(s)"},
        {"mnuUserProps", "&Edit User Security Information..."},
        {"mnuUserTerminalServer", "Edit User &Terminal Services Information..."},
        {"mnuCopyUser", "&Copy User..."},
        {"mnuUserDash1", "-"},
        {"mnuEditUserAD", "A&ctive Directory Information.."}}},
      {"mnuGroupPopup", "Group Popup Menu", "mnuFileGroupOps", "&Group Operations",
       {{"mnuAddLocalGroup", "Add New &Local Group..."},
        {"mnuAddDomainGroup", "Add New &Global (Domain) Group..."},
        {"mnuAddAnyGroup", "Add &New Group..."},
        {"mnuDeleteGroup", "&Delete Group(s)"},
        {"mnuEditGroup", "&Edit Group Security Information..."},
        {"mnuCopyGroup", "&Copy Group..."},
        {"mnuGroupDash1", "-"},
        {"mnuEditGroupAD", "Edit &Active Directory Information..."}}},
      {"mnuMachinePopup", "Machine Popup Window", "mnuFileComputerAccOps", "Computer &Account Operations",
       {{"mnuAddCompAccount", "&Add Computer Account..."},
        {"mnuDeleteCompAccount", "&Delete Computer Account(s)"},
        {"mnuMachineDash1", "-"},
        {"mnuEditComputerAD", "A&ctive Directory Information..."}}},
      {"mnuContactPopup", "Contact Popup Window", "mnuFileContactOps", "Co&ntact Operations",
       {{"mnuAddContact", "&Add Contact..."}, {"mnuEditContact", "&Edit Contact..."}, {"mnuDeleteContact", "&Delete Contact(s)"}}},
      {"mnuFileSharePopup", "File Share Popup Window", "mnuFileShareOps", "Published &File Share Operations",
       {{"mnuAddFileShare", "&Add File Share..."},
        {"mnuEditFileShare", "&Edit File Share..."},
        {"mnuDeleteFileShare", "&Delete File Share(s)"}}},
      {"mnuPrinterPopup", "Printer Popup Window", "mnuFilePrinterOps", "Published &Printer Operations",
       {{"mnuAddPrinter", "&Publish Printer..."}, {"mnuEditPrinter", "&Edit Printer..."}, {"mnuDeletePrinter", "&Delete Printer(s)"}}},
      {"mnuOrgUnitPopup", "Org Unit Popup Window", "mnuFileOrgUnitOps", "Or&ganizational Unit / Group Policy Operations",
       {{"mnuAddOrgUnit", "&Add an Organizational Unit..."},
        {"mnuEditOrgUnit", "Edit (&Rename) an Organizational Unit..."},
        {"mnuDeleteOrgUnit", "&Delete an Organizational Unit"},
        {"mnuOrgUnitSep", "-"},
        {"mnuManageGPOOrgUnit", "&Edit Group Policy Objects..."},
        {"mnuViewGPOList", "&View and Manage Linked Group Policies..."},
        {"mnuOrgUnitSep2", "-"},
        {"mnuAddADObject", "&Create a New Active Directory Object..."},
        {"mnuEditAdObjectSecurity", "Edit an Active Directory Object (&Security)..."},
        {"mnuEditAdObject", "&Edit an Active Directory Object..."},
        {"mnuDeleteADObject", "De&lete Active Directory Object(s)"}}},
  };
  return table;
}

// "mnuAddOn(3)" -> ("mnuAddOn", 3); a plain name gives index -1.
std::pair<QString, int> splitIndex(const QString& name) {
  const qsizetype open = name.indexOf(QLatin1Char('('));
  if (open < 0) return {name, -1};
  // Subtracting 2 leaves out both parentheses: in "mnuAddOn(10)" open is 8 and the size 12, so
  // mid(9, 2) gives "10".
  return {name.left(open), name.mid(open + 1, name.size() - open - 2).toInt()};
}

}  // namespace

// "mnuAddOn(3)" becomes "mnuFileAddOn(3)", with its index kept. A name without the prefix comes
// back unchanged, so the setters below then apply the same change twice to one item.
QString frmMain::fileTwinName(const QString& name) {
  return name.startsWith(QLatin1String("mnu")) ? QStringLiteral("mnuFile") + name.mid(3) : name;
}

// Gives the popup-side names only, in table order, with separators and submenu openers included.
// fileTwinName gives the File-side name for each.
QStringList frmMain::popupItemNames() {
  QStringList names;
  for (const Popup& p : popups())
    for (const Item& item : p.items) names << QString::fromLatin1(item.name);
  return names;
}

// Fills menuItems_, which the setters and PopupMenu below search by name, so they find none of
// these items until this has run.
void frmMain::buildObjectMenus(QMenu* file) {
  for (const Popup& p : popups()) {
    // The window is the popup's parent and deletes it; the twin made by addMenu belongs to the
    // File menu.
    auto* popup = new QMenu(QString::fromLatin1(p.caption), this);
    popup->setObjectName(QString::fromLatin1(p.name));
    popup->menuAction()->setObjectName(QString::fromLatin1(p.name));
    // The map holds the menu's action rather than the menu, so that menus and plain items share
    // one lookup. PopupMenu gets the menu back through action->menu().
    menuItems_.insert(popup->objectName(), popup->menuAction());
    QMenu* twinMenu = file->addMenu(QString::fromLatin1(p.fileCaption));
    twinMenu->setObjectName(QString::fromLatin1(p.fileSubmenu));
    twinMenu->menuAction()->setObjectName(twinMenu->objectName());
    menuItems_.insert(twinMenu->objectName(), twinMenu->menuAction());

    // Starts empty for each popup, so a submenu name is resolved only within its own popup.
    QHash<QString, std::pair<QMenu*, QMenu*>> submenus;  // popup item name -> (its menu, its twin's menu)
    for (const Item& item : p.items) {
      const QString name = QString::fromLatin1(item.name);
      const QString caption = QString::fromLatin1(item.caption);
      QMenu* inPopup = popup;
      QMenu* inTwin = twinMenu;
      // Both parents change together, which keeps a nested item at the same place in the popup and
      // in the File menu.
      if (item.submenu) std::tie(inPopup, inTwin) = submenus.value(QString::fromLatin1(item.submenu));
      // The table has no mark for a submenu opener: a row is one when another row names it.
      // "mnuVisibility" opens a submenu because "mnuVisibilityShow" refers to it.
      const bool opensSubmenu = std::any_of(p.items.begin(), p.items.end(), [&](const Item& other) {
        return other.submenu && name == QLatin1String(other.submenu);
      });
      // The first pass makes the popup's item, the second its File twin.
      for (const bool twin : {false, true}) {
        QMenu* parent = twin ? inTwin : inPopup;
        const QString itemName = twin ? fileTwinName(name) : name;
        QAction* action = nullptr;
        if (opensSubmenu) {
          QMenu* sub = parent->addMenu(caption);
          sub->setObjectName(itemName);
          action = sub->menuAction();
          // The popup pass creates the pair and sets its first half, the twin pass sets the
          // second. Both are in place before the next row asks for them.
          auto& pair = submenus[name];
          (twin ? pair.second : pair.first) = sub;
        } else {
          // Added without text because setMenuCaption decides whether it becomes a separator or a
          // captioned item.
          action = parent->addAction(QString());
          setMenuCaption(*action, caption);
          // Splits the popup name, not itemName, so the twin "mnuFileAddOn(3)" also runs command
          // "mnuAddOn" with index 3. Submenu openers never get here and run no command.
          const auto [command, index] = splitIndex(name);
          connect(action, &QAction::triggered, this, [this, command, index] { runMenuCommand(command, index); });
        }
        action->setObjectName(itemName);
        menuItems_.insert(itemName, action);
      }
    }
    // The string_view makes this compare the characters; two plain char pointers would be compared
    // by address. The handler runs each time before this popup appears, and its File twin is not
    // connected here.
    if (p.name == std::string_view("mnuOrgUnitPopup"))
      connect(popup, &QMenu::aboutToShow, this, [this] { mnuOrgUnitPopup_Click(); });
  }
  // Add-on utilities 2 to 10 stay hidden until the add-on table fills them.
  for (int i = 2; i <= 10; ++i)
    for (const QString& name : {QStringLiteral("mnuAddOn(%1)").arg(i), QStringLiteral("mnuFileAddOn(%1)").arg(i)})
      menuItems_.value(name)->setVisible(false);
}

// Shows and enables an item, or hides and disables it, in the popup and the File menu together. A
// name that is not in the map is skipped without an error.
void frmMain::setMenuItem(const QString& name, bool on) {
  for (const QString& n : {name, fileTwinName(name)})
    if (QAction* item = menuItems_.value(n)) {
      item->setVisible(on);
      item->setEnabled(on);
    }
}

// For a change of visibility without a call to setEnabled; setMenuItem switches both.
void frmMain::setMenuItemVisible(const QString& name, bool visible) {
  for (const QString& n : {name, fileTwinName(name)})
    if (QAction* item = menuItems_.value(n)) item->setVisible(visible);
}

// An item disabled here keeps its place in both menus, since its visibility is not touched.
void frmMain::setMenuItemEnabled(const QString& name, bool enabled) {
  for (const QString& n : {name, fileTwinName(name)})
    if (QAction* item = menuItems_.value(n)) item->setEnabled(enabled);
}

// Does nothing for an unknown name or for an item that opens no menu. Only the named menu is
// shown, never its twin.
void frmMain::PopupMenu(const QString& name) {
  QAction* action = menuItems_.value(name);
  QMenu* menu = action ? action->menu() : nullptr;
  if (!menu) return;
  // When popupShower_ is set it receives the menu in place of exec. Otherwise the menu opens at
  // popupPosition_, or at the mouse pointer when no position is set, and exec returns only once
  // the menu has closed.
  if (popupShower_) popupShower_(*menu);
  else menu->exec(popupPosition_.value_or(QCursor::pos()));
}
