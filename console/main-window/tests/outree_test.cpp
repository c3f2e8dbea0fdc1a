// The organizational-unit tree: the root left unloaded, one level read per
// opening in its order, children thrown away on closing and read anew on the
// next opening; the rows a container lists; the right press; and moves by
// dropping list rows on nodes.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/outree.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/script.h"

#include <QComboBox>
#include <QMenu>
#include <QTreeView>
#include <QTreeWidget>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// CORP's directory.
const char kEntries[] = R"(
      { "dn": "CN=Users,DC=corp,DC=test", "objectClass": ["top", "container"] },
      { "dn": "OU=Zeta,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "OU=Sales,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "CN=ROOTPC,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user", "computer"],
        "sAMAccountName": "ROOTPC$" },
      { "dn": "OU=West,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "CN=Archive,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "container"] },
      { "dn": "OU=East,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "CN=SALESPC,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user", "computer"],
        "sAMAccountName": "SALESPC$" },
      { "dn": "CN=Bob Brown,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "bob" },
      { "dn": "CN=Twin,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "twin" },
      { "dn": "CN=Ann Adams,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "ann" },
      { "dn": "CN=Sales Team,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "group"], "sAMAccountName": "Sales Team",
        "groupType": -2147483646 },
      { "dn": "CN=Odd Group,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "group"], "sAMAccountName": "Odd Group",
        "groupType": 14 },
      { "dn": "CN=Carl Contact,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "contact"] },
      { "dn": "CN=Sales-Docs,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "leaf", "connectionPoint", "volume"],
        "uNCName": "\\\\DC1\\Docs" },
      { "dn": "CN=Twin,OU=East,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "contact"] },
      { "dn": "OU=Sub,OU=Zeta,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "CN=Dana,OU=Zeta,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "dana" }
)";

// Node keys and directory paths are the same strings, so a constant serves both to find a node and
// to ask the directory.
const QString kRoot = "LDAP://DC1/DC=corp,DC=test";
const QString kSales = "LDAP://DC1/OU=Sales,DC=corp,DC=test";
const QString kEast = "LDAP://DC1/OU=East,OU=Sales,DC=corp,DC=test";
const QString kZeta = "LDAP://DC1/OU=Zeta,DC=corp,DC=test";

// Works on the real tree and list over the directory above. The helpers look nodes up by key, read
// a level as text and drive a drag from the list to a node through the window's own handlers.
class OUTree : public test::MainWindowTest {
protected:
  void SetUp() override {
    openCorpDirectory(test::corpDirectoryWorld(kEntries));
  }
  // The tree built and shown, as choosing "Organizational Units" leaves it.
  void build() {
    // The tree is built first and the window shown and laid out afterwards. The tests that press
    // or drop on a node need the positions this gives, and the column widths depend on the
    // window's width.
    window().InitializeOUTree("CORP");
    test::inside(window()).ViewType = 256;
    window().show();
    window().Form_Resize();
  }
  OrgUnitTree& nodes() { return *test::inside(window()).tvMainNodes; }
  // Nodes are looked up anew at each use. Closing or reading a container again destroys its
  // children, so a pointer kept from before may no longer be valid.
  QTreeWidgetItem* node(const QString& key) { return nodes().find(key); }
  // Gives each child as "tag:text" in tree order, for example "orgunit:Sales". A key without a
  // node gives an empty list.
  QStringList childTexts(const QString& key) {
    QStringList out;
    QTreeWidgetItem* n = node(key);
    for (int i = 0; n && i < n->childCount(); ++i) out << OrgUnitTree::tag(n->child(i)) + ":" + n->child(i)->text(0);
    return out;
  }
  // Tells by binding to the path whether the object is there; a com::Error of any sort counts as
  // absent.
  bool exists(const QString& path) {
    try {
      com::GetObject(path);
      return true;
    } catch (const com::Error&) {
      return false;
    }
  }
  // Selects each row whose text is among the names, in list order and not in the order given. The
  // texts are account names where there is one, so it is "bob" and not "Bob Brown".
  void selectRows(const QStringList& texts) {
    window().clearSelection();
    for (int row = 0; row < test::inside(window()).lstViewNetItems->count(); ++row)
      if (texts.contains(test::inside(window()).lstViewNetItems->item(row).text)) window().selectItem(row);
  }
  // Drags the selected rows from the list onto the node.
  void dropOn(const QString& key) {
    // Marks the list as the source of the drag. The same drop after a start in the tree moves
    // nothing, as a later test shows.
    window().lstViewNet_OLEStartDrag();
    QTreeWidgetItem* target = node(key);
    // A fatal check returns from this helper alone, which is why it has no result; the test that
    // called it goes on.
    ASSERT_NE(target, nullptr);
    // The node is brought into view first, so that the middle of its rectangle is a point inside
    // the viewport.
    test::inside(window()).tvMain->scrollToItem(target);
    const QPoint at = test::inside(window()).tvMain->visualItemRect(target).center();
    window().tvMain_OLEDragOver(at);
    // Dragging over a node highlights it, which proves that the point really hits the target
    // before anything is dropped.
    ASSERT_EQ(nodes().highlight(), target);
    window().tvMain_OLEDragDrop(at);
    // The drop may have rebuilt the nodes, so the old target pointer isn't used any more; what
    // counts is that no highlight is left.
    EXPECT_EQ(nodes().highlight(), nullptr);
  }
};

}  // namespace

TEST_F(OUTree, TheBuildLeavesTheRootUnloadedAndListsIt) {
  build();
  QTreeWidgetItem* root = node(kRoot);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), "corp.test");
  EXPECT_EQ(OrgUnitTree::tag(root), "domain");
  // The directory has four objects directly below the root, so any reading of them would raise
  // this number.
  EXPECT_EQ(nodes().count(), 2) << "the root and its placeholder only: nothing below it was read";
  ASSERT_EQ(root->childCount(), 1);
  // The placeholder's key is "DUMMY_" followed by its parent's key, which keeps it unique in the
  // tree. A node without children offers nothing to open, so the placeholder is what makes the
  // root expandable.
  EXPECT_EQ(OrgUnitTree::key(root->child(0)), "DUMMY_" + kRoot);
  EXPECT_EQ(root->child(0)->text(0), "");
  EXPECT_EQ(test::inside(window()).tvMain->currentItem(), root);
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kRoot);
  // The list is in the order of the names, while the directory delivers Users, Zeta, Sales,
  // ROOTPC. That the root is listed doesn't mean its node is loaded.
  EXPECT_EQ(texts(), (QStringList{"ROOTPC", "Sales", "Users", "Zeta"}));
  EXPECT_EQ(panel(1), "Current Container: corp.test");
  // The four direct children; what lies in Sales and Zeta isn't counted.
  EXPECT_EQ(panel(2), "4 object(s)");
  EXPECT_TRUE(test::inside(window()).OrgUnitPopupOnTreeview);
}

