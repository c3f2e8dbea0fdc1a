// Deleting the selected objects: the one-object and several-objects paths
// of each kind, their prompts, messages and list updates, against the world;
// the Exchange recipient of a user goes only after its account.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/script.h"

#include <QLabel>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

const char kWorld[] = R"({
  "local": { "computer": "ADMIN01", "domain": "LEGACY" },
  "domains": [
    { "netbios": "LEGACY", "kind": "nt4", "controllers": ["NTPDC"],
      "accounts": [ { "name": "ann" }, { "name": "bob" }, { "name": "cy" }, { "name": "WS7$", "flags": 4097 },
                    { "name": "Staff", "kind": "global" }, { "name": "Auditors", "kind": "local" } ] },
    { "netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "kind": "ad", "mode": 16, "controllers": ["DC1"],
      "directory": [
        { "dn": "OU=East,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
        { "dn": "OU=West,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
        { "dn": "CN=Bob Contact,OU=East,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "contact"] },
        { "dn": "CN=Twin\\, Jr,OU=East,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "contact"] },
        { "dn": "CN=Twin\\, Jr,OU=West,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "contact"] },
        { "dn": "CN=Sales,OU=East,DC=corp,DC=test", "objectClass": ["top", "group"], "sAMAccountName": "SalesPre2000",
          "groupType": -2147483646 },
        { "dn": "CN=DC1-Reports,OU=East,DC=corp,DC=test", "objectClass": ["top", "leaf", "connectionPoint", "volume"],
          "uNCName": "\\\\DC1\\Reports" },
        { "dn": "O=Org,DC=corp,DC=test", "objectClass": ["top", "organization"] },
        { "dn": "OU=Site,O=Org,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
        { "dn": "CN=Recipients,OU=Site,O=Org,DC=corp,DC=test", "objectClass": ["top", "container"] },
        { "dn": "CN=ann,CN=Recipients,OU=Site,O=Org,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson"] },
        { "dn": "CN=ghost,CN=Recipients,OU=Site,O=Org,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson"] }
      ] } ],
  "computers": [ { "name": "NTPDC", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "pdc", "serverNT"] },
                 { "name": "DC1", "os": "5.2", "domain": "CORP", "roles": ["pdc", "serverNT"] } ]
})";

class DeleteCommands : public test::MainWindowTest {
protected:
  void SetUp() override { open(kWorld); }
  void configure(Settings& s) override {
    s.VerifyIP = false;
    s.NagMode = nag_;
  }
  // The list as the view shows it: items (text, key, icon, first column).
  void list(int viewType, std::initializer_list<ListItem> items) {
    test::inside(window()).ViewType = viewType;
    test::inside(window()).lstViewNetItems->clear();
    for (const ListItem& item : items) test::inside(window()).lstViewNetItems->add(item);
  }
  void select(std::initializer_list<const char*> keys) {
    window().clearSelection();
    for (const char* key : keys) window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey(QString::fromLatin1(key)));
  }
  bool nag_ = true;
};

ListItem ntUser(const char* name) { return {name, QStringLiteral("WinNT://LEGACY/") + name, ObjectKind::user, {}}; }

}  // namespace

TEST_F(DeleteCommands, OneUserIsAskedAboutByNameAndReported) {
  chooseDomain("LEGACY");
  list(1, {ntUser("ann"), ntUser("bob")});
  select({"WinNT://LEGACY/bob"});
  ui::Script script;
  script.answer(ui::vbNo);
  window().mnuDeleteUser_Click();
  ASSERT_EQ(script.shown().size(), 1u);  // declined: nothing further
  EXPECT_EQ(script.shown()[0].text, "Are you sure you want to delete user bob?");
  EXPECT_EQ(script.shown()[0].buttons, ui::vbYesNo);
  EXPECT_TRUE(exists("WinNT://LEGACY/bob"));

  script.answer(ui::vbYes);
  window().mnuDeleteUser_Click();
  ASSERT_EQ(script.shown().size(), 3u);
  EXPECT_EQ(script.shown()[2].text, "User bob was deleted successfully.");
  EXPECT_EQ(script.shown()[2].icon, ui::vbInformation);
  EXPECT_EQ(texts(), QStringList{"ann"});
  EXPECT_FALSE(exists("WinNT://LEGACY/bob"));

  // A user the domain does not have: the failure message, the item stays.
  test::inside(window()).lstViewNetItems->add(ntUser("ghost"));
  select({"WinNT://LEGACY/ghost"});
  script.answer(ui::vbYes);
  window().mnuDeleteUser_Click();
  EXPECT_EQ(script.shown().back().text, "User ghost could not be deleted.");
  EXPECT_EQ(script.shown().back().icon, ui::vbExclamation);
  EXPECT_EQ(texts(), (QStringList{"ann", "ghost"}));
}

