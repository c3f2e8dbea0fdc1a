// The group dialog on a small network of a native directory domain (CORP),
// another domain of its forest (RESEARCH) and an NT 4 domain (LEGACY):
// opening, candidates, members with their unreadable and primary-group
// members, saving in order, the two-step creation, renaming, the scope and
// type change, copying, and the failures the server gives.
#include "console/accounts/tests/toolstest.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/frmgroup.h"
#include "console/directory/domainlookup.h"
#include "console/directory/listitems.h"
#include "console/main-window/imagelists.h"

#include "console/main-window/tests/mainwindowpeer.h"
#include "platform/adsi/adsi.h"
#include "platform/adsi/objects.h"
#include "platform/com/error.h"
#include "platform/world/world.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabBar>
#include <QRadioButton>
#include <QTabWidget>

namespace {

namespace com = platform::com;
namespace adsi = platform::adsi;
namespace ui = platform::ui;
using test::ToolsTest;

// Defined before kGroups, which is built from it. Objects in one source file are initialized in
// the order they are written, so swapping the two would build kGroups from an unset string.
const QString kCorpDn = QStringLiteral("DC=corp,DC=example,DC=test");
const QString kGroups = QStringLiteral("OU=Groups,") + kCorpDn;

QString ldap(const QString& rdn) { return QStringLiteral("LDAP://DC1/") + rdn + QLatin1Char(',') + kGroups; }

// The DNs (upper-cased) or WinNT paths of a group's members.
QStringList membersOf(const QString& path) {
  const com::Object group = adsi::GetObject(path);
  const com::Object collection = group.call("Members").value<com::Object>();
  // Takes the path strings from the collection without opening the members one by one here.
  const auto* members = qobject_cast<const adsi::AdsMembers*>(collection.qobject());
  QStringList out;
  for (const QString& p : members->paths())
    out << (p.startsWith("WinNT") ? p.mid(p.lastIndexOf(QLatin1Char('/')) + 1) : p.mid(p.indexOf(QLatin1Char('/'), 7) + 1)).toUpper();
  out.sort();
  return out;
}

// Sorted, so expected lists are written in sorted order. Digits and capitals come before small
// letters, which puts a bare SID ahead of alice.
QStringList texts(AccountList& list) {
  QStringList out;
  for (int i = 0; i < list.topLevelItemCount(); ++i) out << list.topLevelItem(i)->text(0);
  out.sort();
  return out;
}

// Replaces the selection instead of adding to it. A name that is not in the list is passed over
// silently, so a misspelt one shows up only in a later membership check.
void select(AccountList& list, const QStringList& wanted) {
  list.clearSelection();
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    if (wanted.contains(list.topLevelItem(i)->text(0))) list.topLevelItem(i)->setSelected(true);
}

// Puts a group into the main window's list, opens the dialog on it and compares what is stored
// afterwards. The dialog learns its group from the window's selection and hands changes back to
// the same list, so the tests check both the directory and the list item.
class GroupDialog : public ToolsTest {
protected:
  void SetUp() override {
    open(qPrintable(QStringLiteral(ACCOUNTS_FIXTURES "/groups.json")));
    test::registerModule(QStringLiteral(MSADO_MODULE));
    useDomain("CORP", DomainType::Native, kCorpDn);
  }
  // The group as the main window lists it, selected.
  void listGroup(const QString& text, const QString& key, int icon, const QStringList& subItems = {}) {
    // The item goes straight into the window's model. It is then found by key, since the key is
    // the object's path while the text is only a displayed name.
    ObjectListModel& items = *test::inside(window()).lstViewNetItems;
    items.add({text, key, icon, subItems});
    // Cleared first, so that the group is the only item selected when the dialog asks for the
    // selection.
    window().clearSelection();
    window().selectItem(items.rowOfKey(key));
  }
  // The local flag and the request are set before InitForm, which loads the dialog from them. The
  // group has to be listed and selected by then, because the request is taken from the window.
  // EXPECT is used because ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<frmGroup> opened(bool creating = false, bool local = false) {
    auto d = std::make_unique<frmGroup>();
    d->Islocal = local;
    d->listHandBack = window().windowRequest(ObjectWindow::Group);
    EXPECT_TRUE(d->InitForm(creating));
    return d;
  }
  // The group used most: global, security, and listed with the three columns that later updates
  // rewrite, namely directory name, scope and type, and container.
  std::unique_ptr<frmGroup> staff() {
    listGroup("Staff", ldap("CN=Staff"), ObjectKind::global, {"Staff", "Global / Security", "Groups"});
    return opened();
  }
  // A reference into the window's model, so it shows the item as the dialog left it. The key must
  // be in the list; where a key is new, tests usually assert first that rowOfKey is not negative.
  const ListItem& listed(const QString& key) { return test::inside(window()).lstViewNetItems->item(test::inside(window()).lstViewNetItems->rowOfKey(key)); }
};

