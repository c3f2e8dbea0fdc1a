// The popup menus: which one a mouse-up in each view shows, the state of
// their items by domain kind and object kind (and of the File twins), the
// computer popup for Windows 95/98/ME machines and domain controllers, and
// the organizational-unit command groups with their toolbar buttons.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/outree.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

namespace {

const char* const kWorld = test::kOneNt4DomainWorld;

class PopupMenus : public test::MainWindowTest {
protected:
  void SetUp() override {
    open(kWorld);
    // Records the name of the menu instead of showing it, so the tests can run without anyone
    // closing a popup.
    window().setPopupShower([this](QMenu& menu) { shown_ << menu.objectName(); });
  }
  // Views the items as the domain of the given type shows them.
  void domainType(int type, const QString& caption = QStringLiteral("Domain:")) {
    // Sets the state directly without loading a domain. Types used here are 0 for a workgroup, 1
    // for NT 4, 2 for a mixed and 3 for a native directory. Single-computer mode is reset as well,
    // so a test that wants it must set it after this call.
    context().domain.ConsoleDomainType = type;
    context().domain.SingleComputerMode = false;
    test::inside(window()).lblDomain->setText(caption);
  }
  void item(const QString& text, int icon) {
    // The list is emptied first, so the new item is always row 0 and the only one selected.
    test::inside(window()).lstViewNetItems->clear();
    test::inside(window()).lstViewNetItems->add({text, "WinNT://LEGACY/" + text, icon, {}});
    window().selectItem(0);
  }
  // On: visible and enabled, in the popup and in the File menu alike.
  bool on(const QString& name) {
    QAction* a = test::inside(window()).menuItem(name);
    QAction* twin = test::inside(window()).menuItem(frmMain::fileTwinName(name));
    EXPECT_TRUE(a && twin) << name.toStdString();
    // EXPECT_TRUE reports a missing item but lets the function go on, so this return keeps the
    // null pointers from being used below.
    if (!a || !twin) return false;
    EXPECT_EQ(a->isVisible(), twin->isVisible()) << name.toStdString();
    EXPECT_EQ(a->isEnabled(), twin->isEnabled()) << name.toStdString();
    return a->isVisible() && a->isEnabled();
  }
  // Unlike on(), this also accepts an item that is shown but disabled. Calling on() first has a
  // second use: it compares the popup item with its File twin on every check.
  bool visible(const QString& name) { return on(name) || test::inside(window()).menuItem(name)->isVisible(); }
  QStringList shown_;
};

}  // namespace

TEST_F(PopupMenus, EveryPopupItemHasAFileTwinOfTheSameCaption) {
  const QStringList names = frmMain::popupItemNames();
  // One term for each group of items, 82 names in all. Adding or removing a popup item means
  // changing the matching term.
  EXPECT_EQ(names.size(), 43 + 7 + 8 + 4 + 3 + 3 + 3 + 11);
  for (const QString& name : names) {
    QAction* a = test::inside(window()).menuItem(name);
    QAction* twin = test::inside(window()).menuItem(frmMain::fileTwinName(name));
    // Has to be an ASSERT, because the captions are read through both pointers on the next line.
    ASSERT_TRUE(a && twin) << name.toStdString();
    EXPECT_EQ(a->text(), twin->text()) << name.toStdString();
  }
  EXPECT_EQ(test::inside(window()).menuItem("mnuCompPropertiesArea(1)")->text(), "&Disk Space Info...");
  // A "-" caption is a separator line, in the popup and its twin alike.
  for (const char* name : {"mnuOrgUnitSep2", "mnuFileOrgUnitSep2", "mnuDash1", "mnuFileUserDash1"}) {
    EXPECT_TRUE(test::inside(window()).menuItem(name)->isSeparator()) << name;
    EXPECT_TRUE(test::inside(window()).menuItem(name)->text().isEmpty()) << name;
  }
}