TEST_F(DeleteCommands, SeveralUsersAreCountedInOneSummary) {
  chooseDomain("LEGACY");
  list(1, {ntUser("ann"), ntUser("ghost"), ntUser("cy"), ntUser("bob")});
  select({"WinNT://LEGACY/cy", "WinNT://LEGACY/ann", "WinNT://LEGACY/ghost"});
  ui::Script script;
  script.answer(ui::vbYes);
  window().mnuDeleteUser_Click();
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[0].text, "Are you sure you want to delete 3 users?  This is an irreversible action.");
  EXPECT_EQ(script.shown()[1].text, "3 were marked for deletion; 2 were removed successfully.");
  EXPECT_EQ(texts(), (QStringList{"ghost", "bob"}));
  EXPECT_FALSE(exists("WinNT://LEGACY/ann"));
  EXPECT_FALSE(exists("WinNT://LEGACY/cy"));
  EXPECT_EQ(panel(1), "");
}

class DeleteWithoutNagging : public DeleteCommands {
protected:
  DeleteWithoutNagging() { nag_ = false; }
};

TEST_F(DeleteWithoutNagging, NoQuestionIsAsked) {
  chooseDomain("LEGACY");
  list(1, {ntUser("ann")});
  select({"WinNT://LEGACY/ann"});
  ui::Script script;
  window().mnuDeleteUser_Click();
  EXPECT_EQ(script.kinds(), QStringList{"MsgBox"});
  EXPECT_EQ(script.shown()[0].text, "User ann was deleted successfully.");
}

TEST_F(DeleteCommands, TheExchangeRecipientGoesOnlyAfterTheAccount) {
  // The recipients container LDAP://<server>/cn=Recipients,OU=<site>,O=<organisation>, here kept in CORP's directory.
  Settings& s = context().settings;
  s.CreateExchangeAccounts = s.DeleteExchangeAccounts = true;
  s.ExchangeServer = "DC1";
  s.ExchangeSite = "Site";
  s.ExchangeOrganization = "Org,DC=corp,DC=test";
  chooseDomain("LEGACY");
  const QString recipients = "LDAP://DC1/CN=%1,CN=Recipients,OU=Site,O=Org,DC=corp,DC=test";
  ASSERT_TRUE(exists(recipients.arg("ann")));
  list(1, {ntUser("ann"), ntUser("ghost")});
  select({"WinNT://LEGACY/ann", "WinNT://LEGACY/ghost"});
  ui::Script script;
  script.answer(ui::vbYes);
  window().mnuDeleteUser_Click();
  EXPECT_EQ(script.shown()[1].text, "2 were marked for deletion; 1 were removed successfully.");
  EXPECT_FALSE(exists("WinNT://LEGACY/ann"));
  EXPECT_FALSE(exists(recipients.arg("ann")));
  EXPECT_TRUE(exists(recipients.arg("ghost")));  // its account could not be deleted: the mailbox stays
}

TEST_F(DeleteCommands, NTGroupsByTheirKind) {
  chooseDomain("LEGACY");
  list(2, {{"Staff", "WinNT://LEGACY/Staff", ObjectKind::global, {}},
           {"Auditors", "WinNT://LEGACY/Auditors", ObjectKind::local, {}},
           {"Odd", "WinNT://LEGACY/Odd", ObjectKind::user, {}}});
  select({"WinNT://LEGACY/Staff", "WinNT://LEGACY/Auditors", "WinNT://LEGACY/Odd"});
  ui::Script script;
  script.answer(ui::vbYes);
  window().mnuDeleteGroup_Click();
  EXPECT_EQ(script.shown()[0].text, "Are you sure you want to delete 3 groups?  This is an irreversible action.");
  EXPECT_EQ(script.shown()[1].text, "3 were marked for deletion; 2 were removed successfully.");
  EXPECT_EQ(texts(), QStringList{"Odd"});  // an icon that is neither kind counts as a failure
  EXPECT_FALSE(exists("WinNT://LEGACY/Staff"));
  EXPECT_FALSE(exists("WinNT://LEGACY/Auditors"));
}

