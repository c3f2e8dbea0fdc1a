// The directory forms of the listings: users, groups, contacts, published
// shares and printers of an Active Directory domain, with their columns,
// location texts, keys and counts, and the one warning of a failed search.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/directory/domainmode.h"
#include "console/directory/directorysearch.h"
#include "console/main-window/imagelists.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/script.h"

#include <QComboBox>
#include <QTreeView>

namespace ui = platform::ui;

namespace {

// CORP's directory, and a controller that does not answer.
const char kEntries[] = R"(
      { "dn": "OU=Staff,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "OU=East,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "CN=Zed Young,OU=East,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "zed" },
      { "dn": "CN=Amy Adams,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "amy" },
      { "dn": "CN=Smith\\, John (x)*,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "jsmith" },
      { "dn": "CN=A/B Tester,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "abtest" },
      { "dn": "CN=TRUSTER,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "TRUSTER$" },
      { "dn": "CN=Sec Local,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "group"], "sAMAccountName": "Sec Local",
        "groupType": -2147483644 },
      { "dn": "CN=Dist Global,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "group"], "sAMAccountName": "Dist Global",
        "groupType": 2 },
      { "dn": "CN=Sec Universal,DC=corp,DC=test", "objectClass": ["top", "group"], "sAMAccountName": "Sec Universal",
        "groupType": -2147483640 },
      { "dn": "CN=Both Bits,DC=corp,DC=test", "objectClass": ["top", "group"], "sAMAccountName": "Both Bits", "groupType": 6 },
      { "dn": "CN=Bob Contact,OU=East,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "contact"] },
      { "dn": "CN=Top Contact,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "contact"] },
      { "dn": "CN=DC1-Reports,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "leaf", "connectionPoint", "volume"],
        "uNCName": "\\\\DC1\\Reports" }
)";
const char kMoreComputers[] = R"({ "name": "DOWNDC", "os": "5.2", "reachable": false })";

class DirectoryListings : public test::MainWindowTest {
protected:
  void SetUp() override {
    openCorpDirectory(test::corpDirectoryWorld(kEntries, kMoreComputers));
  }
  std::vector<int> widths() {
    std::vector<int> w;
    for (const ColumnHeader& c : test::inside(window()).lstViewNetItems->columns()) w.push_back(c.widthTwips);
    return w;
  }
};

}  // namespace

TEST_F(DirectoryListings, UsersWithLocationsSortedAndWithoutDollarAccounts) {
  ASSERT_EQ(window().widthTwips(), 9570);
  window().ListUserAccounts(QStringLiteral("CORP"));
  EXPECT_EQ(texts(), (QStringList{"abtest", "amy", "jsmith", "zed"}));
  EXPECT_EQ(panel(2), "4 user(s)");
  EXPECT_EQ(panel(1), "");
  EXPECT_EQ(test::inside(window()).lstViewNetItems->view(), ListViewMode::Report);
  EXPECT_EQ(widths(), (std::vector<int>{2000, 2505, 4065}));
  std::vector<int> icons;
  for (const ColumnHeader& c : test::inside(window()).lstViewNetItems->columns()) icons.push_back(c.icon);
  EXPECT_EQ(icons, (std::vector<int>{32, 33, 26}));
  ASSERT_NE(listed("zed"), nullptr);
  EXPECT_EQ(listed("zed")->key, "LDAP://DC1/CN=Zed Young,OU=East,OU=Staff,DC=corp,DC=test");
  EXPECT_EQ(listed("zed")->subItems, (QStringList{"Zed Young", "Staff/East"}));
  EXPECT_EQ(listed("zed")->smallIcon, ObjectKind::user);
  EXPECT_EQ(listed("amy")->subItems.value(1), "");  // directly under the domain
  EXPECT_EQ(listed("jsmith")->subItems.value(1), "Staff");
  // A "/" inside a DN is escaped in the path.
  EXPECT_EQ(listed("abtest")->key, "LDAP://DC1/CN=A\\/B Tester,OU=Staff,DC=corp,DC=test");

  window().resize(800, 500);
  window().ListUserAccounts(QStringLiteral("CORP"));
  const int width = window().widthTwips();
  EXPECT_EQ(widths(), (std::vector<int>{int(0.209 * width), int(0.2618 * width), int(0.4248 * width)}));
}

TEST_F(DirectoryListings, GroupsWithScopeAndType) {
  window().ListDomainGroups(QStringLiteral("CORP"));
  EXPECT_EQ(panel(2), "4 group(s)");
  EXPECT_EQ(widths(), (std::vector<int>{2000, 2505, 2000, 2505}));
  struct Case { const char* name; int icon; const char* text; } cases[] = {
      {"Sec Local", ObjectKind::local, "Domain Local / Security"},
      {"Dist Global", ObjectKind::global, "Global / Distribution"},
      {"Sec Universal", ObjectKind::universal, "Universal / Security"},
      {"Both Bits", ObjectKind::local, "Domain Local / Distribution"},
  };
  for (const Case& c : cases) {
    const ListItem* item = listed(c.name);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->smallIcon, c.icon) << c.name;
    EXPECT_EQ(item->subItems.value(1), c.text) << c.name;
  }
  EXPECT_EQ(listed("Sec Local")->subItems.value(2), "Staff");
}

TEST_F(DirectoryListings, ContactsSharesAndPrinters) {
  window().ListContacts(QStringLiteral("CORP"));
  EXPECT_EQ(texts(), (QStringList{"Bob Contact", "Top Contact"}));
  EXPECT_EQ(listed("Bob Contact")->subItems, QStringList{"Staff/East"});
  EXPECT_EQ(listed("Top Contact")->subItems, QStringList{""});
  EXPECT_EQ(listed("Top Contact")->smallIcon, ObjectKind::contact);
  EXPECT_EQ(panel(2), "2 contact(s)");
  EXPECT_EQ(widths(), (std::vector<int>{2505, 5565}));

  window().ListPublishedShares(QStringLiteral("CORP"));
  EXPECT_EQ(texts(), QStringList{"DC1-Reports"});
  EXPECT_EQ(listed("DC1-Reports")->subItems, QStringList{"Staff"});
  EXPECT_EQ(panel(2), "1 file share(s)");

  window().ListPublishedPrinters(QStringLiteral("CORP"));
  EXPECT_TRUE(texts().isEmpty());
  EXPECT_EQ(test::inside(window()).lstViewNetItems->columns().size(), 2u);
  EXPECT_EQ(panel(2), "0 printer(s)");
}

TEST_F(DirectoryListings, ARefusedSearchWarnsOnceAndListsNothing) {
  console().domain.CurrentDomainDN = QStringLiteral("DC=nowhere,DC=test");
  ui::Script script;
  window().ListUserAccounts(QStringLiteral("CORP"));
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].title, "Corvana");
  EXPECT_EQ(script.shown()[0].icon, ui::vbExclamation);
  EXPECT_TRUE(script.shown()[0].text.startsWith("The Active Directory database could not be partially queried."));
  EXPECT_TRUE(texts().isEmpty());
  EXPECT_EQ(panel(2), "0 user(s)");
  EXPECT_FALSE(test::inside(window()).lstViewNet->isHidden());
}

TEST(locationText, BetweenTheFirstAndTheLastSlash) {
  struct Case { QVariant value; const char* want; } cases[] = {
      {QStringLiteral("corp.test/Staff/East/zed"), "Staff/East"},
      {QStringLiteral("corp.test/amy"), ""},
      {QStringLiteral("NoSlashAtAll"), "NoSlashAtAll"},
      {QVariantList{QStringLiteral("corp.test/A/x"), QStringLiteral("corp.test/B/C/y")}, "B/C"},
      {QVariantList{QStringLiteral("corp.test/A/x"), QStringLiteral("corp.test/y")}, "A"},  // a lone "/" sets nothing
      {QStringLiteral("corp.test/Staff/A\\/B Tester"), "Staff"},
      {QVariant(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(directorysearch::locationText(c.value), c.want) << c.value.toString().toStdString();
}
