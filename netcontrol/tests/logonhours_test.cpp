/*
 * Checks how the control turns a week of logon hours between local time and the GMT map kept with
 * the account. A map is 21 bytes, one bit for each of 168 hours, and saving rotates it by the
 * time-zone bias while reading rotates it back. The helpers change the simulated machine's zone,
 * build maps from hour numbers and read the stored map directly, so both directions are tested
 * apart. SetLogonHours2 is the exception: it takes text, shows each byte and stores the bytes
 * without rotation.
 */
#include "netcontrol/lanbridge.h"
#include "platform/net/users.h"
#include "platform/runtime/clock.h"
#include "platform/ui/script.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// This machine's time-zone bias in minutes (GMT = local time + bias).
void setLocalBias(int minutes) {
  world::Stmt s(world::db(), "UPDATE computers SET tzBias = ?1 WHERE id = ?2");
  s.bind(1, minutes).bind(2, world::localComputerId()).exec();
}

// Daylight time of this machine's zone: the bias added and the two changes.
void setLocalDaylight(int minutes, const char* start, const char* end) {
  world::Stmt s(world::db(), "UPDATE computers SET tzDaylightBias = ?1, tzDaylightStart = ?2, tzStandardStart = ?3 WHERE id = ?4");
  s.bind(1, minutes).bind(2, start).bind(3, end).bind(4, world::localComputerId()).exec();
}

// Hour h is bit h % 8 of byte h / 8, lowest bit first: hour 10 sets bit 2 of byte 1, value 4.
// Hours must lie in 0 to 167.
QByteArray mapWith(std::initializer_list<int> hours) {
  QByteArray m(21, '\0');
  for (int h : hours) m[h / 8] = char(quint8(m[h / 8]) | (1 << (h % 8)));
  return m;
}

QByteArray storedMap(const QString& user) {
  net::UserInfo u;
  // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value.
  // After a failed read the test goes on with whatever map u holds.
  EXPECT_EQ(net::NetUserGetInfo("DC1", user, 11, u), NERR_Success);
  return u.logonHours;
}

}  // namespace

TEST(LogonHours, RotatesByTheWholeHoursOfTheBias) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  // The stored hour is (local + bias / 60) modulo 168, with part hours dropped toward zero. Bias
  // -60 takes hour 0 to -1, which wraps to 167; bias 300 takes 167 to 172, which wraps to 4; bias
  // -330 counts as -5 hours, so 10 becomes 5.
  struct Case { int bias; int local; int stored; } cases[] = {
      {0, 5, 5}, {-60, 0, 167}, {300, 167, 4}, {-540, 1, 160}, {-540, 8, 167}, {-540, 9, 0}, {-330, 10, 5}, {330, 10, 15},
  };
  for (const auto& c : cases) {
    setLocalBias(c.bias);
    ASSERT_TRUE(ctl.SetLogonHours("DC1", "alice", mapWith({c.local}))) << c.bias;
    EXPECT_EQ(storedMap("alice"), mapWith({c.stored})) << c.bias << " " << c.local;
    QByteArray back;
    ASSERT_TRUE(ctl.GetLogonHours("DC1", "alice", back));
    EXPECT_EQ(back, mapWith({c.local})) << c.bias;
  }
}

