// The logon-hours grid: the cells and their buttons, the 21-byte map, and a
// map that cannot be read.
#include "console/accounts/tests/accountstest.h"

#include "console/accounts/logonhoursgrid.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The test framework builds a new Grid for each test, so a test starts from the map that
// LoadLogonHours leaves, with all 168 hours permitted, and presses in one test can't reach the
// next.
class Grid : public ::testing::Test {
protected:
  // Runs before the first Grid is constructed: the member grid holds widgets, and Qt needs its
  // application object before a widget is made.
  static void SetUpTestSuite() { test::ensureApplication(); }
  Grid() { grid.LoadLogonHours(); }
  int permitted() const {
    int n = 0;
    for (int i = 0; i < LogonHoursGrid::kCells; ++i) n += grid.State(i) == QLatin1String("Y");
    return n;
  }
  LogonHoursGrid grid{nullptr};
};

TEST_F(Grid, CellsMapToTheirBitsSundayMidnightFirst) {
  EXPECT_EQ(grid.Bits(), QByteArray(21, char(0xFF)));
  ASSERT_TRUE(grid.findChild<QToolButton*>(QStringLiteral("imgHours(167)")));
  EXPECT_TRUE(grid.findChild<QPushButton*>(QStringLiteral("cmdHour(23)")));
  EXPECT_EQ(grid.findChild<QPushButton*>(QStringLiteral("cmdDay(6)"))->text(), QStringLiteral("Sat"));
  // A cell is day * 24 + hour with Sunday as day 0; its byte is cell / 8 and its bit 1 << (cell %
  // 8). Cell 9, Sunday 9:00, gives byte 1 and 0x02; cell 167, Saturday 23:00, gives byte 20 and
  // 0x80.
  struct Case {
    int cell, byte;
    quint8 bit;
  } cases[] = {{0, 0, 0x01}, {167, 20, 0x80}, {24, 3, 0x01}, {9, 1, 0x02}};
  for (const Case& c : cases) {
    // The first press denies the hour and the second permits it again, so the next case starts
    // from a full map and want needs just one cleared bit.
    grid.imgHours_MouseDown(c.cell);
    QByteArray want(21, char(0xFF));
    want[c.byte] = char(0xFF & ~c.bit);
    EXPECT_EQ(grid.Bits().toHex(), want.toHex()) << c.cell;
    EXPECT_EQ(grid.State(c.cell), QStringLiteral("N"));
    grid.imgHours_MouseDown(c.cell);
    EXPECT_EQ(grid.State(c.cell), QStringLiteral("Y"));
  }
  // The opposite direction, from map to cells: the lowest bit of byte 3 is cell 3 * 8 + 0 = 24,
  // Monday 0:00.
  QByteArray map(21, '\0');
  map[3] = char(0x01);
  grid.SetBits(map);
  EXPECT_EQ(permitted(), 1);
  EXPECT_EQ(grid.State(24), QStringLiteral("Y"));
}

TEST_F(Grid, AScreenReaderPressesACellAndReadsItsState) {
  auto* cell = grid.findChild<QToolButton*>(QStringLiteral("imgHours(25)"));
  ASSERT_TRUE(cell);
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(cell);
  ASSERT_TRUE(spoken && spoken->actionInterface());
  EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Mon 1:00"));
  EXPECT_TRUE(spoken->state().checkable);
  EXPECT_TRUE(spoken->state().checked);
  EXPECT_EQ(spoken->text(QAccessible::Description), QStringLiteral("Logon permitted"));
  ASSERT_TRUE(spoken->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(grid.State(25), QStringLiteral("N"));
  EXPECT_FALSE(spoken->state().checked);
  EXPECT_EQ(spoken->text(QAccessible::Description), QStringLiteral("Logon denied"));
  // Toggle has to act on the cell as press does, here bringing back the permission that the press
  // took away.
  spoken->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(grid.State(25), QStringLiteral("Y"));
  EXPECT_TRUE(spoken->state().checked);
}

TEST_F(Grid, AllDayAndHourButtonsFollowTheirMarks) {
  grid.cmdAllHours_Click();   // mark "Y": every hour forbidden
  EXPECT_EQ(permitted(), 0);
  grid.cmdAllHours_Click();
  EXPECT_EQ(permitted(), 168);

  grid.cmdDay_Click(0);   // Sunday has no mark yet: permitted again, nothing visible
  EXPECT_EQ(permitted(), 168);
  grid.cmdDay_Click(0);
  EXPECT_EQ(permitted(), 144);
  grid.cmdDay_Click(1);   // Monday forbidden at once
  EXPECT_EQ(permitted(), 120);
  EXPECT_EQ(grid.dayMark(1), QStringLiteral("N"));

  // An hour button looks only at Sunday's cell of its hour.
  grid.cmdHour_Click(5);   // Sunday 5:00 forbidden: the hour is permitted on every day
  // Cell d * 24 + 5 is 5:00 on day d, such as 29 for Monday.
  for (int d = 0; d < 7; ++d) EXPECT_EQ(grid.State(d * 24 + 5), QStringLiteral("Y")) << d;
  grid.cmdHour_Click(5);
  for (int d = 0; d < 7; ++d) EXPECT_EQ(grid.State(d * 24 + 5), QStringLiteral("N")) << d;
}

TEST_F(Grid, HoursThatCannotBeReadAreNeitherShownNorWritten) {
  accountstest::Console console("users-nt.json");
  EXPECT_FALSE(grid.ReadLogonHours(QStringLiteral("\\\\NTPDC"), QStringLiteral("nobody")));
  EXPECT_TRUE(grid.unreadable());
  EXPECT_FALSE(grid.findChild<QToolButton*>(QStringLiteral("imgHours(0)"))->isEnabled());
  // The grid is never shown in this test, so isVisible would be false for the label either way;
  // isHidden tells whether the label itself was hidden.
  EXPECT_FALSE(grid.findChild<QWidget*>(QStringLiteral("lblHoursUnread"))->isHidden());
  EXPECT_EQ(grid.Bits(), QByteArray(21, char(0xFF)));
  EXPECT_TRUE(grid.SaveLogonHours(QStringLiteral("\\\\NTPDC"), QStringLiteral("nobody")));   // nothing to write

  EXPECT_TRUE(grid.ReadLogonHours(QStringLiteral("\\\\NTPDC"), QStringLiteral("jdoe")));
  EXPECT_FALSE(grid.unreadable());
  grid.cmdDay_Click(1);
  EXPECT_TRUE(grid.SaveLogonHours(QStringLiteral("\\\\NTPDC"), QStringLiteral("jdoe")));
  // A second grid reads the account again, so the comparison covers what was stored and not just
  // what the first grid remembers.
  LogonHoursGrid fresh(nullptr);
  fresh.LoadLogonHours();
  ASSERT_TRUE(fresh.ReadLogonHours(QStringLiteral("\\\\NTPDC"), QStringLiteral("jdoe")));
  EXPECT_EQ(fresh.Bits(), grid.Bits());
}

}  // namespace
