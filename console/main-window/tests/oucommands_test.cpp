// Organizational units created, renamed and deleted in the directory from
// the tree or the list, with names that need escaping; the group policy
// links window's targets; the directory-object chooser, edit dispatch and
// generic delete of the organizational-unit view.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/main-window/imagelists.h"
#include "console/main-window/objectwindows.h"
#include "console/main-window/outree.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/script.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTreeView>
#include <QTreeWidget>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// CORP's directory.
const char kEntries[] = R"(
      { "dn": "OU=Staff,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "OU=Empty,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "CN=Amy Adams,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "amy" },
      { "dn": "CN=Bo Contact,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "contact"] }
)";

// Paths of the form provider, server, distinguished name. They serve as node keys in the tree, as
// row keys in the list and as the paths by which the directory is asked.
const QString kRoot = "LDAP://DC1/DC=corp,DC=test";
const QString kStaff = "LDAP://DC1/OU=Staff,DC=corp,DC=test";
const QString kEmpty = "LDAP://DC1/OU=Empty,OU=Staff,DC=corp,DC=test";
const QString kAmy = "LDAP://DC1/CN=Amy Adams,OU=Staff,DC=corp,DC=test";
const QString kBo = "LDAP://DC1/CN=Bo Contact,OU=Staff,DC=corp,DC=test";

// Puts the window into the unit view by hand: two nodes in the tree, three rows in the list, and
// recorders in place of the object windows. The directory behind it holds the same objects, so
// commands that change it can be checked by path.
class OUCommands : public test::MainWindowTest {
protected:
  void SetUp() override {
    openCorpDirectory(test::corpDirectoryWorld(kEntries));
    // 256 is the view type of the organizational units, on which the commands' behaviour here
    // depends.
    test::inside(window()).ViewType = 256;
    root_ = node(nullptr, kRoot, "corp.test", "domain");
    staff_ = node(root_, kStaff, "Staff", "orgunit");
    test::inside(window()).tvMain->setCurrentItem(staff_);
    // The rows added next are the objects directly in Staff, so the container shown has to be
    // Staff as well. New objects and renamed units are placed by it.
    test::inside(window()).LastContainerOpened = kStaff;
    test::inside(window()).lstViewNetItems->add({"Empty", kEmpty, ObjectKind::orgunit, {}});
    test::inside(window()).lstViewNetItems->add({"amy", kAmy, ObjectKind::user, {}});
    test::inside(window()).lstViewNetItems->add({"Bo Contact", kBo, ObjectKind::contact, {}});
    for (int k = int(ObjectWindow::User); k <= int(ObjectWindow::AuditPolicy); ++k)
      objectwindows::setOpener(ObjectWindow(k), [this](ObjectWindowRequest& r) {
        requests_.push_back(r);
        // The copy is stored first, so the record holds the request as it came in. The choice is
        // then written into the caller's request, which is how the chooser returns its result.
        if (r.kind == ObjectWindow::ADObjectSelector) r.choice = choice_;
        return true;
      });
  }
  // The openers capture this fixture and must be gone before it is destroyed.
  void TearDown() override {
    objectwindows::resetOpeners();
    test::MainWindowTest::TearDown();
  }
  // Without a parent the node becomes the root. Otherwise it is added as a loaded child and looked
  // up again by its key to get the pointer to return.
  QTreeWidgetItem* node(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& tag) {
    OrgUnitTree& tree = *test::inside(window()).tvMainNodes;
    if (!parent) return tree.addRoot({key, text, tag});
    tree.addLoadedChildren(parent, {{key, text, tag}});
    return tree.find(key);
  }
  // Selects the row and clicks it, as the user does.
  void select(const QString& key) {
    window().clearSelection();
    window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey(key));
    window().lstViewNet_Click();
  }
  QTreeWidgetItem* root_ = nullptr;
  QTreeWidgetItem* staff_ = nullptr;
  std::vector<ObjectWindowRequest> requests_;
  // What the object chooser answers; empty stands for no choice.
  QString choice_;
};

}  // namespace

