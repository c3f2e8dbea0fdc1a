// The two date forms of the readers: the classic control's ctime text and
// the channel reader's stamp, as shown and as the filter compares them.
#include "console/logs-reports-ui/eventdates.h"

#include "platform/runtime/clock.h"
#include "platform/runtime/locale.h"

#include <gtest/gtest.h>

TEST(EventDates, BothFormsShownAndRead) {
  platform::runtime::setLocale(QStringLiteral("en-US"));
  struct Case {
    const char* text;
    const char* shown;
    QDateTime read;
  } cases[] = {
      {"Thu Jan  5 09:07:03 2006", "1/5/2006 9:07:03 AM", QDateTime(QDate(2006, 1, 5), QTime(9, 7, 3))},
      {"Sat Dec 31 23:59:59 2005", "12/31/2005 11:59:59 PM", QDateTime(QDate(2005, 12, 31), QTime(23, 59, 59))},
      {"7_28_2007_22_42_0", "7/28/2007 10:42:00 PM", QDateTime(QDate(2007, 7, 28), QTime(22, 42, 0))},
      {"1_2_2010_0_0_0", "1/2/2010", QDateTime(QDate(2010, 1, 2), QTime(0, 0, 0))},
      // An unknown month counts as month 0: December of the year before.
      {"Thu Xyz  5 09:07:03 2006", "12/5/2005 9:07:03 AM", QDateTime(QDate(2005, 12, 5), QTime(9, 7, 3))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eventdates::FixDate(QString::fromLatin1(c.text)), QString::fromLatin1(c.shown)) << c.text;
    EXPECT_EQ(eventdates::ParseEventDate(QString::fromLatin1(c.text)), c.read) << c.text;
  }
}

TEST(EventDates, UnreadableTextsShowNothingAndReadAsNow) {
  const QDateTime now(QDate(2026, 12, 18), QTime(8, 0, 0));
  platform::runtime::FakeClock clock(now);
  for (const char* text : {"", "not a date", "Thu Jan  5 09:07:03", "7_28_2007", "13_45_2007_1_2_3"}) {
    EXPECT_EQ(eventdates::FixDate(QString::fromLatin1(text)), QString()) << text;
    EXPECT_EQ(eventdates::ParseEventDate(QString::fromLatin1(text)), clock.now()) << text;
  }
}
