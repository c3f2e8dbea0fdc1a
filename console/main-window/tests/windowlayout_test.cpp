// The main window as a user meets it: the list's columns by the column
// widths rule whatever the view before, the last column taking the rest of
// the width, a names-only list sorted by its header, and what the user set
// (columns, the window's place and size, the splitter) kept for the next
// start.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/main-window/windowlayout.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {

const char kEntries[] = R"(
      { "dn": "OU=Staff,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
      { "dn": "CN=Zed Young,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "zed" },
      { "dn": "CN=Amy Adams,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
        "sAMAccountName": "amy" },
      { "dn": "CN=Sec Local,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "group"], "sAMAccountName": "Sec Local",
        "groupType": -2147483644 }
)";

// The window's designed first size: 11220 x 7515 twips.
const QSize kFirstSize(748, 501);

class WindowLayout : public test::MainWindowTest {
protected:
  void SetUp() override { openCorpDirectory(test::corpDirectoryWorld(kEntries)); }
  // The window shown at the given size, its layout done.
  void showAt(const QSize& size) {
    window().resize(size);
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  }
  QHeaderView* header() { return test::inside(window()).lstViewNet->header(); }
  std::vector<int> sections() {
    std::vector<int> out;
    for (int i = 0; i < header()->count(); ++i) out.push_back(header()->sectionSize(i));
    return out;
  }
  std::vector<int> ruleWidths() {
    std::vector<int> out;
    for (const ColumnHeader& c : test::inside(window()).lstViewNetItems->columns()) out.push_back(c.widthTwips / 15);
    return out;
  }
};

class FirstStart : public test::MainWindowTest {};

}  // namespace

TEST_F(WindowLayout, ColumnsTakeTheWidthsRuleAfterANamesOnlyList) {
  showAt(kFirstSize);
  ASSERT_GT(window().widthTwips(), 9570);
  window().ListServerUsers(QStringLiteral("DC1"));   // names only
  window().ListUserAccounts(QStringLiteral("CORP"));
  const std::vector<int> rule = ruleWidths();
  ASSERT_EQ(rule.size(), 3u);
  const std::vector<int> shown = sections();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], rule[0]);
  EXPECT_EQ(shown[1], rule[1]);
  // The last column takes the rest of the list's width.
  EXPECT_GE(shown[2], rule[2]);
  EXPECT_EQ(header()->length(), test::inside(window()).lstViewNet->viewport()->width());

  window().ListDomainGroups(QStringLiteral("CORP"));
  EXPECT_EQ(sections()[2], ruleWidths()[2]);
  EXPECT_EQ(sections()[1], ruleWidths()[1]);
}