TEST_F(DeleteCommands, ComputerAccountsAreReportedInTheStatusBarAndListedAgain) {
  chooseDomain("LEGACY");
  list(16, {{"ws7", "WinNT://LEGACY/WS7$", ObjectKind::compaccount, {}}});
  select({"WinNT://LEGACY/WS7$"});
  ASSERT_TRUE(exists("WinNT://LEGACY/WS7$"));
  ui::Script script;
  script.answer(ui::vbYes);
  window().mnuDeleteCompAccount_Click();
  EXPECT_EQ(script.kinds(), QStringList{"MsgBox"});
  EXPECT_EQ(script.shown()[0].text, "Are you sure you want to remove the computer account ws7?");
  EXPECT_EQ(panel(1), "Computer account ws7 was deleted.");  // the account's name in capitals with "$"
  EXPECT_FALSE(exists("WinNT://LEGACY/WS7$"));
  // Again: it is gone, and only the status bar says so.
  list(16, {{"ws7", "WinNT://LEGACY/WS7$", ObjectKind::compaccount, {}}});
  select({"WinNT://LEGACY/WS7$"});
  script.answer(ui::vbYes);
  window().mnuDeleteCompAccount_Click();
  EXPECT_EQ(script.kinds(), (QStringList{"MsgBox", "MsgBox"}));
  EXPECT_EQ(panel(1), "Computer account ws7 could not be deleted.");
}

TEST_F(DeleteCommands, DirectoryObjectsByTheirCommonName) {
  chooseDomain("CORP");
  const char* east = "LDAP://DC1/CN=Twin\\, Jr,OU=East,DC=corp,DC=test";
  const char* west = "LDAP://DC1/CN=Twin\\, Jr,OU=West,DC=corp,DC=test";
  const char* bob = "LDAP://DC1/CN=Bob Contact,OU=East,DC=corp,DC=test";
  list(32, {{"Twin, Jr", east, ObjectKind::contact, {}}, {"Twin, Jr", west, ObjectKind::contact, {}},
            {"Bob Contact", bob, ObjectKind::contact, {}}});
  // Two of one name in different containers count once: the first is deleted.
  select({east, west, bob});
  ui::Script script;
  script.answer(ui::vbYes);
  window().mnuDeleteContact_Click();
  EXPECT_EQ(script.shown()[0].text, "Are you sure you want to delete 2 contacts?  This is an irreversible action.");
  EXPECT_EQ(script.shown()[1].text, "2 were marked for deletion; 2 were removed successfully.");
  EXPECT_FALSE(exists(east));
  EXPECT_TRUE(exists(west));
  EXPECT_FALSE(exists(bob));
  EXPECT_EQ(test::inside(window()).lstViewNetItems->count(), 1);

  // One object: its cn read from the directory (here it has a comma).
  select({west});
  script.answer(ui::vbYes);
  window().mnuDeleteContact_Click();
  EXPECT_EQ(script.shown()[2].text, "Are you sure you want to delete the Twin, Jr contact?");
  EXPECT_EQ(script.shown()[3].text, "The Twin, Jr contact was deleted successfully.");
  EXPECT_FALSE(exists(west));
}

TEST_F(DeleteCommands, DirectoryGroupsAndSharesWithTheirClasses) {
  chooseDomain("CORP");
  const char* sales = "LDAP://DC1/CN=Sales,OU=East,DC=corp,DC=test";
  const char* share = "LDAP://DC1/CN=DC1-Reports,OU=East,DC=corp,DC=test";
  list(2, {{"SalesPre2000", sales, ObjectKind::global, {"Sales"}}});
  select({sales});
  ui::Script script;
  script.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbYes);
  window().mnuDeleteGroup_Click();
  EXPECT_EQ(script.shown()[1].text, "The SalesPre2000 group was deleted successfully.");
  EXPECT_FALSE(exists(sales));

  // The wrong class is refused by the directory: the share stays.
  list(128, {{"DC1-Reports", share, ObjectKind::printer, {}}});
  select({share});
  window().mnuDeletePrinter_Click();
  EXPECT_EQ(script.shown()[3].text, "The DC1-Reports printer could not be deleted.");
  EXPECT_TRUE(exists(share));
  list(64, {{"DC1-Reports", share, ObjectKind::fileshare, {}}});
  select({share});
  window().mnuDeleteFileShare_Click();
  EXPECT_EQ(script.shown()[5].text, "The DC1-Reports file share was deleted successfully.");
  EXPECT_FALSE(exists(share));
}

TEST_F(DeleteCommands, NothingSelectedDoesNothing) {
  chooseDomain("LEGACY");
  list(1, {ntUser("ann")});
  window().clearSelection();
  ui::Script script;
  for (auto command : {&frmMain::mnuDeleteUser_Click, &frmMain::mnuDeleteGroup_Click, &frmMain::mnuDeleteCompAccount_Click,
                       &frmMain::mnuDeleteContact_Click, &frmMain::mnuDeleteFileShare_Click, &frmMain::mnuDeletePrinter_Click})
    (window().*command)();
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(texts(), QStringList{"ann"});
}
