// The computer categories: the browse list by server type for each category,
// the marks of Windows 95/98/ME machines and of the administered unit's
// computers, the domain's computer objects and accounts in their directory
// and NT forms, and the computers offered in single-computer mode.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/categorytable.h"
#include "console/main-window/imagelists.h"

#include <QComboBox>

namespace {

// Fills the object list with computers from the browse list, the directory and NT domains of a
// simulated network, and checks names, keys, icons, columns and the count in the status panel.
// SetUp starts in the directory domain CORP; tests on an NT domain switch with useDomain before
// they list anything. Most tests call the listing methods directly and read the rows back through
// small helpers. Marking works on rows already listed, so it has to follow the listing.
const char kWorld[] = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [
    { "netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "kind": "ad", "mode": 16, "controllers": ["DC1", "DC2"],
      "directory": [
        { "dn": "OU=Lab,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
        { "dn": "OU=Inner,OU=Lab,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
        { "dn": "CN=WS1,OU=Lab,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user", "computer"],
          "sAMAccountName": "WS1$" },
        { "dn": "CN=WS2,OU=Inner,OU=Lab,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user", "computer"],
          "sAMAccountName": "WS2$" },
        { "dn": "CN=SRV1,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user", "computer"],
          "sAMAccountName": "SRV1$" }
      ] },
    { "netbios": "LEGACY", "kind": "nt4", "controllers": ["NTPDC"],
      "accounts": [ { "name": "NTBDC$", "flags": 8193 }, { "name": "NTWS1$", "flags": 4097 } ] },
    { "netbios": "SOLO", "kind": "nt4", "controllers": ["SOLOPDC"] },
    { "netbios": "HOME", "kind": "workgroup" }
  ],
  "computers": [
    { "name": "DC1", "os": "5.2", "domain": "CORP", "roles": ["pdc", "serverNT", "time", "masterBrowser"] },
    { "name": "DC2", "os": "5.2", "domain": "CORP", "roles": ["bdc", "serverNT"] },
    { "name": "WS1", "os": "5.1", "domain": "CORP", "roles": ["workstation"] },
    { "name": "WS2", "os": "5.1", "domain": "CORP", "roles": ["workstation", "dialin"] },
    { "name": "SRV1", "os": "5.2", "domain": "CORP", "roles": ["server", "serverNT", "sql", "print", "terminal"] },
    { "name": "OLD95", "os": "4.10", "domain": "CORP", "roles": ["win9x"] },
    { "name": "NTPDC", "os": "4.0", "domain": "LEGACY", "roles": ["pdc", "serverNT"] },
    { "name": "NTWS1", "os": "4.0", "domain": "LEGACY", "roles": ["workstation"] },
    { "name": "SOLOPDC", "os": "4.0", "domain": "SOLO", "roles": ["pdc", "serverNT"] },
    { "name": "LONEWS", "os": "5.1", "domain": "HOME", "roles": ["workstation"] },
    { "name": "HOME95", "os": "4.10", "domain": "HOME", "roles": ["win9x"] }
  ]
})";

// Gives each test a window of known width and CORP as a native directory domain, the state that
// the unit and column checks start from.
class ComputerLists : public test::MainWindowTest {
protected:
  void SetUp() override {
    open(kWorld);
    test::registerModule(QStringLiteral(MSADO_MODULE));
    // The width is given in pixels at 15 twips each: 9570 / 15 is 638, and the column test relies
    // on getting exactly 9570 twips back.
    window().resize(9570 / 15, 500);
    useDomain("CORP", DomainType::Native, "DC=corp,DC=test");
  }
  // Icons in row order, so a test can tell which of several rows with the same name was marked.
  std::vector<int> icons() {
    std::vector<int> out;
    for (int row = 0; row < test::inside(window()).lstViewNetItems->count(); ++row) out.push_back(test::inside(window()).lstViewNetItems->item(row).smallIcon);
    return out;
  }
  // An unlisted name gives an empty key, so a comparison fails cleanly instead of reading through
  // null.
  QString keyOf(const QString& text) {
    const ListItem* item = listed(text);
    return item ? item->key : QString();
  }
  // Adds rows with the plain computer icon and keys under CORP, as they are before any marking.
  void addItems(const QStringList& names) {
    for (const QString& n : names) test::inside(window()).lstViewNetItems->add({n, "WinNT://CORP/" + n, ObjectKind::computer, {}});
  }
};