TEST_F(OUTree, OpeningReadsOneLevelAndClosingThrowsItAway) {
  build();
  // Expanding through the widget raises its signal, so the window's handler runs as it does for a
  // click on the arrow.
  test::inside(window()).tvMain->expandItem(node(kRoot));  // as the user opens it
  // The root's children as read: containers, units, computers.
  EXPECT_EQ(childTexts(kRoot), (QStringList{"container:Users", "orgunit:Zeta", "orgunit:Sales", "computer:ROOTPC"}));
  // The two units have just been added and are still unread, so each has a placeholder as its one
  // child.
  for (const QString& key : {kSales, kZeta}) {
    ASSERT_EQ(node(key)->childCount(), 1);
    EXPECT_EQ(OrgUnitTree::key(node(key)->child(0)), "DUMMY_" + key);
  }
  // Computers get a placeholder as well, without a look at whether anything lies below them.
  EXPECT_EQ(node("DUMMY_LDAP://DC1/CN=ROOTPC,DC=corp,DC=test")->parent(), node("LDAP://DC1/CN=ROOTPC,DC=corp,DC=test"));

  // Below any other node the children are in the order of their names.
  test::inside(window()).tvMain->expandItem(node(kSales));
  // Sorted by name across the kinds, so SALESPC stands between two units. Users, groups, contacts
  // and the share in Sales get no node; they appear in the list alone.
  EXPECT_EQ(childTexts(kSales), (QStringList{"container:Archive", "orgunit:East", "computer:SALESPC", "orgunit:West"}));
  // Calls the handler on a node that is already open. Reading again here would put each child in
  // twice, 8 instead of 4.
  window().tvMain_Expand(kSales);  // already loaded: no second copy
  EXPECT_EQ(childTexts(kSales).size(), 4);

  // A unit made meanwhile shows only after closing and opening again.
  com::Object sales = com::GetObject(kSales);
  com::Object made = sales.call("Create", {"organizationalUnit", "OU=North"}).value<com::Object>();
  // An object made with Create reaches the directory with SetInfo, so the unit exists from here
  // on.
  made.call("SetInfo");
  EXPECT_FALSE(childTexts(kSales).contains("orgunit:North"));
  test::inside(window()).tvMain->collapseItem(node(kSales));
  // One child is left, the new placeholder, so the next opening has something to replace.
  EXPECT_EQ(node(kSales)->childCount(), 1);
  EXPECT_EQ(OrgUnitTree::image(node(kSales)->child(0)), "orgunit") << "the placeholder of a closing takes the node's image";
  // The key of a child that was thrown away must not be found any longer, or the next reading
  // would meet an entry for a node that is gone.
  EXPECT_EQ(node(kEast), nullptr);
  EXPECT_EQ(test::inside(window()).tvMain->currentItem(), node(kSales)) << "closing lists the node";
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kSales);
  test::inside(window()).tvMain->expandItem(node(kSales));
  EXPECT_TRUE(childTexts(kSales).contains("orgunit:North"));

  // A computer node opens too, onto nothing.
  const QString pc = "LDAP://DC1/CN=SALESPC,OU=Sales,DC=corp,DC=test";
  test::inside(window()).tvMain->expandItem(node(pc));
  // The placeholder was removed and nothing took its place, because no object lies below this
  // computer.
  EXPECT_EQ(node(pc)->childCount(), 0);
}

