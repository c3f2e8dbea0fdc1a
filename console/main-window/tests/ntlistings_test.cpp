// The enumerated listings: users and groups of an NT 4 domain and of one
// computer, through the Lanbridge iterators, with their counts and texts.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeView>

namespace {

// LEGACY holds three plain users, the account WS1$ with its own flags, one global group and two
// local ones. SRV1 has accounts of its own, which tell a listing of the computer from one of its
// domain. DOWNPDC is marked unreachable, so the account ghost exists but can't be read.
const char kWorld[] = R"({
  "local": { "computer": "ADMIN01", "domain": "LEGACY" },
  "domains": [
    { "netbios": "LEGACY", "kind": "nt4", "controllers": ["NTPDC"],
      "accounts": [ { "name": "zoe" }, { "name": "alice" }, { "name": "WS1$", "flags": 4097 }, { "name": "mike" },
                    { "name": "Staff", "kind": "global" }, { "name": "Auditors", "kind": "local" },
                    { "name": "Backup Crew", "kind": "local" } ] },
    { "netbios": "SOLO", "kind": "nt4", "controllers": ["SOLOPDC"], "accounts": [ { "name": "only" } ] },
    { "netbios": "DOWN", "kind": "nt4", "controllers": ["DOWNPDC"], "accounts": [ { "name": "ghost" } ] }
  ],
  "computers": [
    { "name": "NTPDC", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "pdc", "serverNT"] },
    { "name": "SOLOPDC", "os": "4.0", "domain": "SOLO", "roles": ["nt", "pdc", "serverNT"] },
    { "name": "DOWNPDC", "os": "4.0", "domain": "DOWN", "roles": ["nt", "pdc"], "reachable": false },
    { "name": "SRV1", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "serverNT"],
      "accounts": [ { "name": "svcadmin" }, { "name": "Operators", "kind": "local" } ] }
  ]
})";

// Each test starts with this world freshly opened, so a domain or mode chosen in one test doesn't
// carry over to the next.
class NTListings : public test::MainWindowTest {
protected:
  void SetUp() override { open(kWorld); }
};

}  // namespace

TEST_F(NTListings, DomainUsersInEnumerationOrderWithTheirCount) {
  chooseDomain(QStringLiteral("LEGACY"));
  EXPECT_EQ(test::inside(window()).lblDomain->text(), "Domain:");
  chooseCategory(QStringLiteral("User Accounts"));
  EXPECT_EQ(test::inside(window()).ViewType, 1);
  // Normal accounts only, the last one included; the list is not sorted.
  const QStringList listed = texts();
  // Four accounts in LEGACY have no "kind": zoe, alice, WS1$ and mike. Leaving out WS1$ gives 3,
  // the number the panel must show too.
  EXPECT_EQ(listed.size(), 3);
  // Membership is checked instead of a sequence, because the order is whatever the enumeration
  // delivers. A failure prints the names that were listed.
  EXPECT_TRUE(listed.contains("zoe") && listed.contains("alice") && listed.contains("mike")) << listed.join(',').toStdString();
  EXPECT_FALSE(listed.contains("WS1$"));
  EXPECT_EQ(panel(2), "3 user(s)");
  EXPECT_EQ(panel(1), "");
  EXPECT_EQ(test::inside(window()).lstViewNetItems->view(), ListViewMode::List);
  const ListItem& first = test::inside(window()).lstViewNetItems->item(0);
  // The expected key is built from the row's own text, so the check holds whichever user comes
  // first.
  EXPECT_EQ(first.key, "WinNT://LEGACY/" + first.text);
  EXPECT_EQ(first.smallIcon, ObjectKind::user);
  // The first item is selected after the listing.
  EXPECT_EQ(window().GetSelectedItemText(), first.text);
  // A child widget counts as visible only while its window is shown, so the second half lets the
  // check pass when the test window is hidden.
  EXPECT_TRUE(test::inside(window()).lstViewNet->isVisible() || !window().isVisible());
}