// Takes its list by value and sorts that copy. It serves checks where the order of the rows does
// not matter; tests that compare texts() directly check the order as well.
QStringList sortedTexts(QStringList texts) {
  texts.sort();
  return texts;
}

}  // namespace

TEST_F(ComputerLists, EachBrowseCategoryListsItsComputers) {
  struct Case { const char* category; QStringList want; } cases[] = {
      {"All Computers", {"DC1", "DC2", "OLD95", "SRV1", "WS1", "WS2"}},
      {"All NT/2000/XP/2003/Vista/2008 (Browser)", {"DC1", "DC2", "SRV1", "WS1", "WS2"}},
      {"All 95/98/ME", {"OLD95"}},
      {"NT/2000/2003/2008 Servers", {"DC1", "DC2", "SRV1"}},
      {"PDC/AD Server", {"DC1"}},
      {"BDCs", {"DC2"}},
      {"Dial-In (RAS) Servers", {"WS2"}},
      {"SQL Servers", {"SRV1"}},
      {"Print Servers", {"SRV1"}},
      {"Member Servers", {"SRV1"}},
      {"Terminal Servers", {"SRV1"}},
      {"Master Browser", {"DC1"}},
  };
  for (const Case& c : cases) {
    const CategoryRow* row = categoryFor(QString::fromLatin1(c.category));
    // Stops the test at an unknown category, since the row is dereferenced right below.
    ASSERT_NE(row, nullptr) << c.category;
    window().ListServersByType("CORP", row->serverBits);
    // Follows the table's own flag. OLD95 is expected with the other icon wherever it appears, so
    // its two categories need this flag set.
    if (row->markComputerKinds) window().MarkComputerKinds("CORP");
    EXPECT_EQ(sortedTexts(texts()), c.want) << c.category;
    EXPECT_EQ(panel(2), QString::number(c.want.size()) + " computer(s)") << c.category;
    EXPECT_EQ(panel(1), "") << c.category;
    for (const QString& name : c.want) {
      EXPECT_EQ(keyOf(name), "WinNT://CORP/" + name) << c.category;
      const int want = name == "OLD95" ? ObjectKind::compview95 : ObjectKind::computer;
      EXPECT_EQ(listed(name)->smallIcon, want) << c.category << " " << name.toStdString();
    }
  }
}

TEST_F(ComputerLists, NoneOrOneComputerOfAType) {
  window().ListServersByType("CORP", 0x20000);  // no backup browser in this domain
  EXPECT_TRUE(texts().isEmpty());
  EXPECT_EQ(panel(2), "0 computer(s)");
  window().ListServersByType("SOLO", 8);
  EXPECT_EQ(texts(), QStringList{"SOLOPDC"});
  EXPECT_EQ(panel(2), "1 computer(s)");
  EXPECT_EQ(test::inside(window()).lstViewNetItems->item(0).key, "WinNT://SOLO/SOLOPDC");
  // An unknown domain must also clear what the call before left: SOLOPDC was listed, and the count
  // goes back to 0.
  window().ListServersByType("NOSUCH", 3);
  EXPECT_EQ(panel(2), "0 computer(s)");
}

TEST_F(ComputerLists, MarksMatchNamesInAnyCaseOnce) {
  addItems({"old95", "WS1", "OLD95"});
  window().MarkComputerKinds("CORP");
  // The first item of that name takes the mark; the name then leaves the set.
  EXPECT_EQ(icons(), (std::vector<int>{ObjectKind::compview95, ObjectKind::computer, ObjectKind::computer}));
}