TEST_F(OUTree, RefreshRebuildsTheTreeWhenTheListedContainerHasNoNode) {
  build();
  test::inside(window()).tvMain->expandItem(node(kRoot));
  // Lists Sales without opening its node, so the children of Sales stay unread.
  window().tvMain_NodeClick(kSales);
  ui::Script script;
  window().RefreshCurrentView();  // its node is there: it is listed again
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kSales);
  // The root still has its four children, which shows that the tree wasn't rebuilt in this first
  // case.
  EXPECT_EQ(node(kRoot)->childCount(), 4);

  // Sales was never opened, so East has no node although the unit exists in the directory.
  test::inside(window()).LastContainerOpened = kEast;  // a unit whose node is not loaded
  window().RefreshCurrentView();
  // A listed container without a node is no error to the user: the tree starts again at its root
  // without a message.
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(nodes().count(), 2) << "the root and its placeholder: built anew";
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kRoot);
  EXPECT_EQ(test::inside(window()).tvMain->currentItem(), node(kRoot));
  EXPECT_EQ(texts(), (QStringList{"ROOTPC", "Sales", "Users", "Zeta"}));
}

TEST_F(OUTree, AContainerListsWhatLiesDirectlyInIt) {
  build();
  test::inside(window()).tvMain->expandItem(node(kRoot));
  window().tvMain_NodeClick(kSales);
  // Case is ignored in the order, so Archive stands between ann and bob. Accounts appear by
  // account name and the others by directory name. The contact Twin isn't among them, because it
  // lies in East, one level deeper.
  EXPECT_EQ(texts(), (QStringList{"ann", "Archive", "bob", "Carl Contact", "East", "Odd Group", "Sales Team", "Sales-Docs",
                                   "SALESPC", "twin", "West"}));
  // The expected icon and the two further columns for each kind of row. Odd Group has the group
  // type 14 = 8 + 4 + 2, several scopes at once, and must come out as a domain local distribution
  // group with the local icon.
  struct Row { const char* text; int icon; const char* directoryName; const char* kind; } rows[] = {
      {"bob", ObjectKind::user, "Bob Brown", "User"},
      {"Sales Team", ObjectKind::global, "Sales Team", "Global / Security"},
      {"Odd Group", ObjectKind::local, "Odd Group", "Domain Local / Distribution"},
      {"Carl Contact", ObjectKind::contact, "Carl Contact", "Contact"},
      {"Sales-Docs", ObjectKind::fileshare, "Sales-Docs", "File Share"},
      {"SALESPC", ObjectKind::compaccount, "SALESPC", "Computer"},
      {"Archive", ObjectKind::container, "Archive", "Container"},
      {"East", ObjectKind::orgunit, "East", "Organizational Unit"},
  };
  for (const Row& r : rows) {
    const int at = int(texts().indexOf(r.text));
    // A missing name gives -1, so the test stops before it asks the list for a row that doesn't
    // exist.
    ASSERT_GE(at, 0) << r.text;
    const ListItem& item = test::inside(window()).lstViewNetItems->item(at);
    EXPECT_EQ(item.smallIcon, r.icon) << r.text;
    // The first column shows the account name, the second the name in the directory: bob there,
    // Bob Brown here.
    EXPECT_EQ(item.subItems, (QStringList{r.directoryName, r.kind})) << r.text;
  }
  // The key is the object's path and so uses the directory name; the account name bob appears
  // nowhere in it.
  EXPECT_EQ(test::inside(window()).lstViewNetItems->item(int(texts().indexOf("bob"))).key, "LDAP://DC1/CN=Bob Brown,OU=Sales,DC=corp,DC=test");
  std::vector<int> widths;
  for (const ColumnHeader& c : test::inside(window()).lstViewNetItems->columns()) widths.push_back(c.widthTwips);
  // The columns are shares of the window's width, cut down to whole twips. A width of 10001 gives
  // 2090, 2351 and 1672.
  const int width = window().widthTwips();  // the shown window is wider than 9570 twips
  ASSERT_GT(width, 9570);
  EXPECT_EQ(widths, (std::vector<int>{int(0.209 * width), int(0.2351 * width), int(0.1672 * width)}));
  // The panel joins the node texts from the root down to the container with backslashes.
  EXPECT_EQ(panel(1), "Current Container: corp.test\\Sales");
  // Eleven rows for the objects directly in Sales, the same number as in the list above.
  EXPECT_EQ(panel(2), "11 object(s)");
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kSales);
  EXPECT_EQ(test::inside(window()).tvMain->currentItem(), node(kSales));
  EXPECT_TRUE(window().MultiSelect());

  // The Refresh command lists the container listed last.
  window().tvMain_NodeClick(kZeta);
  window().RefreshCurrentView();
  // Zeta holds the user dana and the unit Sub. Refreshing lists them again, not Sales, which was
  // listed before.
  EXPECT_EQ(texts(), (QStringList{"dana", "Sub"}));
}

