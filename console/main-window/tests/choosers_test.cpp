// The domain chooser's four ways of filling, the category click's rules and
// the toolbar state each category leaves, the object list's events.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"
#include "platform/ui/script.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QToolBar>

namespace ui = platform::ui;

namespace {

// Drives the main window through its choosers, toolbar and object list against a small simulated
// network, and checks what each click leaves behind. Settings and host facts are changed through
// context() and console(), the window is then made to refresh or a handler is called directly, and
// the result is read from the window's inner controls. Where a dialog may come up, a ui::Script
// records it, so an empty record means that nothing was shown. The domain list tests depend on
// order, because loading the window already fills the list once.
const char kWorld[] = R"({
  "local": { "computer": "ADMIN01", "domain": "LEGACY" },
  "domains": [
    { "netbios": "LEGACY", "kind": "nt4", "controllers": ["NTPDC"],
      "trusts": [ { "partner": "PARTNER", "direction": 2, "type": 1 } ],
      "accounts": [ { "name": "alice" }, { "name": "bob" }, { "name": "PARTNER$", "flags": 2049 } ] },
    { "netbios": "PARTNER", "kind": "nt4", "controllers": ["PARTPDC"] },
    { "netbios": "HOME", "kind": "workgroup" }
  ],
  "computers": [
    { "name": "NTPDC", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "pdc", "serverNT"] },
    { "name": "PARTPDC", "os": "4.0", "domain": "PARTNER", "roles": ["nt", "pdc", "serverNT"] },
    { "name": "WS1", "os": "5.1", "domain": "LEGACY", "roles": ["nt", "workstation"] },
    { "name": "OLD95", "os": "4.10", "domain": "LEGACY", "serverType": 4202497 }
  ]
})";

// Opens a fresh world for each test. The tests set their own options afterwards, as these decide
// which source fills the domain list and how inactive buttons look.
class Choosers : public test::MainWindowTest {
protected:
  void SetUp() override { open(kWorld); }
  // Returns the chooser's entries in the order shown, so comparisons with it also check the
  // sorting. Its call to window() may be the first of a test and then loads the window.
  QStringList domainEntries() {
    QStringList entries;
    for (int i = 0; i < test::inside(window()).lstDomains->count(); ++i) entries << test::inside(window()).lstDomains->itemText(i);
    return entries;
  }
};

}  // namespace

// A stand-in for the directory-services component, answering the trust calls.
class FakeDirbridge : public QObject {
  Q_OBJECT

public:
  Q_INVOKABLE QString DsGetFlatDCName(const QString&, const QString& domain) { return "\\\\DC-" + domain; }
  // Two trusts exist for flags 32 and none for other flags, so the entry for flags 8 below has to
  // be requested without a count.
  Q_INVOKABLE qint32 DsGetDomainTrustCount(const QString&, qint32 flags) { return flags == 32 ? 2 : 0; }
  Q_INVOKABLE void DsGetDomainTrustInfo(const QString& server, qint32 flags, qint32 index, QString& netbios, QString& dns,
                                        qint32& trustFlags, qint32& trustType) {
    // Each information call leaves its server here, which lets a test check both how many calls
    // were made and which controller they went to.
    servers << server;
    trustFlags = flags;
    trustType = 2;
    if (flags == 8) {
      netbios = "CORP";
      dns = "corp.test";
    } else {
      // Index 1 is a domain without a DNS name and any other index one with it, so both forms of a
      // list entry come up.
      netbios = index == 1 ? "OLDNT" : "RESEARCH";
      dns = index == 1 ? "" : "research.test";
    }
  }
  QStringList servers;
};

TEST_F(Choosers, DomainListFromTheBrowseList) {
  // Has to be set before domainEntries() loads the window, since no refresh follows in this test.
  context().settings.ViewOnlyTrusted = false;
  EXPECT_EQ(domainEntries(), (QStringList{"HOME", "LEGACY", "PARTNER"}));
}

TEST_F(Choosers, DomainListFromTheDomainCache) {
  context().settings.ViewOnlyTrusted = true;
  // Loads the window before the caches are filled, so the list checked below comes from the
  // explicit refresh over these rows.
  window();
  DomainContext& d = console().domain;
  d.DomainCachingOn = true;
  d.PDCModeCache = KeyedTexts{};
  // Each row is reached in two steps: DOMAIN_MIXED gives \\MIXDC, and PDC_\\MIXDC then gives both
  // mixed.test and mode 2. AFTER has a complete set of entries and is missing from the result just
  // because NOMODE stands before it.
  const struct { const char* name; const char* pdc; const char* mode; } rows[] = {
      {"NT4DOM", "\\\\NTPDC", "1"}, {"MIXED", "\\\\MIXDC", "2"}, {"LATER", "\\\\LATERDC", "16"},
      {"NOMODE", "\\\\X", nullptr}, {"AFTER", "\\\\Y", "1"}};
  for (const auto& r : rows) {
    d.CachedDomainNames << r.name;
    d.DomainPDCCache.Add(QStringLiteral("DOMAIN_") + r.name, r.pdc);
    d.PDCDnsNameCache.Add(QStringLiteral("PDC_") + r.pdc, QString::fromLatin1(r.name).toLower() + ".test");
    if (r.mode) d.PDCModeCache->Add(QStringLiteral("PDC_") + r.pdc, r.mode);
  }
  window().RefreshDomainList();
  // Code 2 gets its DNS name, 16 does not; a domain without a mode entry ends the list.
  EXPECT_EQ(domainEntries(), (QStringList{"LATER", "MIXED (mixed.test)", "NT4DOM"}));
}