TEST_F(ComputerLists, UnitComputersMarkedOnlyInSingleUnitMode) {
  Settings& s = context().settings;
  // The unit's path alone changes nothing; the marks of its computers appear once ComputerEnum is
  // set to 2 further down.
  s.OUPath = "LDAP://DC1/OU=Lab,DC=corp,DC=test";
  addItems({"WS1", "WS2", "SRV1", "OLD95"});
  window().MarkComputerKinds("CORP");
  EXPECT_EQ(icons(), (std::vector<int>{1, 1, 1, 16}));  // a directory domain, but not single-unit mode

  s.ComputerEnum = "2";
  // Marks the same four rows a second time. WS1 lies in Lab and WS2 in the unit Inner below it, so
  // both change; SRV1 lies outside and keeps 1, and OLD95 keeps its earlier mark.
  window().MarkComputerKinds("CORP");
  EXPECT_EQ(icons(), (std::vector<int>{36, 36, 1, 16}));
}

TEST_F(ComputerLists, DirectoryComputerAccountsWithColumnsSortedByName) {
  ASSERT_EQ(window().widthTwips(), 9570);
  window().RefreshMachineAccounts("CORP");
  // Compared without sortedTexts, because the list itself has to be in name order here.
  EXPECT_EQ(texts(), (QStringList{"SRV1", "WS1", "WS2"}));
  EXPECT_EQ(panel(2), "3 account(s)");
  EXPECT_EQ(test::inside(window()).lstViewNetItems->view(), ListViewMode::Report);
  std::vector<int> widths, headerIcons;
  for (const ColumnHeader& c : test::inside(window()).lstViewNetItems->columns()) {
    widths.push_back(c.widthTwips);
    headerIcons.push_back(c.icon);
  }
  // The same shares of the width as for the larger window below: 0.209 * 9570 is 2000.13, 0.2618 *
  // 9570 is 2505.4 and 0.4812 * 9570 is 4605.08, each cut to a whole number.
  EXPECT_EQ(widths, (std::vector<int>{2000, 2505, 4605}));
  EXPECT_EQ(headerIcons, (std::vector<int>{32, 33, 26}));
  EXPECT_EQ(listed("WS2")->key, "LDAP://DC1/CN=WS2,OU=Inner,OU=Lab,DC=corp,DC=test");
  // The directory name puts the innermost unit first (OU=Inner,OU=Lab), while the column shows the
  // path from the outside in. An object directly under the domain, such as SRV1, has an empty
  // path.
  EXPECT_EQ(listed("WS2")->subItems, (QStringList{"WS2", "Lab/Inner"}));
  EXPECT_EQ(listed("SRV1")->subItems, (QStringList{"SRV1", ""}));
  EXPECT_EQ(listed("WS1")->smallIcon, ObjectKind::compaccount);

  window().resize(800, 500);
  // The columns are sized while the list is filled, so it is filled again after the resize. At 15
  // twips a pixel, 800 pixels are 12000 twips, which gives 2508, 3141 and 5774.
  window().RefreshMachineAccounts("CORP");
  const int width = window().widthTwips();
  widths.clear();
  for (const ColumnHeader& c : test::inside(window()).lstViewNetItems->columns()) widths.push_back(c.widthTwips);
  EXPECT_EQ(widths, (std::vector<int>{int(0.209 * width), int(0.2618 * width), int(0.4812 * width)}));

  // Single-unit mode reads the unit only.
  context().settings.ComputerEnum = "2";
  context().settings.OUPath = "LDAP://DC1/OU=Lab,DC=corp,DC=test";
  window().RefreshMachineAccounts("CORP");
  EXPECT_EQ(texts(), (QStringList{"WS1", "WS2"}));
}