// Opening must give a full picture with no message, even when one member is just a SID that cannot
// be turned into a name.
TEST_F(GroupDialog, ADirectoryGroupOpensWithItsMembersPrimaryMembersAndOnesThatCannotBeRead) {
  auto d = staff();
  EXPECT_EQ(d->windowTitle(), "Group Properties For Staff");
  EXPECT_EQ(d->txtGroupName->text(), "Staff");
  EXPECT_EQ(d->txtADName->text(), "Staff");
  EXPECT_EQ(d->txtDescription->text(), "Everyone on staff");
  EXPECT_TRUE(d->optScope[1]->isChecked());
  EXPECT_TRUE(d->optType[0]->isChecked());
  // The scope options show the current scope but stay locked until cmdChangeScope is clicked.
  EXPECT_FALSE(d->optScope[0]->isEnabled());
  EXPECT_TRUE(d->cmdChangeScope->isEnabled());
  // alice, carol (whose primary group it is), and a principal whose SID no longer resolves.
  EXPECT_EQ(texts(*d->lvwCurrentMembers), (QStringList{"S-1-5-21-9-9-9-4444", "alice", "carol"}));
  // Each list's first item as shown is the one selected.
  for (const AccountList* list : {d->lvwCurrentMembers, d->lvwUserAccounts}) {
    ASSERT_GT(list->topLevelItemCount(), 0);
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{list->topLevelItem(0)}) << list->objectName().toStdString();
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
  }
  EXPECT_EQ(d->fraUserAccounts->title(), "User, Computer, Contact, and Group Accounts on CORP");
  const QStringList candidates = texts(*d->lvwUserAccounts);
  for (const char* name : {"alice", "bob", "Vendor Desk", "WS01", "Staff"}) EXPECT_TRUE(candidates.contains(name)) << name;
  QStringList domains;
  for (int i = 0; i < d->lstDomains->count(); ++i) domains << d->lstDomains->itemText(i);
  EXPECT_EQ(domains.value(0), "CORP");
  // The second entry is compared by its beginning, since the text can carry more than the short
  // domain name.
  EXPECT_TRUE(domains.size() == 2 && domains[1].startsWith("RESEARCH")) << domains.join("|").toStdString();
  EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

// Adds bob, removes alice and tries to remove carol in one session. The unreadable member is not
// touched and has to come through the save.
TEST_F(GroupDialog, MembersRoundTripWithoutDroppingWhatCannotBeReadOrPrimaryMembers) {
  auto d = staff();
  select(*d->lvwUserAccounts, {"bob", "alice"});
  d->cmdAdd_Click();   // alice is a member already: nothing changes for her
  select(*d->lvwCurrentMembers, {"alice", "carol"});
  // The refusal concerns carol alone. alice, selected together with her, is still removed.
  d->cmdDelete_Click();
  EXPECT_EQ(messages(), QStringList{"You have attempted to delete one or more objects that have this group set as their primary "
                                    "group.  In order to delete those objects, you must set a new primary group for them."});
  EXPECT_EQ(texts(*d->lvwCurrentMembers), (QStringList{"S-1-5-21-9-9-9-4444", "bob", "carol"}));
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // The list showed three names, but the group stores two. Membership through a primary group is
  // recorded on the user, so carol does not appear among the group's own members.
  EXPECT_EQ(membersOf(ldap("CN=Staff")),
            (QStringList{"CN=BOB,CN=USERS,DC=CORP,DC=EXAMPLE,DC=TEST",
                         "CN=S-1-5-21-9-9-9-4444,CN=FOREIGNSECURITYPRINCIPALS,DC=CORP,DC=EXAMPLE,DC=TEST"}));
}

TEST_F(GroupDialog, DeletingAndAddingBackTheSameMemberLeavesTheGroupAsItWas) {
  auto d = staff();
  clearCalls();
  select(*d->lvwCurrentMembers, {"alice"});
  d->cmdDelete_Click();
  select(*d->lvwUserAccounts, {"alice"});
  // Adding her back has to cancel the pending deletion. If both stayed pending and additions were
  // written first, the later deletion would take alice out of the group.
  d->cmdAdd_Click();
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_TRUE(membersOf(ldap("CN=Staff")).contains("CN=ALICE,CN=USERS,DC=CORP,DC=EXAMPLE,DC=TEST"));
}

