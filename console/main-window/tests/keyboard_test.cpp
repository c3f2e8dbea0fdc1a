// The main window from the keyboard: Ctrl+F1 to Ctrl+F12 run the add-on
// utilities in the computer views wherever the focus is, the menu key and
// Shift+F10 open the list's popup menu, and a row made current by a key
// tells about itself as a click does.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/main-window/outree.h"
#include "platform/shell/shell.h"
#include "platform/ui/script.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

namespace ui = platform::ui;

namespace {

const char kWorld[] = R"({
  "local": { "computer": "ADMIN01", "domain": "LEGACY" },
  "domains": [ { "netbios": "LEGACY", "kind": "nt4", "controllers": ["NTPDC"],
    "accounts": [ { "name": "alice", "fullName": "Alice Archer" }, { "name": "bob", "fullName": "Bob Baker" } ] } ],
  "computers": [
    { "name": "NTPDC", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "pdc", "serverNT"] },
    { "name": "WS1", "os": "5.1", "domain": "LEGACY", "roles": ["nt", "workstation"] }
  ]
})";

class Keyboard : public test::MainWindowTest {
protected:
  void SetUp() override {
    open(kWorld);
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    chooseDomain("LEGACY");
  }
  QTreeView* list() { return test::inside(window()).lstViewNet; }
  // Makes row the current and only selected row, as a click does.
  void current(int row) {
    window().clearSelection();
    window().selectItem(row);
    list()->setFocus();
  }
};

}  // namespace

TEST_F(Keyboard, CtrlFunctionKeysRunTheAddOnsWhereverTheFocusIs) {
  chooseCategory("All NT/2000/XP/2003/Vista/2008 (Browser)");
  auto& table = context().menus.AddOnUtilityTable;
  table[1].CommandLine = QStringLiteral("no-such-utility-one %1");
  table[2].CommandLine = QStringLiteral("no-such-utility-two %1");
  QStringList help;
  platform::shell::setOpener([&](const QUrl& url) {
    help << QFileInfo(url.toLocalFile()).fileName();
    return true;
  });
  struct Case { QWidget* focus; Qt::Key key; const char* utility; } cases[] = {
      {list(), Qt::Key_F2, "no-such-utility-two"},
      {list(), Qt::Key_F1, "no-such-utility-one"},
      {test::inside(window()).lstCompCategories, Qt::Key_F2, "no-such-utility-two"},
  };
  for (const Case& c : cases) {
    ui::Script script;   // the utility cannot start: the launch warning names it
    c.focus->setFocus();
    QTest::keyClick(c.focus, c.key, Qt::ControlModifier);
    ASSERT_EQ(script.shown().size(), 1u) << c.utility;
    EXPECT_TRUE(script.shown()[0].text.contains(QLatin1String(c.utility))) << c.utility;
  }
  platform::shell::setOpener({});
  EXPECT_TRUE(help.isEmpty());   // Ctrl+F1 is not the help key
}

TEST_F(Keyboard, MenuKeysOpenTheListsPopup) {
  chooseCategory("User Accounts");
  QStringList shown;
  window().setPopupShower([&](QMenu& menu) { shown << menu.objectName(); });
  current(0);
  QTest::keyClick(list(), Qt::Key_Menu);
  QTest::keyClick(list(), Qt::Key_F10, Qt::ShiftModifier);
  QTest::keyClick(list(), Qt::Key_F10);   // F10 alone is not a menu key
  EXPECT_EQ(shown, (QStringList{"mnuUserPopup", "mnuUserPopup"}));
}

TEST_F(Keyboard, MenuKeysOpenTheTreesPopupOnTheCurrentNode) {
  QStringList shown;
  window().setPopupShower([&](QMenu& menu) { shown << menu.objectName(); });
  test::inside(window()).ViewType = 256;
  window().Form_Resize();
  QTreeWidget* tree = test::inside(window()).tvMain;
  QTreeWidgetItem* root = test::inside(window()).tvMainNodes->addRoot({"LDAP://NTPDC/DC=legacy", "legacy", "domain"});
  tree->setCurrentItem(root);
  tree->setFocus();
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}, std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
    test::inside(window()).OrgUnitPopupOnTreeview = false;
    QTest::keyClick(tree, key, modifiers);
    EXPECT_TRUE(test::inside(window()).OrgUnitPopupOnTreeview);
  }
  EXPECT_EQ(shown, (QStringList{"mnuOrgUnitPopup", "mnuOrgUnitPopup"}));
}

TEST_F(Keyboard, ARowMadeCurrentByAKeyTellsAboutItselfAsAClickDoes) {
  chooseCategory("User Accounts");
  const int alice = int(texts().indexOf("alice"));
  ASSERT_EQ(texts().value(alice + 1), "bob");
  current(alice);
  QTest::keyClick(list(), Qt::Key_Down);
  EXPECT_EQ(window().GetSelectedItemText(), "bob");
  EXPECT_EQ(panel(1), "Bob Baker");
  QTest::keyClick(list(), Qt::Key_Up);
  EXPECT_EQ(panel(1), "Alice Archer");

  // In a computer view the browse command follows the row.
  chooseCategory("All NT/2000/XP/2003/Vista/2008 (Browser)");
  current(0);
  const QString first = window().GetSelectedItemText();
  QTest::keyClick(list(), Qt::Key_End);
  const QString last = window().GetSelectedItemText();
  ASSERT_NE(first, last);
  EXPECT_EQ(test::inside(window()).menuItem("mnuFileConnect")->text(), "Browse To \\\\" + last);
}