TEST_F(OUCommands, CreateRenameAndDeleteAUnitWithAHostileName) {
  ui::Script script;
  test::inside(window()).OrgUnitPopupOnTreeview = false;  // from the list, while a user is selected
  select(kAmy);
  // The name holds a comma, quotes, a plus and an equals sign, which have a meaning of their own
  // in a distinguished name and must be escaped.
  script.type("Sales, \"East\" + =");
  window().mnuAddOrgUnit_Click();
  EXPECT_EQ(script.shown().size(), 1u);
  // Read without the C++ escapes, the typed name Sales, "East" + = becomes OU=Sales\, \"East\" \+
  // \= in the path: a backslash before each special character, spaces unchanged. The unit lies in
  // Staff, the container shown, not under the selected user.
  const QString created = "LDAP://DC1/OU=Sales\\, \\\"East\\\" \\+ \\=,OU=Staff,DC=corp,DC=test";
  EXPECT_TRUE(exists(created));
  EXPECT_EQ(test::inside(window()).LastContainerOpened, kStaff);  // the container is listed again

  // Renamed from the list, inside the container the list shows.
  test::inside(window()).lstViewNetItems->add({"Sales, \"East\" + =", created, ObjectKind::orgunit, {}});
  select(created);
  script.type("Sales 2");
  window().mnuEditOrgUnit_Click();
  // The boxes are numbered through the whole test: 0 asks for the new unit's name, 1 for the
  // changed name, 2 confirms the deletion. The prompt shows the name unescaped.
  EXPECT_EQ(script.shown()[1].text, "Please type in a new name for the Sales, \"East\" + = organizational unit.");
  // A rename changes the path, so the old one must be gone and the new one must exist.
  EXPECT_FALSE(exists(created));
  const QString renamed = "LDAP://DC1/OU=Sales 2,OU=Staff,DC=corp,DC=test";
  EXPECT_TRUE(exists(renamed));

  // Deleted, asked even without confirmations.
  context().settings.NagMode = false;
  test::inside(window()).lstViewNetItems->add({"Sales 2", renamed, ObjectKind::orgunit, {}});
  select(renamed);
  // The answer is queued before the command, because the question is asked and answered inside the
  // call.
  script.answer(ui::vbYes);
  window().mnuDeleteOrgUnit_Click();
  EXPECT_EQ(script.shown()[2].text, "Are you sure you want to delete this Organizational Unit?  This is an irreversable action!");
  EXPECT_FALSE(exists(renamed));
  // Two prompts and one question make 3; a warning from any of the steps would raise the number.
  EXPECT_EQ(script.shown().size(), 3u);
}

TEST_F(OUCommands, AUnitWhoseNameHoldsASlash) {
  ui::Script script;
  test::inside(window()).OrgUnitPopupOnTreeview = true;  // from the tree, on the unit shown
  test::inside(window()).tvMain->setCurrentItem(staff_);
  script.type("A/B");
  window().mnuAddOrgUnit_Click();
  // A slash separates the parts of an LDAP path, so A/B has to appear as A\/B. Unescaped, the path
  // would be split in the middle of the name.
  const QString created = "LDAP://DC1/OU=A\\/B,OU=Staff,DC=corp,DC=test";
  EXPECT_TRUE(exists(created));
  // A key that isn't in the list gives row -1, so 0 or more proves that the new unit is listed,
  // and under the escaped path.
  ASSERT_GE(test::inside(window()).lstViewNetItems->rowOfKey(created), 0) << "listed under its own path: " << texts().join(" | ").toStdString();

  // Renamed and deleted from the list.
  test::inside(window()).OrgUnitPopupOnTreeview = false;
  select(created);
  script.type("C/D");
  window().mnuEditOrgUnit_Click();
  const QString renamed = "LDAP://DC1/OU=C\\/D,OU=Staff,DC=corp,DC=test";
  EXPECT_FALSE(exists(created));
  ASSERT_TRUE(exists(renamed));
  // No row is added by hand here: the rename itself must have listed the unit under its new path
  // for this selection to find it.
  select(renamed);
  script.answer(ui::vbYes);
  window().mnuDeleteOrgUnit_Click();
  EXPECT_FALSE(exists(renamed));
  EXPECT_EQ(script.shown().size(), 3u) << "no warning: " << script.shown().back().text.toStdString();
  // Deleting the unit must not reach the container it was in.
  EXPECT_TRUE(exists(kStaff));
}