TEST_F(Choosers, DomainListFromTheDirectoryTrustsOnAModernHost) {
  context().settings.ViewOnlyTrusted = true;
  context().host.HostIsWin2000OrLater = true;
  auto* dirbridge = new FakeDirbridge;
  context().host.DirbridgeObject = platform::com::Object::wrap(dirbridge, true);
  context().settings.StartupDomain = "CORP";
  window();  // its load fills the list once
  // The load has already made calls of its own; without clearing them the count of servers below
  // would be too high.
  dirbridge->servers.clear();
  window().RefreshDomainList();
  EXPECT_EQ(domainEntries(), (QStringList{"CORP (corp.test)", "OLDNT", "RESEARCH (research.test)"}));
  // One call for each of the three entries, all sent to the controller that DsGetFlatDCName
  // returns for the startup domain CORP.
  EXPECT_EQ(dirbridge->servers, (QStringList{"\\\\DC-CORP", "\\\\DC-CORP", "\\\\DC-CORP"}));

  // Without the component the list stays as far as it got: empty.
  context().host.DirbridgeObject = {};
  window().RefreshDomainList();
  EXPECT_TRUE(domainEntries().isEmpty());
}

TEST_F(Choosers, DomainListFromTheTrustingDomainsOnAnOlderHost) {
  context().settings.ViewOnlyTrusted = true;
  context().host.HostIsWin2000OrLater = false;
  context().settings.StartupDomain = "LEGACY";
  window().RefreshDomainList();
  const QStringList entries = domainEntries();
  // Stops on an empty list, for which the loop over the entries below would pass without checking
  // anything.
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_TRUE(entries.contains("LEGACY"));
  // The world holds an account named PARTNER$, so an entry ending in $ would be an account name
  // taken over unchanged.
  for (const QString& e : entries) EXPECT_FALSE(e.endsWith('$')) << e.toStdString();
}

TEST_F(Choosers, AHeadingListsNothingAndKeepsTheView) {
  chooseDomain("LEGACY");
  chooseCategory("User Accounts");
  ASSERT_EQ(test::inside(window()).ViewType, 1);
  const int listed = test::inside(window()).lstViewNetItems->count();
  // A marker text: the check further down can succeed only if the click on the heading writes the
  // caption anew, even though view and rows stay as they were.
  test::inside(window()).menuItem("mnuReportExport")->setText("changed");
  chooseCategory("Users and Groups");
  EXPECT_EQ(test::inside(window()).ViewType, 1);
  EXPECT_EQ(test::inside(window()).lstViewNetItems->count(), listed);
  EXPECT_EQ(test::inside(window()).menuItem("mnuReportExport")->text(), "&Report On / Export Objects Currently Displayed");
  EXPECT_TRUE(window().MultiSelect());
}

TEST_F(Choosers, ComputerViewsSelectNothingAndMarkWindows9x) {
  chooseDomain("LEGACY");
  chooseCategory("All Computers");
  EXPECT_EQ(test::inside(window()).ViewType, 8);
  EXPECT_TRUE(window().GetSelectedItemText().isEmpty());
  const int old95 = test::inside(window()).lstViewNetItems->rowOfKey("WinNT://LEGACY/OLD95");
  // A missing row gives a negative number, which must not reach item() in the next line; the names
  // listed are printed to show what came instead.
  ASSERT_GE(old95, 0) << texts().join(',').toStdString();
  EXPECT_EQ(test::inside(window()).lstViewNetItems->item(old95).smallIcon, ObjectKind::compview95);
  EXPECT_EQ(panel(2), QStringLiteral("%1 computer(s)").arg(test::inside(window()).lstViewNetItems->count()));

  // Toggling to a Windows 95/98/ME computer is refused.
  ui::Script script;
  // The view opens with nothing selected, so the row is selected by hand before the toggle reads
  // it.
  window().selectItem(old95);
  window().cmdToggleDomain_Click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, "You cannot manage user or group accounts on a non-NT machine.  Please select a NT machine to continue.");
  EXPECT_FALSE(console().domain.SingleComputerMode);

  // A click on it leaves three computer operations; on an NT computer all sixteen.
  context().settings.HideInactiveButtons = true;
  window().lstViewNet_Click();
  EXPECT_FALSE(test::inside(window()).toolbarButton("services")->isVisible());
  EXPECT_TRUE(test::inside(window()).toolbarButton("speed")->isEnabled());
  // selectItem adds to the selection while several rows may be selected, so OLD95 has to be
  // dropped before WS1 is clicked.
  window().clearSelection();
  window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey("WinNT://LEGACY/WS1"));
  window().lstViewNet_Click();
  EXPECT_TRUE(test::inside(window()).toolbarButton("services")->isVisible());
  EXPECT_EQ(test::inside(window()).menuItem("mnuFileConnect")->text(), "Browse To \\\\WS1");
}