TEST_F(OUTree, AFailedReadWarnsOnce) {
  build();
  test::inside(window()).tvMain->expandItem(node(kRoot));
  test::inside(window()).tvMain->expandItem(node(kSales));
  const QString west = "LDAP://DC1/OU=West,OU=Sales,DC=corp,DC=test";
  // The unit is deleted behind the tree's back, by its class and its name relative to the parent.
  // Its node stays, because the tree doesn't notice changes by itself.
  com::GetObject(kSales).call("Delete", {"organizationalUnit", "OU=West"});  // gone since the tree read it
  ui::Script script;
  test::inside(window()).tvMain->expandItem(node(west));
  window().tvMain_NodeClick(west);
  // Opening reads the container for the nodes, clicking reads it again for the rows. Each of these
  // reads fails on its own and may warn once.
  ASSERT_EQ(script.kinds(), (QStringList{"MsgBox", "MsgBox"})) << "one for the opening, one for the listing";
  EXPECT_TRUE(script.shown()[0].text.startsWith("The Active Directory database could not be partially queried."));
  EXPECT_EQ(script.shown()[0].icon, ui::vbExclamation);
  // The container counts as opened although the read failed, and the count is 0 instead of the
  // number from the previous listing.
  EXPECT_EQ(test::inside(window()).LastContainerOpened, west);
  EXPECT_EQ(panel(2), "0 object(s)");
}