TEST_F(OUCommands, AClickBesideTheRowsPointsTheCommandsAtNoListItem) {
  // The window is really shown and laid out here, because the click below is aimed by pixel and
  // needs a viewport with its final size.
  window().show();
  window().resize(800, 600);
  window().Form_Resize();
  QCoreApplication::processEvents();
  window().setMultiSelect(true);  // as the unit view lists
  select(kAmy);
  window().lstViewNet_Click();
  // The starting state: with amy selected the delete button is on, so finding it off later is an
  // effect of the click.
  EXPECT_TRUE(test::inside(window()).toolbarButton("deleteadobject")->isEnabled());
  EXPECT_FALSE(test::inside(window()).OrgUnitPopupOnTreeview);

  // As the unit view leaves it after a right press in the tree: then a left click below the last row.
  test::inside(window()).OrgUnitPopupOnTreeview = true;
  QWidget* viewport = test::inside(window()).lstViewNet->viewport();
  // Five pixels above the lower edge. The check that follows makes sure no row reaches down there,
  // as the click would otherwise select it.
  const QPoint below(10, viewport->height() - 5);
  ASSERT_FALSE(test::inside(window()).lstViewNet->indexAt(below).isValid());
  QMouseEvent press(QEvent::MouseButtonPress, below, viewport->mapToGlobal(below), Qt::LeftButton, Qt::LeftButton, {});
  // Mouse input of an item view arrives at its viewport, so the events go there and not to the
  // view. They are handled before the call returns.
  QCoreApplication::sendEvent(viewport, &press);
  // The left button is named as the one released, while the set of buttons still held is empty.
  QMouseEvent release(QEvent::MouseButtonRelease, below, viewport->mapToGlobal(below), Qt::LeftButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(viewport, &release);
  EXPECT_TRUE(window().GetSelectedItemText().isEmpty());
  EXPECT_FALSE(test::inside(window()).OrgUnitPopupOnTreeview);
  // These commands need an item to work on. The two add buttons below stay on, since they need no
  // more than the container shown.
  for (const char* button : {"editou", "deleteou", "editadobject", "editadobjectsec", "deleteadobject"})
    EXPECT_FALSE(test::inside(window()).toolbarButton(button)->isEnabled()) << button;
  for (const char* button : {"addou", "addadobject"}) EXPECT_TRUE(test::inside(window()).toolbarButton(button)->isEnabled()) << button;
}

TEST_F(OUCommands, FailuresLeaveTheDirectoryAsItWas) {
  ui::Script script;
  // A unit that still holds objects cannot go.
  test::inside(window()).OrgUnitPopupOnTreeview = true;
  // Staff still holds the unit Empty, a user and a contact, so the directory refuses to delete it.
  test::inside(window()).tvMain->setCurrentItem(staff_);
  script.answer(ui::vbYes);
  window().mnuDeleteOrgUnit_Click();
  // Box 0 was the question, box 1 is the warning. Only its beginning is compared, as the error's
  // own text may follow.
  EXPECT_TRUE(script.shown()[1].text.startsWith("The organizational unit could not be deleted."));
  EXPECT_TRUE(exists(kStaff));
  // The root has no container: renaming it fails with the command's warning.
  test::inside(window()).tvMain->setCurrentItem(root_);
  script.type("Other");
  window().mnuEditOrgUnit_Click();
  // Box 2 was the prompt for the name, so the warning is box 3.
  EXPECT_TRUE(script.shown()[3].text.startsWith("The organizational unit could not be renamed."));
  // An empty name changes nothing and shows nothing more.
  window().mnuAddOrgUnit_Click();
  // The boxes are question, warning, prompt, warning and the last prompt, which makes 5. The empty
  // name ended the command without a sixth.
  EXPECT_EQ(script.shown().size(), 5u);
}

TEST_F(OUCommands, GroupPolicyLinksTargets) {
  ui::Script script;
  test::inside(window()).OrgUnitPopupOnTreeview = false;
  // The four calls take a user, a unit, a contact from the list, and then the domain node from the
  // tree. They are checked together at the end.
  select(kAmy);
  window().mnuViewGPOList_Click();
  select(kEmpty);
  window().mnuViewGPOList_Click();
  select(kBo);
  window().mnuViewGPOList_Click();
  test::inside(window()).OrgUnitPopupOnTreeview = true;
  test::inside(window()).tvMain->setCurrentItem(root_);
  window().mnuViewGPOList_Click();
  // Where the system is too old for the links window the other checks don't apply, so the test is
  // skipped instead of failing.
  if (script.shown().size() == 1 && script.shown()[0].text == "This functionality requires Windows 2000 or later.") GTEST_SKIP();
  // Four calls but three requests: the contact is refused with a message, so index 2 belongs to
  // the domain.
  ASSERT_EQ(requests_.size(), 3u);
  EXPECT_FALSE(requests_[0].isOUDomainTarget);
  EXPECT_FALSE(requests_[0].isComputerTarget);
  EXPECT_EQ(requests_[0].adsPath, kAmy);
  // For a user a computer must be named as well; which one is left open.
  EXPECT_FALSE(requests_[0].targetComputer.isEmpty());
  EXPECT_TRUE(requests_[1].isOUDomainTarget);
  EXPECT_EQ(requests_[1].adsPath, kEmpty);
  EXPECT_TRUE(requests_[2].isOUDomainTarget);
  EXPECT_EQ(requests_[2].adsPath, kRoot);
  EXPECT_EQ(requests_[2].server, "\\\\DC1");
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text,
            "You can only view Group Policy Object links on user and computer accounts, and you can only manage GPO links on "
            "organizational units and domains!");
}

