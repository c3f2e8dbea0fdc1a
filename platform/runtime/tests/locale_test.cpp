/*
 * Pins the date, time and name texts of en-US, then switches to de-DE to see Qt's data used and to
 * an unknown name to see the fallback. The table of dates covers the branches of generalDate():
 * both parts, date alone, time alone, and the zero date at midnight.
 */
#include "platform/runtime/tests/uslocale.h"

#include <gtest/gtest.h>

namespace rt = platform::runtime;

namespace {

struct DateCase {
  QDate date;
  QTime time;
  const char* general;
};

TEST_F(UsLocale, GeneralDateShowsOnlyThePartsThatAreThere) {
  // One second past midnight already counts as a time part, and the hours of midnight and noon
  // both show as 12.
  const DateCase cases[] = {
      {{2026, 12, 17}, {13, 5, 3}, "12/17/2026 1:05:03 PM"},
      {{2026, 1, 2}, {0, 0, 1}, "1/2/2026 12:00:01 AM"},
      {{2026, 6, 30}, {12, 0, 0}, "6/30/2026 12:00:00 PM"},
      {{2026, 12, 17}, {0, 0, 0}, "12/17/2026"},        // no time part
      {rt::zeroDate(), {13, 5, 3}, "1:05:03 PM"},       // no date part
      {rt::zeroDate(), {0, 0, 0}, "12:00:00 AM"},       // the zero date-time
      {{1999, 11, 9}, {23, 59, 59}, "11/9/1999 11:59:59 PM"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::generalDate(QDateTime(c.date, c.time)), QString::fromUtf8(c.general)) << c.general;
}

TEST_F(UsLocale, ShortDateAndLongTime) {
  EXPECT_EQ(rt::shortDate(QDate(2026, 12, 17)), QStringLiteral("12/17/2026"));
  EXPECT_EQ(rt::shortDate(QDate(2008, 3, 5)), QStringLiteral("3/5/2008"));
  EXPECT_EQ(rt::longTime(QTime(13, 5, 3)), QStringLiteral("1:05:03 PM"));
  EXPECT_EQ(rt::longTime(QTime(0, 30, 0)), QStringLiteral("12:30:00 AM"));
}

TEST_F(UsLocale, DayAndMonthNames) {
  EXPECT_EQ(rt::dayName(1), QStringLiteral("Monday"));
  EXPECT_EQ(rt::dayName(7), QStringLiteral("Sunday"));
  EXPECT_EQ(rt::dayName(3, true), QStringLiteral("Wed"));
  EXPECT_EQ(rt::monthName(1), QStringLiteral("January"));
  EXPECT_EQ(rt::monthName(9, true), QStringLiteral("Sep"));
  // Out-of-range numbers give an empty text, not a neighbouring name.
  EXPECT_EQ(rt::dayName(0), QString());
  EXPECT_EQ(rt::monthName(13), QString());
}

TEST_F(UsLocale, OtherLocalesComeFromTheirOwnData) {
  rt::setLocale(QStringLiteral("de-DE"));
  EXPECT_EQ(rt::localeName(), QStringLiteral("de-DE"));
  // fromQt() forces the four-digit year and strips a time zone; the 24-hour picture has no AM/PM
  // part.
  EXPECT_EQ(rt::generalDate(QDateTime(QDate(2026, 12, 17), QTime(13, 5, 3))), QStringLiteral("17.12.2026 13:05:03"));
  EXPECT_EQ(rt::dayName(1), QStringLiteral("Montag"));
  EXPECT_EQ(rt::decimalSeparator(), QLatin1Char(','));

  // Set after de-DE, so the result shows a fallback to en-US and not the previous locale kept.
  rt::setLocale(QStringLiteral("zz-ZZ"));
  EXPECT_EQ(rt::localeName(), QStringLiteral("en-US"));
}

}  // namespace
