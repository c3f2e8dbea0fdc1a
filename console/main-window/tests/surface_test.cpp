// The main window's surface: its named controls with accessible names, the
// menus, the image lists by key and position, the toolbar bound to its
// state, the object list's model, the category table.
#include "console/main-window/tests/mainwindowtest.h"
#include "console/core/contextids.h"
#include "console/core/helpwindow.h"

#include "console/main-window/categorytable.h"
#include "console/main-window/hostname.h"
#include "console/main-window/imagelists.h"
#include "console/toolbar-state/toolbarbuttons.h"

#include "platform/shell/shell.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace {

class Surface : public test::MainWindowTest {
protected:
  void SetUp() override { open(test::kOneNt4DomainWorld); }
};

}  // namespace

TEST_F(Surface, EveryControlByItsNameWithAnAccessibleName) {
  frmMain& w = window();
  EXPECT_EQ(w.windowTitle(), "Corvana");
  // ASSERT stops the test at a missing control, because the next line dereferences it. The second
  // list of names checks for existence alone and can go on after a miss.
  for (const char* name : {"lstDomains", "lstCompCategories", "lstViewNet", "tvMain", "cmdToggleDomain", "aniBusy"}) {
    auto* control = w.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
  }
  for (const char* name : {"tbrMain", "stbActions", "lblDomain", "lblCompCategories", "stbActionsPanel1", "stbActionsPanel2",
                           "stbActionsPanel3"})
    EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_NE(w.findChild<QObject*>("ICMP"), nullptr);
  EXPECT_NE(w.findChild<QObject*>("tmrUpgradeCheck"), nullptr);
  EXPECT_EQ(test::inside(w).lblDomain->text(), "Domain:");
  EXPECT_EQ(test::inside(w).lblCompCategories->text(), "&Categories:");
  EXPECT_EQ(test::inside(w).cmdToggleDomain->toolTip(), "Toggle Domain/Computer Management");
  // isHidden() tells an explicit hide from a widget that is off screen merely because its parent
  // is not shown; isVisible() would be false in both cases.
  EXPECT_TRUE(test::inside(w).tvMain->isHidden());
}

TEST_F(Surface, LoadBindsTheHelpPagesAndF1OpensTheWindowsTopic) {
  frmMain& w = window();
  QStringList opened;
  // The opener records the file name of a URL handed to the shell and reports success. It holds a
  // reference to the local list, so it must be replaced before this test returns.
  platform::shell::setOpener([&](const QUrl& url) {
    opened << QFileInfo(url.toLocalFile()).fileName();
    return true;
  });
  w.show();
  test::inside(w).lstViewNet->setFocus();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // sendEvent returns after the key was handled, so the opener can be taken away on the next line.
  QApplication::sendEvent(test::inside(w).lstViewNet, &f1);
  platform::shell::setOpener({});
  // The pages beside the program are compiled: the console's help window shows the topic.
  EXPECT_TRUE(opened.isEmpty());
  HelpWindow* help = ContextIDs::openHelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->currentPage(), QStringLiteral("topic-10.html"));
  ContextIDs::CloseHelp();
}