TEST_F(OUTree, TheRootOfTheAdministeredUnit) {
  // These settings have to be in place before the build, which takes the root from them: with this
  // value the tree begins at the given unit instead of the domain.
  context().settings.ComputerEnum = "2";
  context().settings.OUPath = kSales;
  context().settings.OUName = "Sales Staff";
  build();
  QTreeWidgetItem* root = test::inside(window()).tvMain->topLevelItem(0);
  EXPECT_EQ(OrgUnitTree::key(root), kSales);
  // The root shows the name from the settings, not "Sales" as the directory has it, while its key
  // is still the unit's path.
  EXPECT_EQ(root->text(0), "Sales Staff");
  EXPECT_EQ(OrgUnitTree::tag(root), "orgunit");
  // The same eleven objects as when Sales is listed as a node of the domain's tree.
  EXPECT_EQ(panel(2), "11 object(s)");
}

TEST_F(OUTree, ARightPressSelectsWithoutListing) {
  build();
  test::inside(window()).tvMain->expandItem(node(kRoot));
  // Set to false first, so that finding it true later is the work of the right press.
  test::inside(window()).OrgUnitPopupOnTreeview = false;
  QStringList popups;
  // Records the menu's name instead of showing the menu, which would wait for a user.
  window().setPopupShower([&popups](QMenu& menu) { popups << menu.objectName(); });
  const QPoint zeta = test::inside(window()).tvMain->visualItemRect(node(kZeta)).center();
  window().tvMain_MouseDown(Qt::RightButton, {}, zeta);
  EXPECT_EQ(popups, QStringList{"mnuOrgUnitPopup"});
  EXPECT_EQ(test::inside(window()).tvMain->currentItem(), node(kZeta));
  // Unit commands now aim at the pressed node, even though the list still shows another container.
  EXPECT_TRUE(test::inside(window()).OrgUnitPopupOnTreeview);
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kRoot) << "the list still shows the root";
  // Two pixels above the lower edge, below the last node. The press must leave the selected node
  // as it is.
  window().tvMain_MouseDown(Qt::RightButton, {}, QPoint(5, test::inside(window()).tvMain->viewport()->height() - 2));
  EXPECT_EQ(test::inside(window()).tvMain->currentItem(), node(kZeta));
  EXPECT_EQ(popups.size(), 1) << "no menu where there is no node";
}