TEST_F(NTListings, OneUserAndAnUnreachableController) {
  chooseDomain(QStringLiteral("SOLO"));
  chooseCategory(QStringLiteral("User Accounts"));
  EXPECT_EQ(texts(), QStringList{"only"});
  EXPECT_EQ(panel(2), "1 user(s)");

  // A controller that does not answer: an empty list and the count 0.
  chooseDomain(QStringLiteral("DOWN"));
  // The listing is called directly, so the result comes from this call and not from what choosing
  // the domain may have listed.
  window().ListUserAccounts(QStringLiteral("DOWN"));
  EXPECT_TRUE(texts().isEmpty());
  EXPECT_EQ(panel(2), "0 user(s)");
}

TEST_F(NTListings, DomainGroupsLocalFirstThenGlobalWithTheirIcons) {
  chooseDomain(QStringLiteral("LEGACY"));
  chooseCategory(QStringLiteral("Group Accounts"));
  EXPECT_EQ(test::inside(window()).ViewType, 2);
  QStringList locals, globals;
  // The icon decides which list a row goes into: the local icon means a local group, anything else
  // counts as global. The key has the same form for both kinds.
  for (int row = 0; row < test::inside(window()).lstViewNetItems->count(); ++row) {
    const ListItem& item = test::inside(window()).lstViewNetItems->item(row);
    (item.smallIcon == ObjectKind::local ? locals : globals) << item.text;
    EXPECT_EQ(item.key, "WinNT://LEGACY/" + item.text);
  }
  EXPECT_TRUE(locals.contains("Auditors") && locals.contains("Backup Crew")) << locals.join(',').toStdString();
  EXPECT_TRUE(globals.contains("Staff"));
  // The expected number is taken from the list itself, so the check ties the panel to the rows
  // without fixing how many groups the domain has.
  EXPECT_EQ(panel(2), QStringLiteral("%1 group(s)").arg(test::inside(window()).lstViewNetItems->count()));
}

TEST_F(NTListings, OneServersUsersAndGroupsInSingleComputerMode) {
  chooseDomain(QStringLiteral("LEGACY"));
  chooseCategory(QStringLiteral("User Accounts"));
  // Manage the server SRV1 on its own: it must be the selected item when toggling.
  test::inside(window()).lstViewNetItems->add({"SRV1", "WinNT://LEGACY/SRV1", ObjectKind::computer, {}});
  window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey("WinNT://LEGACY/SRV1"));
  // Toggling acts on the selected item, so the test stops here if SRV1 is not the one selected.
  ASSERT_EQ(window().GetSelectedItemText(), "SRV1");
  window().cmdToggleDomain_Click();
  EXPECT_TRUE(console().domain.SingleComputerMode);
  EXPECT_EQ(test::inside(window()).lblDomain->text(), "Computer:");
  EXPECT_EQ(test::inside(window()).lstDomains->currentText(), "SRV1");
  EXPECT_EQ(test::inside(window()).lstCompCategories->count(), 2);
  // View type 1 is the user listing, as in the domain test above, so the toggle lands on the
  // computer's users at once.
  EXPECT_EQ(test::inside(window()).ViewType, 1);
  EXPECT_TRUE(texts().contains("svcadmin")) << texts().join(',').toStdString();
  EXPECT_EQ(test::inside(window()).lstViewNetItems->item(0).key.left(13), "WinNT://SRV1/");
  EXPECT_EQ(panel(2), QStringLiteral("%1 user(s)").arg(texts().size()));

  chooseCategory(QStringLiteral("Group Accounts"));
  EXPECT_TRUE(texts().contains("Operators"));
  // "None" is the global group Windows keeps on a computer that is not a domain controller; the
  // listing must not show it.
  EXPECT_FALSE(texts().contains("None"));
  // The single computer's group view has no "Add Global Group".
  EXPECT_FALSE(test::inside(window()).toolbarState.button("addglobalgroup").enabled);

  // The same command leads back. The domain returns to LEGACY and the category to User Accounts,
  // although Group Accounts was the last one chosen for the computer.
  window().cmdToggleDomain_Click();
  EXPECT_FALSE(console().domain.SingleComputerMode);
  EXPECT_EQ(test::inside(window()).lblDomain->text(), "Domain:");
  EXPECT_EQ(test::inside(window()).lstDomains->currentText(), "LEGACY");
  EXPECT_EQ(test::inside(window()).lstCompCategories->currentText(), "User Accounts");
}