TEST_F(PopupMenus, EachViewShowsItsPopupOnTheRightButtonOnly) {
  // Pairs each view type with its popup. Views 4 and 8 share the computer popup, and the others
  // have one of their own.
  const std::pair<int, const char*> views[] = {{1, "mnuUserPopup"},     {2, "mnuGroupPopup"},     {16, "mnuMachinePopup"},
                                              {32, "mnuContactPopup"},  {64, "mnuFileSharePopup"}, {128, "mnuPrinterPopup"},
                                              {4, "mnuCompuPopup"},     {8, "mnuCompuPopup"},     {256, "mnuOrgUnitPopup"}};
  for (const auto& [view, popup] : views) {
    test::inside(window()).ViewType = view;
    // A selected item is needed for the computer views, which offer no popup on an empty list, as
    // the end of this test shows.
    item("PC7", ObjectKind::computer);
    shown_.clear();
    window().lstViewNet_MouseUp(Qt::LeftButton);
    EXPECT_TRUE(shown_.isEmpty()) << view;
    window().lstViewNet_MouseUp(Qt::RightButton);
    EXPECT_EQ(shown_, QStringList{popup}) << view;
  }
  // An empty users list still offers its popup; an empty computer list offers none.
  test::inside(window()).lstViewNetItems->clear();
  shown_.clear();
  test::inside(window()).ViewType = 1;
  window().lstViewNet_MouseUp(Qt::RightButton);
  test::inside(window()).ViewType = 4;
  window().lstViewNet_MouseUp(Qt::RightButton);
  // The list still has one entry after two clicks: view 1 added its popup and the empty view 4
  // added nothing.
  EXPECT_EQ(shown_, QStringList{"mnuUserPopup"});
  // A view type that is not in the table above must not fall back to some other popup.
  test::inside(window()).ViewType = 512;
  window().lstViewNet_MouseUp(Qt::RightButton);
  EXPECT_EQ(shown_, QStringList{"mnuUserPopup"});
}

TEST_F(PopupMenus, UserGroupAndMachineItemsFollowTheDomainKind) {
  struct Case {
    int type;
    const char* caption;
    bool directory, global, local, any, machineAD;
  };
  const Case cases[] = {
      {1, "Domain:", false, true, true, false, false},     // NT 4 domain
      {0, "Workgroup:", false, false, true, false, false}, // workgroup
      {2, "Domain:", true, false, false, true, true},      // directory, mixed
      {3, "Domain:", true, false, false, true, true},      // directory, native
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    domainType(c.type, QString::fromLatin1(c.caption));
    test::inside(window()).ViewType = 1;
    // The left button brings the item states up to date without showing a popup, so the states can
    // be read straight after it.
    window().lstViewNet_MouseUp(Qt::LeftButton);
    EXPECT_EQ(on("mnuEditUserAD"), c.directory);
    EXPECT_EQ(on("mnuUserDash1"), c.directory);
    EXPECT_TRUE(on("mnuDeleteUser"));
    test::inside(window()).ViewType = 2;
    window().lstViewNet_MouseUp(Qt::LeftButton);
    // The three add commands divide the kinds among them: NT 4 has the domain and the local group,
    // a workgroup only the local one, and a directory domain only the general one.
    EXPECT_EQ(on("mnuAddDomainGroup"), c.global);
    EXPECT_EQ(on("mnuAddLocalGroup"), c.local);
    EXPECT_EQ(on("mnuAddAnyGroup"), c.any);
    EXPECT_EQ(on("mnuEditGroupAD"), c.directory);
    EXPECT_EQ(on("mnuGroupDash1"), c.directory);
    test::inside(window()).ViewType = 16;
    window().lstViewNet_MouseUp(Qt::LeftButton);
    EXPECT_EQ(on("mnuEditComputerAD"), c.machineAD);
    EXPECT_EQ(on("mnuMachineDash1"), c.machineAD);
  }
  // Single-computer mode: the directory items go even in a directory domain.
  domainType(3);
  // Must follow domainType(), which switches this mode off. The type stays 3, so the missing
  // directory items below are due to the mode alone.
  context().domain.SingleComputerMode = true;
  test::inside(window()).lblDomain->setText("Computer:");
  test::inside(window()).ViewType = 2;
  window().lstViewNet_MouseUp(Qt::LeftButton);
  EXPECT_FALSE(on("mnuAddDomainGroup"));
  EXPECT_TRUE(on("mnuAddLocalGroup"));
  EXPECT_FALSE(on("mnuEditGroupAD"));
}