TEST_F(ComputerLists, NTComputerAccountsAndObjectsByName) {
  useDomain("LEGACY", DomainType::NT4, "");
  window().RefreshMachineAccounts("LEGACY");
  // These are the two computers of LEGACY in the world. NTPDC is listed although no account is
  // given for it, and the account NTBDC$, which has no computer entry, is not.
  EXPECT_EQ(sortedTexts(texts()), (QStringList{"NTPDC", "NTWS1"}));
  EXPECT_EQ(test::inside(window()).lstViewNetItems->view(), ListViewMode::List);
  EXPECT_TRUE(test::inside(window()).lstViewNetItems->columns().empty());
  EXPECT_FALSE(test::inside(window()).lstViewNetItems->sorted());
  EXPECT_EQ(icons(), (std::vector<int>{12, 12}));
  EXPECT_EQ(panel(2), "2 account(s)");

  // Finds the same names as the account list, but with the ordinary computer icon and counted as
  // computers instead of accounts.
  window().ListComputerAccountsByPath("LEGACY");
  EXPECT_EQ(sortedTexts(texts()), (QStringList{"NTPDC", "NTWS1"}));
  EXPECT_EQ(keyOf("NTWS1"), "WinNT://LEGACY/NTWS1");
  EXPECT_EQ(icons(), (std::vector<int>{1, 1}));
  EXPECT_EQ(panel(2), "2 computer(s)");

  window().ListComputerAccountsByPath("NOSUCH");
  EXPECT_TRUE(texts().isEmpty());
  EXPECT_EQ(panel(2), "0 computer(s)");
}

TEST_F(ComputerLists, SingleComputerChoicesLeaveOutControllers) {
  // CORP has six computers. The controllers DC1 and DC2 and the Windows 9x machine OLD95 are left
  // out, which leaves the three entries expected; in HOME just LONEWS remains, as HOME95 is
  // dropped in the same way.
  struct Case { const char* domain; int viewType; const char* selected; QStringList entries; const char* current; } cases[] = {
      {"CORP", 8, "DC2", {"SRV1", "WS1", "WS2"}, "SRV1"},          // a controller: the first entry
      {"CORP", 4, "ws2", {"SRV1", "WS1", "WS2"}, "WS2"},           // found, in any case
      {"CORP", 16, "ghost", {"GHOST", "SRV1", "WS1", "WS2"}, "GHOST"},  // not in the browse list: added in capitals
      {"CORP", 1, "alice", {"SRV1", "WS1", "WS2"}, "SRV1"},        // a user list: the first entry
      {"HOME", 8, "LONEWS", {"LONEWS"}, ""},                      // one NT computer: nothing chosen
  };
  for (const Case& c : cases) {
    test::inside(window()).lstViewNetItems->clear();
    addItems({QString::fromLatin1(c.selected)});
    // The selected row is what the method tries to find again among the entries, so it has to be
    // in place, together with the view type and the domain, before the list is filled.
    window().selectItem(0);
    test::inside(window()).ViewType = c.viewType;
    console().domain.SingleComputerDomain = QString::fromLatin1(c.domain);
    window().FillMachineModeDomainList();
    QStringList entries;
    for (int i = 0; i < test::inside(window()).lstDomains->count(); ++i) entries << test::inside(window()).lstDomains->itemText(i);
    EXPECT_EQ(entries, c.entries) << c.selected;
    // With a single entry nothing is chosen and the text is empty; with several, the selected
    // computer or else the first entry is current.
    EXPECT_EQ(test::inside(window()).lstDomains->currentText(), QString::fromLatin1(c.current)) << c.selected;
  }
}

TEST_F(ComputerLists, AClickedComputerAccountTellsItsRole) {
  useDomain("LEGACY", DomainType::NT4, "");
  test::inside(window()).ViewType = 16;
  // The listed name is matched with the account in any case and without its $: ntbdc finds NTBDC$.
  // A computer entry is not needed, as the world has none for it.
  struct Case { const char* listed; const char* role; } cases[] = {
      {"ntbdc", "Backup Domain Controller"},
      {"NTWS1", "Workstation or Stand Alone Server"},
      {"GHOST", ""},  // no such account: nothing is said
  };
  for (const Case& c : cases) {
    test::inside(window()).lstViewNetItems->clear();
    test::inside(window()).lstViewNetItems->add({c.listed, QString("WinNT://LEGACY/") + c.listed, ObjectKind::compaccount, {}});
    window().selectItem(0);
    // Empties the panel before each click; otherwise the role shown for NTWS1 would still stand
    // there when GHOST is expected to show nothing.
    window().SetStatusText("", false);
    window().lstViewNet_Click();
    EXPECT_EQ(panel(1), c.role) << c.listed;
  }
}