TEST_F(OUTree, DroppingOneRowMovesItsObject) {
  context().settings.NagMode = true;
  build();
  test::inside(window()).tvMain->expandItem(node(kRoot));
  test::inside(window()).tvMain->expandItem(node(kSales));
  window().tvMain_NodeClick(kSales);
  selectRows({"bob"});
  ui::Script script;
  // The answers are used up in the order given: No for the first drop, Yes for the second.
  script.answer(ui::vbNo).answer(ui::vbYes);
  dropOn(kZeta);
  EXPECT_TRUE(exists("LDAP://DC1/CN=Bob Brown,OU=Sales,DC=corp,DC=test")) << "answered No";
  EXPECT_TRUE(texts().contains("bob"));
  // The rows aren't selected again: a refused move must leave bob selected, or this second drop
  // would have nothing to move.
  dropOn(kZeta);
  // One question for each drop and nothing else, so the move itself went through without a
  // warning.
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[1].text, "Are you sure you want to move object bob to container Zeta?");
  EXPECT_EQ(script.shown()[1].icon, ui::vbExclamation);
  // The object keeps its own name, CN=Bob Brown, and changes just the container part of its path.
  EXPECT_TRUE(exists("LDAP://DC1/CN=Bob Brown,OU=Zeta,DC=corp,DC=test"));
  EXPECT_FALSE(exists("LDAP://DC1/CN=Bob Brown,OU=Sales,DC=corp,DC=test"));
  // Zeta was not open: the list shows the source again, without the row.
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kSales);
  EXPECT_FALSE(texts().contains("bob"));

  // Onto an open node: that node is read again, selected and listed.
  test::inside(window()).tvMain->expandItem(node(kZeta));
  // Puts the rows of Sales into the list, so that ann can be selected there whatever opening Zeta
  // did to it.
  window().tvMain_NodeClick(kSales);
  context().settings.NagMode = false;
  selectRows({"ann"});
  dropOn(kZeta);
  EXPECT_EQ(script.shown().size(), 2u) << "no question with the confirmations off";
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kZeta);
  // The list shows the target now: ann from this move, bob from the one before, and dana and Sub,
  // which were there from the start.
  EXPECT_EQ(texts(), (QStringList{"ann", "bob", "dana", "Sub"}));
}

TEST_F(OUTree, DropsThatMoveNothing) {
  context().settings.NagMode = false;
  build();
  test::inside(window()).tvMain->expandItem(node(kRoot));
  window().tvMain_NodeClick(kSales);
  selectRows({"bob"});
  ui::Script script;
  dropOn(kSales);  // the container listed
  // Confirmations are off, yet a message appears: dropping on the container the row comes from is
  // refused, not asked about.
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text,
            "You cannot move objects to their current container.  Please choose a different container to continue.");
  // A drag that started in the tree.
  window().tvMain_OLEStartDrag();
  // Bob is still selected in the list and Zeta would be a valid target, so it's the start in the
  // tree alone that keeps this drop from moving him.
  const QPoint zeta = test::inside(window()).tvMain->visualItemRect(node(kZeta)).center();
  window().tvMain_OLEDragOver(zeta);
  window().tvMain_OLEDragDrop(zeta);
  // This covers both calls: a drag from the tree leaves no node marked.
  EXPECT_EQ(nodes().highlight(), nullptr);
  // Empty space.
  window().tvMain_OLEDragOver(QPoint(5, test::inside(window()).tvMain->viewport()->height() - 2));
  EXPECT_EQ(nodes().highlight(), nullptr);
  window().tvMain_OLEDragDrop(QPoint(5, test::inside(window()).tvMain->viewport()->height() - 2));
  // Still the one box from the first drop; the other two end without a word.
  EXPECT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(exists("LDAP://DC1/CN=Bob Brown,OU=Sales,DC=corp,DC=test"));
}

TEST_F(OUTree, SeveralRowsMoveByKeyAndARefusalIsToldOnce) {
  context().settings.NagMode = true;
  build();
  test::inside(window()).tvMain->expandItem(node(kRoot));
  test::inside(window()).tvMain->expandItem(node(kSales));
  window().tvMain_NodeClick(kSales);
  // The account twin is the user CN=Twin in Sales. East already holds a contact with that name,
  // and names must be unique within a container whatever the kind of object.
  selectRows({"bob", "twin", "ann"});
  ui::Script script;
  script.answer(ui::vbYes);
  dropOn(kEast);  // East holds a Twin already: that move is refused
  // One question for the three rows together and one message at the end, not a box for each
  // object.
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[0].text, "Are you sure you want to move 3 objects to East?");
  EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);
  EXPECT_TRUE(script.shown()[1].text.startsWith("Some objects could not be moved."));
  // The refusal doesn't stop the others: bob and ann are moved, and the user Twin stays where it
  // was.
  EXPECT_TRUE(exists("LDAP://DC1/CN=Bob Brown,OU=East,OU=Sales,DC=corp,DC=test"));
  EXPECT_TRUE(exists("LDAP://DC1/CN=Ann Adams,OU=East,OU=Sales,DC=corp,DC=test"));
  EXPECT_TRUE(exists("LDAP://DC1/CN=Twin,OU=Sales,DC=corp,DC=test"));
  // The source (open) was read again: East, recreated by that, was found again, read and listed.
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kEast);
  // Twin with a capital T is the contact, which has no account name and appears under its
  // directory name. The user that was refused would be listed as "twin".
  EXPECT_EQ(texts(), (QStringList{"ann", "bob", "Twin"}));
}