// The scope button works in two clicks: the first unlocks the options and shuts off the rest of
// the dialog, the second writes the group type. Other pending edits are neither written nor lost
// in between.
TEST_F(GroupDialog, TheScopeAndTypeChangeWritesOnlyItselfAndUpdatesTheList) {
  listGroup("Readers", ldap("CN=Readers"), ObjectKind::local, {"Readers", "Domain Local / Security", "Groups"});
  auto d = opened(false, true);
  select(*d->lvwUserAccounts, {"carol"});
  d->cmdAdd_Click();   // pending until OK
  // While the options are unlocked, OK and the tab with index 1 are disabled, so the change must
  // be committed before anything else is saved.
  d->cmdChangeScope->click();
  EXPECT_EQ(d->cmdChangeScope->text(), "&Commit Group Scope/Type Changes...");
  EXPECT_FALSE(d->tabGroup->isTabEnabled(1));
  EXPECT_FALSE(d->cmdOK->isEnabled());
  EXPECT_TRUE(d->optScope[2]->isEnabled());
  d->optScope[2]->setChecked(true);
  d->optType[1]->setChecked(true);
  d->cmdChangeScope->click();
  EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
  // In groupType the value 8 is the universal scope. A security group would also carry the high
  // bit, so plain 8 means a distribution group.
  EXPECT_EQ(adsi::GetObject(ldap("CN=Readers")).call("Get", {QStringLiteral("groupType")}).toInt(), 8);
  // The list item is updated by the commit itself, without waiting for OK. Its icon follows the
  // new scope as well.
  EXPECT_EQ(listed(ldap("CN=Readers")).subItems.value(1), "Distribution / Universal");
  EXPECT_EQ(listed(ldap("CN=Readers")).smallIcon, ObjectKind::universal);
  EXPECT_EQ(d->cmdChangeScope->text(), "&Change Group Scope or Type...");
  EXPECT_TRUE(d->cmdOK->isEnabled());
  EXPECT_FALSE(d->optScope[2]->isEnabled());
  EXPECT_EQ(d->result(), 0);   // still open: the pending member waits for OK
  EXPECT_FALSE(membersOf(ldap("CN=Readers")).contains("CN=CAROL,CN=USERS,DC=CORP,DC=EXAMPLE,DC=TEST"));
  // Now the addition of carol, made before the scope change, is finally written.
  d->cmdOK->click();
  EXPECT_TRUE(membersOf(ldap("CN=Readers")).contains("CN=CAROL,CN=USERS,DC=CORP,DC=EXAMPLE,DC=TEST"));
}

// Two separate reasons switch the button off. Keepers is tried while the domain is still native,
// so its result is due to the group. Readers, which allowed the change in native mode, is then
// opened in mixed mode.
TEST_F(GroupDialog, TheScopeButtonIsOffForCriticalGroupsAndInMixedMode) {
  listGroup("Keepers", ldap("CN=Keepers"), ObjectKind::local);
  EXPECT_FALSE(opened(false, true)->cmdChangeScope->isEnabled());
  useDomain("CORP", DomainType::Mixed, kCorpDn);
  listGroup("Readers", ldap("CN=Readers"), ObjectKind::local);
  EXPECT_FALSE(opened(false, true)->cmdChangeScope->isEnabled());
  // Creating in mixed mode: Universal forces Distribution.
  auto d = opened(true);
  // click() is used because the type options are adjusted by the click handling. Windows 2000
  // mixed-mode domains have no universal security groups, so Security is unchecked and disabled.
  d->optScope[2]->click();
  EXPECT_TRUE(d->optType[1]->isChecked());
  EXPECT_FALSE(d->optType[0]->isEnabled());
  // Going back to Global makes Security available again.
  d->optScope[1]->click();
  EXPECT_TRUE(d->optType[0]->isEnabled());
}

// A directory group is made in two steps. The first OK creates it and keeps the dialog open with
// the members tab enabled; the second writes the members. A universal group may hold members from
// other domains of the forest, so RESEARCH is used as well.
TEST_F(GroupDialog, ANewUniversalGroupIsCreatedThenGivenMembersFromTheForest) {
  test::inside(window()).ViewType = 2;
  auto d = opened(true);
  EXPECT_EQ(d->windowTitle(), "Add a New Group in Active Directory");
  EXPECT_EQ(d->cmdOK->text(), "Create");
  EXPECT_EQ(d->cmdOK->accessibleName(), "Create");
  EXPECT_FALSE(d->tabGroup->isTabEnabled(1));
  EXPECT_FALSE(d->cmdChangeScope->isVisible());
  d->txtGroupName->setText("ProjectX");
  d->txtADName->setText("#Project X+");   // characters that mean something in a DN
  d->optScope[2]->setChecked(true);
  d->optType[0]->setChecked(true);
  d->cmdOK->click();
  ASSERT_EQ(messages(), QStringList{"The ProjectX group has been created.\r\nNow, please adjust group membership and user rights "
                                    "to your satisfaction."});
  // In a DN, "#" needs a backslash at the start of a value and "+" needs one anywhere, so
  // "#Project X+" becomes \#Project X\+ in the key. The list column below shows the name
  // unescaped.
  const QString key = QStringLiteral("LDAP://DC1/CN=\\#Project X\\+,CN=Users,") + kCorpDn;
  ASSERT_GE(test::inside(window()).lstViewNetItems->rowOfKey(key), 0);
  EXPECT_EQ(listed(key).text, "ProjectX");
  EXPECT_EQ(listed(key).subItems, (QStringList{"#Project X+", "Universal / Security", "Users"}));
  // The members tab and the button text tell the two steps apart: a button reading "Create" means
  // the group does not exist yet.
  EXPECT_TRUE(d->tabGroup->isTabEnabled(1));
  EXPECT_EQ(d->cmdOK->text(), "OK");
  EXPECT_EQ(d->cmdOK->accessibleName(), "OK");
  // Members from CORP and from RESEARCH, a domain of the same forest.
  select(*d->lvwUserAccounts, {"alice"});
  d->cmdAdd_Click();
  d->lstDomains->setCurrentIndex(1);
  // The handler is called by hand after the index is set. It fills the candidate list from the
  // newly chosen domain, and alice's pending addition has to survive that.
  d->lstDomains_Click();
  EXPECT_TRUE(d->fraUserAccounts->title().startsWith("User, Computer, Contact, and Group Accounts on RESEARCH"));
  select(*d->lvwUserAccounts, {"rita", "Lab"});
  d->cmdAdd_Click();
  newScript();
  // Queued before the click, because the question is asked while OK is running. The new script
  // also drops the creation message, so messages() starts empty.
  script->answer(ui::vbNo);
  d->cmdOK->click();
  EXPECT_EQ(messages(), QStringList{"Would you like to edit this group's Active Directory Information?"});
  // Members keep the DN of their own domain, so the two from RESEARCH end in its components and
  // not in CORP's.
  EXPECT_EQ(membersOf(key), (QStringList{"CN=ALICE,CN=USERS,DC=CORP,DC=EXAMPLE,DC=TEST", "CN=LAB,DC=RESEARCH,DC=EXAMPLE,DC=TEST",
                                         "CN=RITA,CN=USERS,DC=RESEARCH,DC=EXAMPLE,DC=TEST"}));
}