TEST_F(Surface, MenusCarryTheirCaptions) {
  frmMain& w = window();
  const std::pair<const char*, const char*> captions[] = {
      {"mnuFile", "&File"},
      {"mnuFileComputerOps", "&Computer Operations"},
      {"mnuFileUserOps", "&User Operations"},
      {"mnuFileGroupOps", "&Group Operations"},
      {"mnuFileComputerAccOps", "Computer &Account Operations"},
      {"mnuFileContactOps", "Co&ntact Operations"},
      {"mnuFileShareOps", "Published &File Share Operations"},
      {"mnuFilePrinterOps", "Published &Printer Operations"},
      {"mnuFileOrgUnitOps", "Or&ganizational Unit / Group Policy Operations"},
      {"mnuExit", "&Exit Corvana"},
      {"mnuView", "&View"},
      {"mnuSearch", "&Find..."},
      {"mnuFindNext", "Find &Next"},
      {"mnuRefresh", "&Refresh"},
      {"mnuOptions", "&Options"},
      {"mnuTools", "&Tools"},
      {"mnuReporting", "&Reporting/Analysis"},
      {"mnuWizards", "&Wizards"},
      {"mnuHelp", "&Help"},
  };
  for (const auto& [name, caption] : captions) {
    QAction* item = test::inside(w).menuItem(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    // The ampersands are part of the comparison, so a moved mnemonic fails just as a changed word
    // does.
    EXPECT_EQ(item->text(), caption) << name;
  }
  EXPECT_EQ(test::inside(w).menuItem("mnuFindNext")->shortcut(), QKeySequence(Qt::Key_F3));
  EXPECT_EQ(test::inside(w).menuItem("mnuRefresh")->shortcut(), QKeySequence(Qt::Key_F5));
  for (int i = 1; i <= 10; ++i) {
    EXPECT_NE(test::inside(w).menuItem(QStringLiteral("mnuAddOn(%1)").arg(i)), nullptr);
    EXPECT_NE(test::inside(w).menuItem(QStringLiteral("mnuFileAddOn(%1)").arg(i)), nullptr);
  }
}

TEST_F(Surface, ToolbarButtonsAreTheStatesActionsInOrder) {
  frmMain& w = window();
  const QList<QAction*> actions = test::inside(w).tbrMain->actions();
  ASSERT_EQ(actions.size(), 66);
  int i = 0;
  // One index walks the toolbar beside the definition table, so a button in the wrong place fails
  // even if its key exists elsewhere. The 66 actions include separators, which have keys of their
  // own but no tooltip to compare.
  for (const toolbar::ButtonDef& def : toolbar::buttons()) {
    QAction* a = actions[i++];
    EXPECT_EQ(a->objectName(), def.key);
    EXPECT_EQ(a->isSeparator(), toolbar::isSeparatorKey(def.key)) << def.key;
    if (!a->isSeparator()) { EXPECT_EQ(a->toolTip(), def.tooltip); }
    EXPECT_TRUE(a->isVisible() && a->isEnabled()) << def.key;  // all on until the first listing
  }
  // No refresh is called between the state change and the check: the state object must reach the
  // QAction by itself. The same holds for the File submenu state further down.
  test::inside(w).toolbarState.setVisible("reboot", false);
  test::inside(w).toolbarState.setEnabled("adduser", false);
  EXPECT_FALSE(test::inside(w).toolbarButton("reboot")->isVisible());
  EXPECT_FALSE(test::inside(w).toolbarButton("adduser")->isEnabled());
  test::inside(w).fileSubmenuState.setEnabled("mnuFileUserOps", false);
  EXPECT_FALSE(test::inside(w).menuItem("mnuFileUserOps")->isEnabled());
}

// Positions count from one: the 17 images of ilComboList end with "xerror" at 17. Zero is
// therefore free to mean an unknown key, as "nosuchkey" shows, and 38 is one past the 37 small
// images.
TEST(ImageLists, KeysAndPositionsNameTheSameImage) {
  test::ensureApplication();
  EXPECT_EQ(ilComboList().count(), 17);
  EXPECT_EQ(ilComboList().position("domain"), 3);
  EXPECT_EQ(ilComboList().position("xerror"), 17);
  EXPECT_EQ(imglstSmall2().count(), 37);
  EXPECT_EQ(imglstSmall().count(), 37);
  const std::pair<const char*, int> kinds[] = {{"computer", 1}, {"user", 2},       {"global", 3},    {"local", 4},
                                              {"compaccount", 12}, {"compview95", 16}, {"universal", 20}, {"contact", 21},
                                              {"fileshare", 23}, {"printer", 24},    {"container", 25}, {"orgunit", 26},
                                              {"nt", 32},       {"ad", 33},          {"compviewou", 36}, {"localusersgroups", 37}};
  for (const auto& [key, position] : kinds) {
    EXPECT_EQ(imglstSmall2().position(key), position) << key;
    EXPECT_EQ(imglstSmall().position(key), position) << key;
    // Copies of one QIcon share a cacheKey, so equal keys prove that both lookups return the same
    // stored icon, not just a similar picture.
    EXPECT_EQ(imglstSmall2().icon(key).cacheKey(), imglstSmall2().icon(position).cacheKey()) << key;
  }
  // Position 7 has no key in imglstSmall2 and is "stop" in imglstSmall, yet both give the same
  // icon. A position without a key still counts as an image, so later positions do not move up.
  EXPECT_EQ(imglstSmall2().key(7), "");
  EXPECT_EQ(imglstSmall().key(7), "stop");
  for (int p = 8; p <= 11; ++p) EXPECT_EQ(imglstSmall().key(p), "") << p;
  EXPECT_EQ(imglstSmall().icon(7).cacheKey(), imglstSmall2().icon(7).cacheKey());  // same pictures
  EXPECT_TRUE(imglstSmall2().icon(38).isNull());
  EXPECT_EQ(imglstSmall2().position("nosuchkey"), 0);
}

// Every image of every list is a picture of the icon theme, and kinds a user
// tells apart by their picture do not share one.
TEST(ImageLists, EveryImageIsAThemedPicture) {
  test::ensureApplication();
  for (const ImageList* list : allImageLists())
    for (int p = 1; p <= list->count(); ++p) {
      const QIcon icon = list->icon(p);
      ASSERT_FALSE(icon.isNull()) << list->name().toStdString() << " " << p;
      EXPECT_FALSE(icon.name().isEmpty()) << list->name().toStdString() << " " << p;
      // An icon that is not null can still paint nothing, so it is rendered and searched for a
      // pixel with alpha above zero. ARGB32 keeps an alpha value for qAlpha to read; both loops
      // end at the first hit.
      const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
      bool drawn = false;
      for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(image.pixel(x, y)) > 0;
      EXPECT_TRUE(drawn) << list->name().toStdString() << " " << p;
    }
  const QStringList apart[] = {
      {"user", "global", "local", "universal", "contact"},
      {"computer", "compaccount", "compview95"},
      {"container", "orgunit", "fileshare", "printer"},
      {"play", "pause", "stop"},
      {"harddrive", "error", "netcard", "program", "dll", "registry"},
  };
  for (const QStringList& keys : apart) {
    // The set drops duplicates: if "play" and "pause" had the same theme name, the three keys of
    // their group would leave two names and the sizes would differ.
    QSet<QString> names;
    for (const QString& key : keys) names.insert(imglstSmall().icon(key).name());
    EXPECT_EQ(names.size(), keys.size()) << keys.join(u',').toStdString();
  }
  for (const toolbar::ButtonDef& def : toolbar::buttons()) {
    if (!toolbar::isSeparatorKey(QString::fromLatin1(def.key))) {
      EXPECT_FALSE(imglstToolbar().icon(def.image).isNull()) << def.key;
    }
  }
}

TEST(CategoryTable, EachEntryToItsListingBitsAndView) {
  // Server bits combine: 0x8018 for the servers entry is 0x8000, 16 and 8, the bits of Member
  // Servers, BDCs and PDC/AD Server. The view is a single bit too, but several entries share 4 or
  // 8.
  struct Case { const char* text; Listing listing; qint32 bits; bool mark; int view; } cases[] = {
      {"All Computers", Listing::ServersByType, 3, true, 8},
      {"Custom Computer List", Listing::CustomComputers, 0, false, 8},
      {"All NT/2000/XP/2003/Vista/2008 (Browser)", Listing::ServersByType, 0x1000, true, 4},
      {"All NT/2000/XP/2003/Vista/2008 (Accounts)", Listing::ComputerAccountsByPath, 0, true, 4},
      {"All 95/98/ME", Listing::ServersByType, 0x2000, false, 8},
      {"NT/2000/2003/2008 Servers", Listing::ServersByType, 0x8018, true, 4},
      {"PDC/AD Server", Listing::ServersByType, 8, true, 4},
      {"BDCs", Listing::ServersByType, 16, true, 4},
      {"Dial-In (RAS) Servers", Listing::ServersByType, 0x400, true, 4},
      {"SQL Servers", Listing::ServersByType, 4, true, 4},
      {"Print Servers", Listing::ServersByType, 0x200, true, 8},
      {"Member Servers", Listing::ServersByType, 0x8000, true, 4},
      {"Terminal Servers", Listing::ServersByType, 1 << 25, true, 4},
      {"Master Browser", Listing::ServersByType, 0x40000, true, 4},
      {"User Accounts", Listing::UserAccounts, 0, false, 1},
      {"Group Accounts", Listing::GroupAccounts, 0, false, 2},
      {"Computer Accounts", Listing::MachineAccounts, 0, false, 16},
      {"Contacts", Listing::Contacts, 0, false, 32},
      {"File Shares", Listing::PublishedShares, 0, false, 64},
      {"Printers", Listing::PublishedPrinters, 0, false, 128},
      {"Organizational Units", Listing::OrganizationalUnits, 0, false, 256},
  };
  ASSERT_EQ(categoryTable().size(), std::size(cases));
  for (const Case& c : cases) {
    const CategoryRow* row = categoryFor(QString::fromLatin1(c.text));
    ASSERT_NE(row, nullptr) << c.text;
    EXPECT_EQ(row->listing, c.listing) << c.text;
    // Bits are compared for ServersByType rows alone; the 0 in the other cases is a filler, not an
    // expectation.
    if (c.listing == Listing::ServersByType) { EXPECT_EQ(row->serverBits, c.bits) << c.text; }
    EXPECT_EQ(row->markComputerKinds, c.mark) << c.text;
    EXPECT_EQ(row->viewType, c.view) << c.text;
  }
  // Text without an entry gives null. "user accounts" differs from the entry "User Accounts" in
  // case alone, so the lookup must respect case.
  for (const char* heading : {"Users and Groups", "Active (Browse List) Computers", "user accounts", ""})
    EXPECT_EQ(categoryFor(QString::fromLatin1(heading)), nullptr) << heading;
}

TEST(ObjectList, KeysAreUniqueAndColumnClicksSortBothWays) {
  ObjectListModel model;
  model.addColumn({"Security Name", "Security Name", 2000, 32});
  model.addColumn({"Active Directory Name", "Active Directory Name", 2000, 33});
  model.addColumn({"Location", "Location", 2000, 26});
  EXPECT_TRUE(model.add({"bob", "LDAP://DC/CN=bob", 2, {"b", "East"}}));
  EXPECT_TRUE(model.add({"Alice", "LDAP://DC/CN=alice", 2, {"a", "west"}}));
  EXPECT_TRUE(model.add({"carol", "LDAP://DC/CN=carol", 2, {"c", "North"}}));
  // Uniqueness goes by the key, not the text: bob's key comes back under another text, so add
  // returns false and the count stays three.
  EXPECT_FALSE(model.add({"again", "LDAP://DC/CN=bob", 2, {}}));
  EXPECT_EQ(model.count(), 3);
  const auto order = [&] {
    QStringList t;
    for (int i = 0; i < model.count(); ++i) t << model.item(i).text;
    return t.join(',');
  };
  model.setSorted(true);
  EXPECT_EQ(order(), "Alice,bob,carol");  // the item text, without regard to case
  // Sort key 0 is the item text and key n is sub-item n - 1, so 2 picks "East", "west" and
  // "North".
  model.setSortKey(2);
  EXPECT_EQ(order(), "bob,carol,Alice");  // by Location: East, North, west
  model.setSortOrder(Qt::DescendingOrder);
  EXPECT_EQ(order(), "Alice,carol,bob");
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Location");
  EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), "west");
}