TEST_F(OUCommands, ChooserAndEditDispatch) {
  test::inside(window()).OrgUnitPopupOnTreeview = false;
  // An empty choice means that nothing was picked, so no second window may follow the chooser.
  choice_ = "";
  window().mnuAddADObject_Click();
  ASSERT_EQ(requests_.size(), 1u);  // the chooser only
  choice_ = "CONTACT";
  window().mnuAddADObject_Click();
  // One request from the first call, then the chooser and the contact window from the second,
  // which makes 3. The contact is therefore at index 2.
  ASSERT_EQ(requests_.size(), 3u);
  EXPECT_EQ(requests_[2].kind, ObjectWindow::ADContact);
  EXPECT_TRUE(requests_[2].creating);
  EXPECT_EQ(requests_[2].container, kStaff);  // new objects go into the container shown
  EXPECT_EQ(test::inside(window()).ADObjectSelected, "CONTACT");

  requests_.clear();
  select(kAmy);
  window().mnuEditAdObject_Click();
  window().mnuEditAdObjectSecurity_Click();
  select(kBo);
  window().mnuEditAdObject_Click();
  window().mnuEditAdObjectSecurity_Click();
  ASSERT_EQ(requests_.size(), 4u);
  // For the user the two commands open different windows, ADUser for editing and User for
  // security. For the contact both lead to ADContact.
  EXPECT_EQ(requests_[0].kind, ObjectWindow::ADUser);
  EXPECT_EQ(requests_[1].kind, ObjectWindow::User);
  EXPECT_EQ(requests_[2].kind, ObjectWindow::ADContact);
  EXPECT_EQ(requests_[3].kind, ObjectWindow::ADContact);
  // From the tree: nothing.
  test::inside(window()).OrgUnitPopupOnTreeview = true;
  // The target is now the tree, so the contact still selected in the list must not be opened.
  window().mnuEditAdObject_Click();
  EXPECT_EQ(requests_.size(), 4u);
}

TEST_F(OUCommands, GenericDeleteSkipsUnitsAndCounts) {
  ui::Script script;
  window().clearSelection();
  // The rows are selected directly, because the fixture's own helper clears the selection first
  // and would leave just the last one.
  for (const QString& key : {kEmpty, kAmy, kBo}) window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey(key));
  script.answer(ui::vbYes);
  window().mnuDeleteADObject_Click();
  // Three rows are selected, but the unit is left out of the count and of the deletion, so the
  // question speaks of 2.
  EXPECT_EQ(script.shown()[0].text, "Are you sure you want to delete 2 Active Directory objects?  This is an irreversible action.");
  EXPECT_EQ(script.shown()[1].text, "2 were marked for deletion; 2 were removed successfully.");
  EXPECT_FALSE(exists(kAmy));
  EXPECT_FALSE(exists(kBo));
  EXPECT_TRUE(exists(kEmpty));
  // The rows of the deleted objects are gone, and the unit that was skipped is still listed.
  EXPECT_EQ(texts(), QStringList{"Empty"});
  // One unit alone has no cn: the one-object path fails with its warning.
  select(kEmpty);
  script.answer(ui::vbYes);
  window().mnuDeleteADObject_Click();
  // A single selected row is asked about by name instead of by number. The boxes go on from the
  // two above, so this question is at index 2.
  EXPECT_EQ(script.shown()[2].text, "Are you sure you want to delete Empty?");
  EXPECT_EQ(script.shown()[3].text, "Empty could not be deleted.");
}