// The first two names are refused by the dialog's own checks: one is empty, the other has a comma.
// "alice" passes them and is refused by the server, because users and groups of a domain share one
// set of account names.
TEST_F(GroupDialog, NewGroupNamesAreCheckedAndAFailedCreationKeepsTheDialog) {
  struct Case {
    const char* name;
    const char* adName;
    const char* message;
  } cases[] = {
      {"", "", "You must supply a group name in order to continue."},
      {"a,b", "", "To insure ADSI compatibility, a group name cannot have the following characters:  , / ?    Please remove them and "
                  "try again."},
      {"alice", "Fine", "The alice group could not be created.\r\nAre you sure you have the appropriate permissions to add a group to "
                        "this container in this domain?"},
  };
  for (const Case& c : cases) {
    // A fresh script for each row, so that messages() holds only that row's refusal.
    newScript();
    auto d = opened(true);
    d->txtGroupName->setText(c.name);
    d->txtADName->setText(c.adName);
    d->cmdOK->click();
    EXPECT_EQ(messages(), QStringList{c.message}) << c.name;
    // A result of 0 together with a button that still reads "Create" means the dialog is open on
    // its first step, ready for a corrected name.
    EXPECT_EQ(d->result(), 0) << c.name;
    EXPECT_EQ(d->cmdOK->text(), "Create") << c.name;
  }
}

TEST_F(GroupDialog, DirectoryNamesOverTheServersLimitAreRefusedAndTheDialogTakesAShorterOne) {
  // One character on either side of the directory's limit of 64 for a common name, so a check that
  // is off by one fails in one direction or the other.
  const QString over(65, QLatin1Char('n')), atLimit(64, QLatin1Char('n'));
  // A path that cannot be bound throws com::Error, which is taken as absent. Other exceptions are
  // not caught and would fail the test.
  const auto exists = [](const QString& path) {
    try {
      adsi::GetObject(path);
      return true;
    } catch (const com::Error&) {
      return false;
    }
  };
  const QString inUsers = QStringLiteral("LDAP://DC1/CN=%1,CN=Users,") + kCorpDn;
  // Creation: the server refuses the name, the dialog stays on its first step.
  auto created = opened(true);
  created->txtGroupName->setText("Longname");
  created->txtADName->setText(over);
  created->cmdOK->click();
  EXPECT_EQ(messages(), QStringList{"The Longname group could not be created.\r\nAre you sure you have the appropriate permissions to "
                                    "add a group to this container in this domain?"});
  EXPECT_EQ(created->cmdOK->text(), "Create");
  EXPECT_FALSE(exists(inUsers.arg(over)));
  // The WinNT path looks the group up by its security name. Together with the line above it shows
  // that the refused creation left nothing behind under either name.
  EXPECT_FALSE(exists(QStringLiteral("WinNT://CORP/Longname,group")));
  newScript();
  // The same dialog is used again, with Longname still in the group name box. A failed creation
  // must not leave it unable to try once more.
  created->txtADName->setText(atLimit);
  created->cmdOK->click();
  EXPECT_EQ(created->cmdOK->text(), "OK");
  EXPECT_TRUE(exists(inUsers.arg(atLimit)));

  // Rename: the refusal is told, the group keeps its name, and OK takes a name at the limit.
  newScript();
  auto renamed = staff();
  renamed->txtADName->setText(over);
  renamed->cmdOK->click();
  ASSERT_FALSE(messages().isEmpty());
  // Only the first message is compared, so further ones after it would not matter here.
  EXPECT_EQ(messages().first(), "The Active Directory object could not be renamed.  You may have insufficient rights to perform this "
                                "operation.");
  EXPECT_EQ(renamed->result(), 0);
  EXPECT_TRUE(exists(ldap("CN=Staff")));
  EXPECT_FALSE(exists(ldap("CN=" + over)));
  newScript();
  // The shorter name is accepted in the same dialog. The object then moves to the new DN, and the
  // old one no longer resolves.
  renamed->txtADName->setText(atLimit);
  renamed->cmdOK->click();
  EXPECT_EQ(renamed->result(), QDialog::Accepted);
  EXPECT_TRUE(exists(ldap("CN=" + atLimit)));
  EXPECT_FALSE(exists(ldap("CN=Staff")));
}