TEST_F(Choosers, ToolbarAndSubmenusFollowTheListedCategory) {
  context().settings.HideInactiveButtons = true;
  chooseDomain("LEGACY");
  chooseCategory("User Accounts");
  frmMain& w = window();
  for (const char* key : {"adduser", "deleteuser", "edituser", "edituserts", "copyuser", "domain", "audit", "fullpdcsync"})
    EXPECT_TRUE(test::inside(w).toolbarButton(key)->isVisible() && test::inside(w).toolbarButton(key)->isEnabled()) << key;
  // These buttons belong to other views and have to be gone, not just disabled, because inactive
  // buttons are hidden here.
  for (const char* key : {"connect", "addlocalgroup", "activedirectory", "Sep10", "fullbdcsync"})
    EXPECT_FALSE(test::inside(w).toolbarButton(key)->isVisible()) << key;
  EXPECT_TRUE(test::inside(w).menuItem("mnuFileUserOps")->isEnabled());
  EXPECT_FALSE(test::inside(w).menuItem("mnuFileGroupOps")->isEnabled());

  chooseCategory("BDCs");
  EXPECT_EQ(test::inside(w).ViewType, 4);
  EXPECT_TRUE(test::inside(w).toolbarButton("fullbdcsync")->isVisible());
  EXPECT_TRUE(test::inside(w).toolbarButton("reboot")->isEnabled());
  EXPECT_TRUE(test::inside(w).menuItem("mnuFileComputerOps")->isEnabled());

  // HOME is a workgroup in the world above. Choosing it changes the label and takes away the
  // domain button, which was visible for LEGACY.
  chooseDomain("HOME");
  EXPECT_EQ(test::inside(w).lblDomain->text(), "Workgroup:");
  EXPECT_FALSE(test::inside(w).toolbarButton("domain")->isVisible());
}

TEST_F(Choosers, DimModeShowsEveryButtonAndEnablesOnlyTheViewsOwn) {
  context().settings.HideInactiveButtons = true;
  chooseDomain("LEGACY");
  chooseCategory("User Accounts");   // hides the other views' buttons
  ASSERT_FALSE(test::inside(window()).toolbarButton("editgroup")->isVisible());
  // The preferences' OK with "Dim when N/A".
  context().settings.HideInactiveButtons = false;
  // Changing the option alone does not bring back what the user view has hidden. The buttons are
  // first shown again, then AdjustToolbar sets their state under the new option.
  window().showAllToolbarButtons();
  window().AdjustToolbar();
  chooseCategory("Group Accounts");
  for (QAction* button : test::inside(window()).tbrMain->actions())
    EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
  for (const char* key : {"editgroup", "deletegroup", "addlocalgroup", "addglobalgroup"})
    EXPECT_TRUE(test::inside(window()).toolbarButton(key)->isEnabled()) << key;
  // Visible by the loop above yet disabled: together the two checks make up the dimmed state.
  for (const char* key : {"adduser", "connect", "addanygroup"})
    EXPECT_FALSE(test::inside(window()).toolbarButton(key)->isEnabled()) << key;
}

TEST_F(Choosers, DoubleClickWithTwoUsersSelectedIsRefused) {
  chooseDomain("LEGACY");
  chooseCategory("User Accounts");
  ASSERT_GE(test::inside(window()).lstViewNetItems->count(), 2);
  // Row 0 is already selected when the user list opens, so adding row 1 makes two, as the next
  // line confirms.
  window().selectItem(1);
  ASSERT_EQ(window().selectedCount(), 2);
  ui::Script script;
  window().lstViewNet_DblClick();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, "You can only edit one user at a time.");
  EXPECT_EQ(script.shown()[0].title, "Corvana");
}

TEST_F(Choosers, CtrlFunctionKeysRunAddOnsOnlyInComputerViews) {
  chooseDomain("LEGACY");
  ui::Script script;
  chooseCategory("User Accounts");
  window().Form_KeyUp(Qt::Key_F2, Qt::ControlModifier);
  EXPECT_TRUE(script.shown().empty());
  chooseCategory("All NT/2000/XP/2003/Vista/2008 (Browser)");
  // The same key in a computer view, but with Shift added and then with Alt in place of Ctrl:
  // neither may bring up a message, while plain Ctrl with F12 below does.
  window().Form_KeyUp(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
  window().Form_KeyUp(Qt::Key_F2, Qt::AltModifier);
  EXPECT_TRUE(script.shown().empty());
  window().Form_KeyUp(Qt::Key_F12, Qt::ControlModifier);  // no add-on 12: the launch warning
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith("An error occurred when attempting to launch the following application:"));
}

#include "choosers_test.moc"