TEST(ObjectList, FindsEachRowByKeyThroughRemovalsSortsAndChangedKeys) {
  ObjectListModel model;
  constexpr int kItems = 300;
  // 7 and 300 share no factor, so the texts are 300 different numbers in scattered order: n000,
  // n007, and at i = 43, 301 % 300 gives n001. Three-digit padding makes text order match number
  // order, while the keys k0 to k299 follow the order of adding.
  for (int i = 0; i < kItems; ++i)
    ASSERT_TRUE(model.add({QStringLiteral("n%1").arg((i * 7) % kItems, 3, 10, QLatin1Char('0')), QStringLiteral("k%1").arg(i), 2, {}}));
  // rowOfKey must agree with the row an item really has. An ASSERT inside the lambda leaves just
  // the lambda, so the test goes on with its next step.
  const auto expectIndexed = [&](const char* when) {
    for (int row = 0; row < model.count(); ++row) ASSERT_EQ(model.rowOfKey(model.item(row).key), row) << when;
  };
  expectIndexed("filled");
  // The divisor shrinks with the list, so the row stays in range and removals hit scattered
  // places: at i = 24 there are 276 rows left, and 312 % 276 removes row 36.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(model.removeRow((i * 13) % model.count()));
  expectIndexed("after removals");
  model.setSorted(true);
  expectIndexed("sorted");
  EXPECT_EQ(model.count(), kItems - 100);
  int found = 0;   // the removed items' keys are no longer found
  for (int i = 0; i < kItems; ++i) found += model.rowOfKey(QStringLiteral("k%1").arg(i)) >= 0 ? 1 : 0;
  EXPECT_EQ(found, model.count());
  // A key changed in place is found under its new name once the change is told.
  const QString old = model.item(5).key;
  model.item(5).key = QStringLiteral("renamed");
  model.itemChanged(5);
  EXPECT_EQ(model.rowOfKey(QStringLiteral("renamed")), 5);
  EXPECT_EQ(model.rowOfKey(old), -1);
  EXPECT_FALSE(model.add({"again", "renamed", 2, {}}));
  model.clear();
  EXPECT_EQ(model.rowOfKey(QStringLiteral("renamed")), -1);
  // clear() has to forget the keys as well as the rows, or this add would be refused as the same
  // one was before it.
  EXPECT_TRUE(model.add({"again", "renamed", 2, {}}));
}