// The two names are independent: txtGroupName is the security name, stored as sAMAccountName, and
// txtADName is the object's name in its DN. Here only the second one really changes.
TEST_F(GroupDialog, RenamingTheGroupAndItsDirectoryObject) {
  auto d = staff();
  d->txtGroupName->setText("STAFF");   // a change of case alone does not rename
  d->txtADName->setText("All, Staff");
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // The comma must be escaped in the key, or it would end the name and start another part of the
  // DN. The list column shows it plain.
  const QString key = QStringLiteral("LDAP://DC1/CN=All\\, Staff,") + kGroups;
  ASSERT_GE(test::inside(window()).lstViewNetItems->rowOfKey(key), 0);
  // Still "Staff" and not "STAFF": the list follows the stored name, which the change of case did
  // not touch.
  EXPECT_EQ(listed(key).text, "Staff");
  EXPECT_EQ(listed(key).subItems.value(0), "All, Staff");
  EXPECT_EQ(adsi::GetObject(key).call("Get", {QStringLiteral("sAMAccountName")}).toString(), "Staff");
}

// Covers both outcomes of a double rename. The security name is written first, so when the
// directory name is then refused the first change has to be taken back, or the group would be left
// half renamed.
TEST_F(GroupDialog, BothNamesChangedInOneOkAreBothMadeOrNeither) {
  // Uses the variant that returns a status instead of throwing, so a missing object is simply a
  // value other than S_OK.
  const auto exists = [](const QString& path) {
    com::Object o;
    return adsi::TryGetObject(path, o) == platform::S_OK;
  };
  // Both: the security name first, then the directory name.
  auto d = staff();
  d->txtGroupName->setText("Crew");
  d->txtADName->setText("Ship Crew");
  d->cmdOK->click();
  EXPECT_EQ(messages(), QStringList());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  const QString key = ldap("CN=Ship Crew");
  ASSERT_TRUE(exists(key));
  EXPECT_EQ(adsi::GetObject(key).call("Get", {QStringLiteral("sAMAccountName")}).toString(), "Crew");
  // The security name must not end up as the object's directory name. Neither CN=Crew nor the old
  // CN=Staff may resolve, which leaves CN=Ship Crew as the group's place.
  EXPECT_FALSE(exists(ldap("CN=Crew")));
  EXPECT_FALSE(exists(ldap("CN=Staff")));
  ASSERT_GE(test::inside(window()).lstViewNetItems->rowOfKey(key), 0);
  EXPECT_EQ(listed(key).text, "Crew");
  EXPECT_EQ(listed(key).subItems.value(0), "Ship Crew");

  // Neither: the directory refuses the new name, so the security name goes back.
  newScript();
  // The group is listed under its new key and selected again, because opened() takes its group
  // from the selection.
  listGroup("Crew", key, ObjectKind::global, {"Ship Crew", "Global / Security", "Groups"});
  auto refused = opened();
  refused->txtGroupName->setText("Hands");
  refused->txtADName->setText(QString(65, QLatin1Char('n')));
  refused->cmdOK->click();
  ASSERT_FALSE(messages().isEmpty());
  EXPECT_EQ(messages().first(), "The Active Directory object could not be renamed.  You may have insufficient rights to perform this "
                                "operation.");
  EXPECT_EQ(refused->result(), 0);
  ASSERT_TRUE(exists(key));
  // The security name had been changed before the refusal, so finding "Crew" here shows that it
  // was put back. The WinNT lookup below confirms that "Hands" is not left over.
  EXPECT_EQ(adsi::GetObject(key).call("Get", {QStringLiteral("sAMAccountName")}).toString(), "Crew");
  EXPECT_FALSE(exists(QStringLiteral("WinNT://CORP/Hands,group")));
  ASSERT_GE(test::inside(window()).lstViewNetItems->rowOfKey(key), 0);
  EXPECT_EQ(listed(key).text, "Crew");
}