TEST(LogonHours, RotatesByTheBiasInEffectInsideAndOutsideDaylightTime) {
  auto w = test::worldFrom("lanbridge-users.json");
  setLocalBias(300);   // GMT-5, an hour ahead from the second Sunday of March to the first of November
  setLocalDaylight(-60, "M3.2.0/2", "M11.1.0/2");
  CLanbridgeCtrl ctl;
  const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC), summer(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
  // Winter uses 300 minutes, so 10 + 5 = 15. Summer uses 300 - 60 = 240, so 10 + 4 = 14, and 167 +
  // 4 = 171 wraps to 3.
  struct Case { QDateTime now; int local; int stored; } cases[] = {{winter, 10, 15}, {summer, 10, 14}, {summer, 167, 3}};
  for (const auto& c : cases) {
    runtime::FakeClock clock(c.now);
    ASSERT_TRUE(ctl.SetLogonHours("DC1", "alice", mapWith({c.local})));
    EXPECT_EQ(storedMap("alice"), mapWith({c.stored})) << c.now.toString(Qt::ISODate).toStdString() << " " << c.local;
    QByteArray back;
    ASSERT_TRUE(ctl.GetLogonHours("DC1", "alice", back));
    EXPECT_EQ(back, mapWith({c.local}));
  }
  // Hours saved in winter show an hour later on the summer clock.
  {
    // The braces end the winter clock before the summer one is set up.
    runtime::FakeClock clock(winter);
    ASSERT_TRUE(ctl.SetLogonHours("DC1", "alice", mapWith({10})));
  }
  runtime::FakeClock clock(summer);
  QByteArray back;
  ASSERT_TRUE(ctl.GetLogonHours("DC1", "alice", back));
  // 10 was stored as 15 with the winter bias; reading takes off the 4 summer hours and gives 11.
  EXPECT_EQ(back, mapWith({11}));
}

TEST(LogonHours, FullWeekAndNoRestriction) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  QByteArray back;
  ASSERT_TRUE(ctl.GetLogonHours("DC1", "bob", back));   // no stored map: every hour
  EXPECT_EQ(back, QByteArray(21, '\xff'));
  for (int bias : {-540, 0, 300}) {
    setLocalBias(bias);
    // A full map looks the same after any rotation, so a bit lost at the wrap from hour 167 to 0
    // would show here.
    ASSERT_TRUE(ctl.SetLogonHours("DC1", "alice", QByteArray(21, '\xff')));
    EXPECT_EQ(storedMap("alice"), QByteArray(21, '\xff')) << bias;
  }
}

TEST(LogonHours, FailuresLeaveMapZeroAndAccountUnchanged) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  QByteArray back("caller's");
  EXPECT_FALSE(ctl.GetLogonHours("DC1", "nobody", back));
  EXPECT_EQ(back, QByteArray(21, '\0'));
  EXPECT_FALSE(ctl.SetLogonHours("DC1", "alice", QByteArray(20, '\x01')));   // too short to be a week
  EXPECT_FALSE(ctl.SetLogonHours("DC1", "alice", QByteArray(22, '\x01')));
  EXPECT_FALSE(ctl.SetLogonHours("OFFLINE", "alice", QByteArray(21, '\x01')));
  EXPECT_TRUE(storedMap("alice").isNull());
}

TEST(SetLogonHours2, StoresTheTextBytesUnrotatedAfterShowingThem) {
  auto w = test::worldFrom("lanbridge-users.json");
  // Nine hours of bias would visibly move the bits if this method rotated them.
  setLocalBias(-540);
  CLanbridgeCtrl ctl;
  ui::Script script;
  QString text(21, QChar(0xFF));
  text[0] = QChar(0x01);
  text[1] = QChar(0x20AC);   // the euro sign is byte 0x80 in the code page
  ASSERT_TRUE(ctl.SetLogonHours2("DC1", "alice", text));
  QByteArray want(21, '\xff');
  want[0] = '\x01';
  want[1] = '\x80';
  EXPECT_EQ(storedMap("alice"), want);
  ASSERT_EQ(script.shown().size(), 21u);
  EXPECT_EQ(script.shown()[0].text, "1");
  EXPECT_EQ(script.shown()[1].text, "128");
  EXPECT_EQ(script.shown()[20].text, "255");

  EXPECT_FALSE(ctl.SetLogonHours2("DC1", "alice", QString(20, 'a')));
  // Text of the wrong length is refused before any box appears, so the count stays at 21.
  EXPECT_EQ(script.shown().size(), 21u);
  EXPECT_FALSE(ctl.SetLogonHours2("DC1", "nobody", text));
  EXPECT_EQ(storedMap("alice"), want);
}