TEST_F(PopupMenus, AWindows9xMachineKeepsOnlyWhatItCanDo) {
  domainType(1);
  test::inside(window()).ViewType = 8;
  // The icon is the only thing that marks the machine as Windows 9x here; the name and the view
  // say nothing about it.
  item("PC7", ObjectKind::compview95);
  window().lstViewNet_MouseUp(Qt::RightButton);
  EXPECT_EQ(test::inside(window()).menuItem("mnuConnect")->text(), "Browse To \\\\PC7");
  EXPECT_EQ(test::inside(window()).menuItem("mnuFileConnect")->text(), "Browse To \\\\PC7");
  for (const char* name : {"mnuConnect", "mnuAuthenticate", "mnuNetworkSpeed", "mnuAddOns", "mnuDash3"})
    EXPECT_TRUE(visible(name)) << name;
  for (const char* name : {"mnuShares", "mnuServices", "mnuReboot", "mnuVisibility", "mnuCompProperties", "mnuDash1",
                           "mnuFullPDCSync", "mnuLocalUsersGroups"})
    EXPECT_FALSE(visible(name)) << name;
  EXPECT_FALSE(test::inside(window()).toolbarButton("services")->isEnabled());
  EXPECT_TRUE(test::inside(window()).toolbarButton("speed")->isEnabled());

  // An ordinary computer in the same view gets back all that was hidden, so the states are worked
  // out anew for each item and not left over from the last one.
  item("SRV1", ObjectKind::computer);
  window().lstViewNet_MouseUp(Qt::RightButton);
  for (const char* name : {"mnuShares", "mnuServices", "mnuReboot", "mnuVisibility", "mnuCompProperties", "mnuDash1"})
    EXPECT_TRUE(visible(name)) << name;
  EXPECT_TRUE(test::inside(window()).toolbarButton("services")->isEnabled());
}

TEST_F(PopupMenus, SynchronisationItemsByCategoryAndDomainMode) {
  struct Case {
    int type;
    const char* category;
    bool dash, pdc, bdc;
  };
  // The category picks the commands and the mode can take them away: type 1 with the PDC category
  // gives the full PDC item, type 2 with BDCs gives the two BDC items, and type 3 gives none in
  // either category.
  const Case cases[] = {{1, "PDC/AD Server", true, true, false}, {2, "BDCs", true, false, true},
                        {3, "PDC/AD Server", false, false, false}, {3, "BDCs", false, false, false},
                        {1, "All Computers", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + std::to_string(c.type));
    domainType(c.type);
    // Adding to an empty QComboBox makes the new entry the current one, so the category is chosen
    // without setting an index.
    test::inside(window()).lstCompCategories->clear();
    test::inside(window()).lstCompCategories->addItem(QString::fromLatin1(c.category));
    test::inside(window()).ViewType = 4;
    item("DC9", ObjectKind::computer);
    window().lstViewNet_MouseUp(Qt::LeftButton);
    EXPECT_EQ(visible("mnuDash15"), c.dash);
    EXPECT_EQ(visible("mnuFullPDCSync"), c.pdc);
    EXPECT_EQ(visible("mnuFullBDCSync"), c.bdc);
    EXPECT_EQ(visible("mnuPartialBDCSync"), c.bdc);
  }
}