// Only the security name is typed. Whatever DN the group has afterwards, the list item's key must
// still lead to it.
TEST_F(GroupDialog, AfterASecurityNameChangeTheListItemStaysOnTheGroupsEntry) {
  auto d = staff();
  d->txtGroupName->setText("Crew");
  d->cmdOK->click();
  EXPECT_EQ(messages(), QStringList());
  ASSERT_EQ(d->result(), QDialog::Accepted);
  // Found by its text and not by a key worked out in the test, since the key is the thing being
  // checked.
  const ListItem* item = test::listed(window(), "Crew");
  ASSERT_TRUE(item);
  com::Object entry;
  ASSERT_EQ(adsi::TryGetObject(item->key, entry), platform::S_OK) << item->key.toStdString();
  EXPECT_EQ(entry.call("Get", {QStringLiteral("sAMAccountName")}).toString(), "Crew");
  // The first column has to agree with the object's own cn, so the list and the directory cannot
  // drift apart.
  EXPECT_EQ(item->subItems.value(0), entry.call("Get", {QStringLiteral("cn")}).toString());
}

// txtADName is not typed into here; the dialog fills it from the group name. If the value filled
// in for "alice" were treated as the user's choice, the second try would create Fresh under
// CN=alice.
TEST_F(GroupDialog, AfterAFailedCreationTheFilledInDirectoryNameFollowsTheNewName) {
  auto d = opened(true);
  d->txtGroupName->setText("alice");   // the name of a user: refused
  d->cmdOK->click();
  ASSERT_EQ(d->cmdOK->text(), "Create");
  newScript();
  d->txtGroupName->setText("Fresh");
  d->cmdOK->click();
  EXPECT_EQ(d->cmdOK->text(), "OK");
  EXPECT_EQ(d->txtADName->text(), "Fresh");
  com::Object group;
  ASSERT_EQ(adsi::TryGetObject(QStringLiteral("LDAP://DC1/CN=Fresh,CN=Users,") + kCorpDn, group), platform::S_OK);
  EXPECT_EQ(group.call("Get", {QStringLiteral("sAMAccountName")}).toString(), "Fresh");
}

TEST_F(GroupDialog, TheDialogIsWideEnoughForItsTabsAndHasItsReportButton) {
  auto d = staff();
  d->show();
  // Sizes are settled only when the layout has run, so pending events are processed after showing
  // the dialog and again after each change of tab.
  QCoreApplication::processEvents();
  const QTabBar* bar = d->tabGroup->tabBar();
  // Each page is made current before it is measured. Its tab must end inside the tab bar, and the
  // page must be at least as wide as its contents need.
  for (int i = 0; i < d->tabGroup->count(); ++i) {
    d->tabGroup->setCurrentIndex(i);
    QCoreApplication::processEvents();
    EXPECT_LE(bar->tabRect(i).right(), bar->width()) << d->tabGroup->tabText(i).toStdString();
    QWidget* page = d->tabGroup->widget(i);
    EXPECT_GE(page->width(), page->minimumSizeHint().width()) << d->tabGroup->tabText(i).toStdString();
  }
  ASSERT_TRUE(d->cmdPrint);
  EXPECT_EQ(d->cmdPrint->toolTip(), "Report on/Export This Object");
  EXPECT_EQ(d->cmdPrint->accessibleName(), "Report on/Export This Object");
  // The report button opens the report front-end preset to the group.
  ObjectWindowRequest asked;
  // The opener copies the request instead of opening a window, so it can be compared afterwards.
  objectwindows::setOpener(ObjectWindow::ReporterPreset, [&](ObjectWindowRequest& r) {
    asked = r;
    return true;
  });
  d->cmdPrint->click();
  // The opener holds a reference to the local variable asked, so it must be removed before the
  // test returns.
  objectwindows::resetOpeners();
  EXPECT_EQ(asked.adsPath, ldap("CN=Staff"));
  EXPECT_EQ(asked.reportCategory, 0);
}

// A copy cannot take over a primary-group relation, because that is set on the user and points to
// one group. carol therefore has to become a stored member of the copy to keep her membership.
TEST_F(GroupDialog, CopyingAGroupMakesPrimaryMembersOrdinaryMembers) {
  test::inside(window()).ViewType = 2;
  auto d = staff();
  ASSERT_TRUE(d->CopyGroup("Staff Two", "copied"));
  const QString key = QStringLiteral("LDAP://DC1/CN=Staff Two,CN=Users,") + kCorpDn;
  ASSERT_GE(test::inside(window()).lstViewNetItems->rowOfKey(key), 0);
  EXPECT_EQ(listed(key).subItems.value(1), "Global / Security");
  // Three stored members, where Staff itself stores two and has carol through her primary group.
  // The SID that cannot be resolved is copied along.
  EXPECT_EQ(membersOf(key), (QStringList{"CN=ALICE,CN=USERS,DC=CORP,DC=EXAMPLE,DC=TEST", "CN=CAROL,CN=USERS,DC=CORP,DC=EXAMPLE,DC=TEST",
                                         "CN=S-1-5-21-9-9-9-4444,CN=FOREIGNSECURITYPRINCIPALS,DC=CORP,DC=EXAMPLE,DC=TEST"}));
  EXPECT_EQ(adsi::GetObject(key).call("Get", {QStringLiteral("description")}).toString(), "copied");
}