TEST_F(WindowLayout, ANamesOnlyListFillsTheWidthAndSortsByItsHeader) {
  showAt(kFirstSize);
  window().ListServerUsers(QStringLiteral("DC1"));
  ASSERT_GE(test::inside(window()).lstViewNetItems->count(), 2);
  ASSERT_FALSE(header()->isHidden());
  EXPECT_EQ(header()->model()->headerData(0, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(header()->sectionSize(0), test::inside(window()).lstViewNet->viewport()->width());
  EXPECT_FALSE(header()->isSortIndicatorShown());   // listed in the enumeration's order

  QStringList orders[2];
  for (QStringList& order : orders) {
    QTest::mouseClick(header()->viewport(), Qt::LeftButton, {}, QPoint(header()->sectionSize(0) / 2, header()->height() / 2));
    order = texts();
    EXPECT_TRUE(header()->isSortIndicatorShown());
    EXPECT_EQ(header()->sortIndicatorOrder(), test::inside(window()).lstViewNetItems->sortOrder());
  }
  QStringList ascending = orders[0];
  std::sort(ascending.begin(), ascending.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QStringList descending(ascending.rbegin(), ascending.rend());
  EXPECT_TRUE((orders[0] == ascending && orders[1] == descending) || (orders[0] == descending && orders[1] == ascending));
}


TEST_F(WindowLayout, ColumnsTheUserSetAreKeptForTheNextStart) {
  showAt(kFirstSize);
  window().ListUserAccounts(QStringLiteral("CORP"));
  header()->resizeSection(0, 250);
  header()->moveSection(2, 0);   // "Location" first
  window().ListDomainGroups(QStringLiteral("CORP"));
  EXPECT_EQ(sections()[0], ruleWidths()[0]);   // another set of columns keeps the rule
  window().close();

  restart();
  useCorpDirectory();
  showAt(kFirstSize);
  window().ListUserAccounts(QStringLiteral("CORP"));
  EXPECT_EQ(header()->sectionSize(0), 250);
  EXPECT_EQ(header()->sectionSize(1), ruleWidths()[1]);
  EXPECT_EQ(header()->visualIndex(2), 0);
  EXPECT_EQ(header()->logicalIndex(1), 0);
}

// What the user set is written a moment after the change, also when the
// console then ends without closing its window.
TEST_F(WindowLayout, ColumnsAreKeptWhenTheConsoleDoesNotClose) {
  showAt(kFirstSize);
  window().ListUserAccounts(QStringLiteral("CORP"));
  header()->resizeSection(0, 260);
  QTest::qWait(1500);

  restart();   // the window is destroyed without closing
  useCorpDirectory();
  showAt(kFirstSize);
  window().ListUserAccounts(QStringLiteral("CORP"));
  EXPECT_EQ(header()->sectionSize(0), 260);
}

TEST_F(WindowLayout, PlaceSizeAndSplitterAreKeptForTheNextStart) {
  showAt(QSize(700, 450));
  window().move(20, 30);
  test::inside(window()).ViewType = 256;
  window().Form_Resize();
  QApplication::processEvents();   // the splitter lays out its handle
  QSplitter* splitter = window().findChild<QSplitter*>(QStringLiteral("splLists"));
  ASSERT_NE(splitter, nullptr);
  QList<int> sizes = splitter->sizes();
  ASSERT_EQ(sizes.size(), 2);
  EXPECT_NEAR(double(sizes[0]) / (sizes[0] + sizes[1]), 1.0 / 3, 0.02);   // a third, at first
  // The user drags the splitter to the middle.
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint grip = handle->rect().center();
  const QPoint middle = grip + QPoint(splitter->width() / 2 - sizes[0], 0);
  const auto mouse = [handle](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, handle->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(handle, &event);
  };
  mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, middle, Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
  sizes = splitter->sizes();
  const double share = double(sizes[0]) / (sizes[0] + sizes[1]);
  ASSERT_NEAR(share, 0.5, 0.05);
  const QRect place = window().geometry();
  window().close();

  restart();
  frmMain& again = window();
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  EXPECT_EQ(again.geometry(), place);
  useCorpDirectory();
  test::inside(again).ViewType = 256;
  again.Form_Resize();
  splitter = again.findChild<QSplitter*>(QStringLiteral("splLists"));
  sizes = splitter->sizes();
  EXPECT_NEAR(double(sizes[0]) / (sizes[0] + sizes[1]), share, 0.02);
}

// The first start: at least the designed size, and on a large screen two
// thirds of it, centred.
TEST_F(FirstStart, ShowsTheListsCentred) {
  open(test::kOneNt4DomainWorld);
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize size = window().size();
  EXPECT_GE(size.width(), qMin(kFirstSize.width(), available.width()));
  EXPECT_GE(size.height(), qMin(kFirstSize.height(), available.height()));
  EXPECT_GE(size.width(), available.width() * 2 / 3);
  EXPECT_GE(size.height(), available.height() * 2 / 3);
  EXPECT_TRUE(available.contains(window().geometry()));
  EXPECT_LE((window().geometry().center() - available.center()).manhattanLength(), 2);
}

TEST(WindowLayoutText, ColumnsReadBackOnlyWhenWhole) {
  const windowlayout::Columns columns{{156, 196, 318}, {2, 0, 1}};
  EXPECT_EQ(windowlayout::columnsText(columns), "156,196,318;2,0,1");
  EXPECT_EQ(windowlayout::parseColumns("156,196,318;2,0,1", 3), columns);
  const std::pair<const char*, int> refused[] = {
      {"156,196;0,1", 3},          // another set's count
      {"156,196,318;0,0,1", 3},    // a column twice in the order
      {"156,-5,318;0,1,2", 3},     // a negative width
      {"156,x,318;0,1,2", 3},      // not a number
      {"156,196,318", 3},          // no order
  };
  for (const auto& [text, count] : refused) EXPECT_FALSE(windowlayout::parseColumns(text, count).has_value()) << text;
}