TEST_F(PopupMenus, OrganizationalUnitGroupsFollowTheTargetTable) {
  OrgUnitTree& tree = *test::inside(window()).tvMainNodes;
  // Adds a node under the parent, or a root when the parent is null. A child is looked up again by
  // its key, which is built from the tag, so each tag may be used only once in the tree.
  auto node = [&tree](QTreeWidgetItem* parent, const QString& tag) {
    const OrgUnitTree::NodeSpec spec{"LDAP://DC1/" + tag, tag, tag};
    if (!parent) return tree.addRoot(spec);
    tree.addLoadedChildren(parent, {spec});
    return tree.find(spec.key);
  };
  QTreeWidgetItem* domain = node(nullptr, "domain");
  QTreeWidgetItem* unit = node(domain, "orgunit");
  QTreeWidgetItem* computer = node(unit, "computer");
  test::inside(window()).ViewType = 256;
  // The names here, the buttons below and the digits in each states string go by the same index,
  // so all three must keep one order.
  const char* groups[] = {"mnuAddOrgUnit", "mnuEditOrgUnit", "mnuDeleteOrgUnit", "mnuAddADObject", "mnuEditAdObject",
                          "mnuEditAdObjectSecurity", "mnuDeleteADObject"};
  const char* buttons[] = {"addou", "editou", "deleteou", "addadobject", "editadobject", "editadobjectsec", "deleteadobject"};
  struct Case {
    bool onTree;
    QTreeWidgetItem* node;
    int listIcon;  // -1: no list item selected
    const char* states;
  };
  // For example, "1001000" for a unit with no list item selected leaves only mnuAddOrgUnit and
  // mnuAddADObject enabled. With a user selected under the domain, "1001111" adds the object
  // commands but not those that edit or delete a unit. On the tree the list selection does not
  // count, and below a computer node everything is off.
  const Case cases[] = {
      {true, domain, -1, "1111000"},
      {true, unit, ObjectKind::user, "1111000"},
      {true, computer, -1, "0000000"},
      {false, computer, ObjectKind::user, "0000000"},
      {false, unit, -1, "1001000"},
      {false, unit, ObjectKind::orgunit, "1111111"},
      {false, unit, ObjectKind::container, "1111111"},
      {false, domain, ObjectKind::user, "1001111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.states) + (c.onTree ? " tree" : " list"));
    test::inside(window()).tvMain->setCurrentItem(c.node);
    // A negative icon stands for no selection, which is reached by emptying the list.
    if (c.listIcon < 0) test::inside(window()).lstViewNetItems->clear();
    else item("X", c.listIcon);
    test::inside(window()).OrgUnitPopupOnTreeview = c.onTree;
    window().mnuOrgUnitPopup_Click();
    for (int i = 0; i < 7; ++i) {
      const bool expected = c.states[i] == '1';
      EXPECT_EQ(test::inside(window()).menuItem(groups[i])->isEnabled(), expected) << groups[i];
      EXPECT_EQ(test::inside(window()).menuItem(frmMain::fileTwinName(groups[i]))->isEnabled(), expected) << groups[i];
      EXPECT_EQ(test::inside(window()).toolbarButton(buttons[i])->isEnabled(), expected) << buttons[i];
    }
    // Stays enabled in every case, even on the computer node where all seven groups are off.
    EXPECT_TRUE(test::inside(window()).menuItem("mnuViewGPOList")->isEnabled());
  }
  // A right-click in the list of this view points the commands at the list.
  test::inside(window()).OrgUnitPopupOnTreeview = true;
  // The view type is still 256 from above, and the flag was set to true just before, so the click
  // itself must have cleared it.
  window().lstViewNet_MouseUp(Qt::RightButton);
  EXPECT_FALSE(test::inside(window()).OrgUnitPopupOnTreeview);
}