// ---- NT handling ----

class NtGroupDialog : public GroupDialog {
protected:
  // Replaces the base SetUp without calling it: the same network, but with the NT 4 domain LEGACY
  // chosen, so groups are addressed by WinNT paths.
  void SetUp() override {
    open(qPrintable(QStringLiteral(ACCOUNTS_FIXTURES "/groups.json")));
    useDomain("LEGACY", DomainType::NT4);
  }
};

// Changes everything in one OK and checks the order of the network calls, not just the result.
TEST_F(NtGroupDialog, AGlobalGroupIsSavedInOrderDescriptionMembersThenName) {
  listGroup("Old Staff", "WinNT://LEGACY/Old Staff", ObjectKind::global);
  auto d = opened();
  EXPECT_FALSE(d->txtADName->isVisible());
  EXPECT_FALSE(d->cmdChangeScope->isVisible());
  EXPECT_EQ(texts(*d->lvwCurrentMembers), QStringList{"larry"});
  select(*d->lvwUserAccounts, {"lisa"});
  d->cmdAdd_Click();
  select(*d->lvwCurrentMembers, {"larry"});
  d->cmdDelete_Click();
  d->txtGroupName->setText("Old Team");
  d->txtDescription->setText("renamed");
  // Cleared just before OK, so that the record holds only the calls made by saving.
  clearCalls();
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // The first NetGroupSetInfo writes the description and the last one the new name. Renaming comes
  // last because the calls before it still address the group as Old Staff.
  EXPECT_EQ(recordedCalls({"NetGroupSetInfo", "NetGroupAddUser", "NetGroupDelUser"}),
            (QStringList{"NetGroupSetInfo", "NetGroupAddUser", "NetGroupDelUser", "NetGroupSetInfo"}));
  EXPECT_EQ(membersOf("WinNT://LEGACY/Old Team,group"), QStringList{"LISA"});
  EXPECT_EQ(listed("WinNT://LEGACY/Old Team").text, "Old Team");
}

TEST_F(NtGroupDialog, ALocalGroupTakesMembersOfATrustedDomainAsDomainAndName) {
  listGroup("Printing", "WinNT://LEGACY/Printing", ObjectKind::local);
  auto d = opened(false, true);
  QStringList domains;
  for (int i = 0; i < d->lstDomains->count(); ++i) domains << d->lstDomains->itemText(i);
  // Matching a list against an expression requires the whole entry to match, so ".*" is needed for
  // any text after the domain name. If no entry matches the result is -1, which the next line
  // stops on.
  const int corp = domains.indexOf(QRegularExpression("^CORP.*"));
  ASSERT_GE(corp, 0) << domains.join("|").toStdString();
  d->lstDomains->setCurrentIndex(corp);
  d->lstDomains_Click();
  select(*d->lvwUserAccounts, {"alice"});
  d->cmdAdd_Click();
  // Old Staff is a member as a group. Removing it leaves larry in place, since he is a member in
  // his own right.
  select(*d->lvwCurrentMembers, {"Old Staff"});
  d->cmdDelete_Click();
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // Only the account name is compared, because membersOf keeps what follows the last slash. ALICE
  // is the account from CORP.
  EXPECT_EQ(membersOf("WinNT://LEGACY/Printing,group"), (QStringList{"ALICE", "LARRY"}));
}

TEST_F(NtGroupDialog, RefusedMemberWritesAreToldAndTriedAgain) {
  // Loads a small network over the one from SetUp. The fault makes the first NetGroupAddUser call
  // fail and, with a count of 1, is then used up.
  open(R"({ "local": { "computer": "ADMIN01", "domain": "LEGACY" },
    "domains": [ { "netbios": "LEGACY", "kind": "nt4", "mode": 1, "controllers": ["NTPDC"],
                   "accounts": [ { "name": "larry" }, { "name": "lisa" }, { "name": "Team", "kind": "global" } ] } ],
    "computers": [ { "name": "ADMIN01", "domain": "LEGACY" }, { "name": "NTPDC", "domain": "LEGACY", "os": "4.0", "roles": ["pdc"] } ],
    "faults": [ { "computer": "NTPDC", "call": "NetGroupAddUser", "code": 5, "count": 1 } ] })");
  // The domain is chosen again after open(), so that the window works on the network just loaded.
  useDomain("LEGACY", DomainType::NT4);
  listGroup("Team", "WinNT://LEGACY/Team", ObjectKind::global);
  auto d = opened();
  select(*d->lvwUserAccounts, {"larry", "lisa"});
  d->cmdAdd_Click();
  d->cmdOK->click();
  ASSERT_EQ(messages().size(), 1);
  // The fault meets larry, the first one added. The message names him, and lisa is still written
  // afterwards instead of the save stopping at the first failure.
  EXPECT_TRUE(messages()[0].contains("add larry")) << messages()[0].toStdString();
  EXPECT_EQ(d->result(), 0);
  EXPECT_EQ(membersOf("WinNT://LEGACY/Team,group"), QStringList{"LISA"});
  // larry is still pending in the open dialog. The fault is spent, so the same button now
  // completes the save and closes the dialog.
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(membersOf("WinNT://LEGACY/Team,group"), (QStringList{"LARRY", "LISA"}));
}