TEST_F(OUTree, AUnitMovedIntoASiblingLeavesItsOldPlace) {
  context().settings.NagMode = false;
  build();
  test::inside(window()).tvMain->expandItem(node(kRoot));
  // Zeta lies directly in the root, so the root has to be the container listed for its row to be
  // there.
  window().tvMain_NodeClick(kRoot);
  selectRows({"Zeta"});
  dropOn(kSales);
  // The unit takes its new place below Sales, so the path of the unit and of everything in it
  // changes.
  const QString moved = "LDAP://DC1/OU=Zeta,OU=Sales,DC=corp,DC=test";
  EXPECT_TRUE(exists(moved));
  EXPECT_FALSE(childTexts(kRoot).contains("orgunit:Zeta")) << "the open source was read again first";
  // Sales was never opened by the test, yet the moved unit has a node there, so the drop itself
  // must have loaded the target.
  EXPECT_NE(node(moved), nullptr) << "the target, recreated by that, was read again";
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kSales);
  EXPECT_TRUE(texts().contains("Zeta"));
}

TEST_F(OUTree, AUnitNameWithDirectorySyntaxIsListedAndTakesMoves) {
  context().settings.NagMode = false;
  build();
  test::inside(window()).tvMain->expandItem(node(kRoot));
  // The name given to Create escapes the comma, quotes, plus and equals sign but not the slash.
  // The slash needs its backslash later, when the name becomes part of a path.
  com::Object made =
      com::GetObject(kZeta).call("Create", {"organizationalUnit", R"(OU=A/B\, \"C\" \+ \=)"}).value<com::Object>();
  made.call("SetInfo");
  test::inside(window()).tvMain->expandItem(node(kZeta));
  QTreeWidgetItem* odd = nullptr;
  // The node is searched by its visible text, which is the plain name. Its key is what the rest of
  // the test tries out, so the test takes it from the node instead of assuming it.
  for (int i = 0; i < node(kZeta)->childCount(); ++i)
    if (node(kZeta)->child(i)->text(0) == R"(A/B, "C" + =)") odd = node(kZeta)->child(i);
  ASSERT_NE(odd, nullptr) << childTexts(kZeta).join(" | ").toStdString();
  // The key is kept as a string, because the node itself may be replaced while containers are read
  // again.
  const QString oddKey = OrgUnitTree::key(odd);
  ui::Script script;
  window().tvMain_NodeClick(oddKey);
  EXPECT_TRUE(script.shown().empty()) << "its contents are read by its own path";
  // The panel shows the name unescaped, so the slash here belongs to the unit and the backslashes
  // are the separators.
  EXPECT_EQ(panel(1), R"(Current Container: corp.test\Zeta\A/B, "C" + =)");

  window().tvMain_NodeClick(kZeta);
  selectRows({"dana"});
  // Drops by the key read from the tree, so the move depends on that key being a path the
  // directory accepts as a target.
  dropOn(oddKey);
  EXPECT_TRUE(script.shown().empty());
  // Here the slash carries its backslash too, A\/B, beside the escapes for the comma, the quotes,
  // the plus and the equals sign. The moved user must be found under this full path.
  EXPECT_TRUE(exists(R"(LDAP://DC1/CN=Dana,OU=A\/B\, \"C\" \+ \=,OU=Zeta,DC=corp,DC=test)"));
}
