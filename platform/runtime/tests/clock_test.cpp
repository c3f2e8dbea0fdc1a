/*
 * Checks the clock with and without a FakeClock. While one is in scope, sleep() moves its time
 * instead of waiting and nowUtc() reports it; once it is destroyed, the system time is back.
 */
#include "platform/runtime/clock.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace rt = platform::runtime;

namespace {

const QDateTime start(QDate(2026, 12, 17), QTime(13, 5, 3), Qt::UTC);

TEST(Clock, FakeClockMakesWaitsFree) {
  QElapsedTimer wall;
  wall.start();
  {
    rt::FakeClock fake(start);
    for (int i = 0; i < 150; ++i) rt::sleep(50);
    // 150 waits of 50 ms add up to 7500 ms of fake time.
    EXPECT_EQ(rt::nowUtc(), start.addMSecs(7500));
    EXPECT_EQ(rt::now(), start.addMSecs(7500).toLocalTime());
    EXPECT_EQ(fake.sleeps(), 150);
    EXPECT_EQ(fake.sleptMilliseconds(), 7500);
  }
  // Really waiting would take at least 7.5 s.
  EXPECT_LT(wall.elapsed(), 1000);
}

TEST(Clock, FakeClockIsSettableAndUninstallsItself) {
  {
    rt::FakeClock fake(start);
    fake.advance(60'000);
    EXPECT_EQ(rt::nowUtc(), start.addSecs(60));
    const QDateTime later(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    fake.set(later);
    EXPECT_EQ(rt::nowUtc(), later);
    rt::sleep(-5);   // a negative wait does not move time back
    EXPECT_EQ(rt::nowUtc(), later);
  }
  const qint64 drift = qAbs(rt::nowUtc().secsTo(QDateTime::currentDateTimeUtc()));
  EXPECT_LE(drift, 2);
}

TEST(Clock, SystemClockReallyWaits) {
  QElapsedTimer wall;
  wall.start();
  rt::sleep(20);
  // One millisecond of slack for timer rounding.
  EXPECT_GE(wall.elapsed(), 19);
}

}  // namespace