// Unlike a directory group, an NT group is created in one step: members can be chosen before the
// group exists, and a single OK creates it, fills it and closes the dialog.
TEST_F(NtGroupDialog, ANewLocalGroupIsCreatedWithItsMembersAndListed) {
  auto d = opened(true, true);
  EXPECT_EQ(d->windowTitle(), "Add A New Group");
  d->txtGroupName->setText("Scanners");
  d->txtDescription->setText("scan desk");
  select(*d->lvwUserAccounts, {"lisa"});
  d->cmdAdd_Click();
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(membersOf("WinNT://LEGACY/Scanners,group"), QStringList{"LISA"});
  EXPECT_EQ(listed("WinNT://LEGACY/Scanners").smallIcon, ObjectKind::local);
}

// The demo network: RESEARCH is another tree of CORP's forest, so a new
// universal group of CORP is offered RESEARCH's accounts and takes them.
class DemoGroupDialog : public ToolsTest {
protected:
  // The same steps as for CORP in the small network, but with the demo network's own base DN. The
  // domain is set after the network is loaded.
  void SetUp() override {
    open(qPrintable(platform::world::demoFixturePath()));
    test::registerModule(QStringLiteral(MSADO_MODULE));
    useDomain("CORP", DomainType::Native, "DC=corp,DC=harrowgate,DC=test");
    test::inside(window()).ViewType = 2;
  }
};

TEST_F(DemoGroupDialog, AUniversalGroupOfCorpTakesMembersFromResearch) {
  // Created and prepared by hand, since the opened() helper belongs to GroupDialog. The request is
  // again set before InitForm.
  frmGroup d;
  d.listHandBack = window().windowRequest(ObjectWindow::Group);
  ASSERT_TRUE(d.InitForm(true));
  d.txtGroupName->setText("Joint Project");
  d.optScope[2]->setChecked(true);
  d.optType[0]->setChecked(true);
  d.cmdOK->click();
  // Reading "OK" shows that the creation step succeeded. Without that there would be no group to
  // give members to, so the test stops here if it fails.
  ASSERT_EQ(d.cmdOK->text(), "OK") << messages().join("|").toStdString();
  QStringList domains;
  for (int i = 0; i < d.lstDomains->count(); ++i) domains << d.lstDomains->itemText(i);
  ASSERT_EQ(domains, (QStringList{"CORP", "RESEARCH (research.harrowgate.test)"}));
  d.lstDomains->setCurrentIndex(1);
  d.lstDomains_Click();
  EXPECT_EQ(d.fraUserAccounts->title(), "User, Computer, Contact, and Group Accounts on RESEARCH (research.harrowgate.test)");
  // Takes the first row whose fourth column reads "User", so the test does not depend on a
  // particular name in the demo data. The loop stops as soon as one is found.
  QString researcher;
  for (int i = 0; i < d.lvwUserAccounts->topLevelItemCount() && researcher.isEmpty(); ++i)
    if (d.lvwUserAccounts->topLevelItem(i)->text(3) == "User") researcher = d.lvwUserAccounts->topLevelItem(i)->text(0);
  ASSERT_FALSE(researcher.isEmpty());
  EXPECT_TRUE(texts(*d.lvwUserAccounts).contains("Lab Staff"));
  select(*d.lvwUserAccounts, {researcher, "Lab Staff"});
  d.cmdAdd_Click();
  // Back to CORP with two members from RESEARCH pending. Changing the domain reloads the
  // candidates and must leave those two in place.
  d.lstDomains->setCurrentIndex(0);
  d.lstDomains_Click();
  select(*d.lvwUserAccounts, {"Administrator"});
  d.cmdAdd_Click();
  d.cmdOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted) << messages().join("|").toStdString();
  const QStringList members = membersOf(QStringLiteral("LDAP://CORPDC1/CN=Joint Project,CN=Users,DC=corp,DC=harrowgate,DC=test"));
  ASSERT_EQ(members.size(), 3) << members.join("|").toStdString();
  // Members are counted by the domain part of their DN: two from RESEARCH and one from CORP make
  // up the three. The comma in front keeps the match at the start of a DN component.
  EXPECT_EQ(members.filter(",DC=RESEARCH,DC=HARROWGATE,DC=TEST").size(), 2) << members.join("|").toStdString();
  const QStringList corp = members.filter(",DC=CORP,DC=HARROWGATE,DC=TEST");
  ASSERT_EQ(corp.size(), 1) << members.join("|").toStdString();
  EXPECT_TRUE(corp[0].startsWith("CN=ADMINISTRATOR,")) << corp[0].toStdString();
}

}  // namespace