// The expected order compares characters by code after folding to lower case, not by language
// rules. '_' (0x5F) comes before 'c' (0x63) but after 'C' (0x43), so folding to upper case would
// put "ab_c" after "abc". "ärger" follows "Zed" because U+00E4 lies beyond 'z'.
TEST(ObjectList, SortsWithoutRegardToCaseAlsoBeyondAscii) {
  const std::vector<std::pair<QStringList, QStringList>> cases = {
      {{"abc", "ABd", "ab_c", "AB"}, {"AB", "ab_c", "abc", "ABd"}},
      {{"Zed", "ärger", "eve", "Élan"}, {"eve", "Zed", "ärger", "Élan"}},
      {{"ÄB", "äa", "Äc"}, {"äa", "ÄB", "Äc"}},
  };
  for (const auto& [texts, sorted] : cases) {
    ObjectListModel model;
    for (const QString& t : texts) model.add({t, t, 2, {}});
    model.setSorted(true);
    QStringList order;
    for (int i = 0; i < model.count(); ++i) order << model.item(i).text;
    EXPECT_EQ(order, sorted) << texts.join(',').toStdString();
  }
}

TEST_F(Surface, ColumnClicksReverseTheOneOrderOfTheList) {
  frmMain& w = window();
  test::inside(w).lstViewNetItems->add({"b", "k1", 2, {"2"}});
  test::inside(w).lstViewNetItems->add({"a", "k2", 2, {"3"}});
  test::inside(w).lstViewNetItems->add({"c", "k3", 2, {"1"}});
  // The clicked column counts from one, the sort key from zero. The clicks run descending,
  // ascending, descending: the third, on column 2, sorts the sub-items as 3, 2, 1, which gives a,
  // b, c again although the direction is reversed.
  w.lstViewNet_ColumnClick(1);  // ascending was the order: now descending
  EXPECT_EQ(texts(), (QStringList{"c", "b", "a"}));
  w.lstViewNet_ColumnClick(1);
  EXPECT_EQ(texts(), (QStringList{"a", "b", "c"}));
  w.lstViewNet_ColumnClick(2);  // another column also reverses the direction
  EXPECT_EQ(texts(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(test::inside(w).lstViewNetItems->sortKey(), 1);
  EXPECT_EQ(test::inside(w).lstViewNetItems->sortOrder(), Qt::DescendingOrder);
}

// Letters, digits, '-', '_' and single dots between labels pass. Spaces, slashes, backslashes,
// ';', non-ASCII letters and empty text are refused, and so are ".." and "a..b" with their empty
// labels. The last check uses 64 characters because a DNS label holds at most 63.
TEST(HostName, OnlyHostNamesGoToTheShell) {
  for (const char* good : {"SRV1", "ws-01", "dc1.corp.example.test", "PC_7"}) EXPECT_TRUE(hostname::isHostName(good)) << good;
  for (const char* bad : {"", "a b", "..", "x/y", "\\\\SRV", "srv;rm", "a..b", "ünï", "C:\\Windows"})
    EXPECT_FALSE(hostname::isHostName(QString::fromUtf8(bad))) << bad;
  EXPECT_FALSE(hostname::isHostName(QString(64, QLatin1Char('a'))));
}
