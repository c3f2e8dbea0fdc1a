/*
 * Runs formatPicture(), formatFixed(), numberText() and parseNumber() over inputs and expected
 * texts in en-US, then repeats a few under de-DE, where point and comma trade places. The tables
 * stay near the edges: decimal ties, carries, zero, and the switch to scientific form.
 */
#include "platform/runtime/tests/uslocale.h"

#include <gtest/gtest.h>

#include <limits>

namespace rt = platform::runtime;

namespace {

TEST_F(UsLocale, PictureFormats) {
  // In binary 2.675 lies slightly below the tie, so 2.68 shows that rounding works on the decimal
  // digits. 999.6 must round to 1000 before it is grouped.
  struct Case {
    const char* picture;
    double value;
    const char* text;
  } const cases[] = {
      {"##0.00", 7.5, "7.50"},
      {"##0.00", 0.0, "0.00"},
      {"##0.00", 100.0, "100.00"},
      {"##0.00", 2.675, "2.68"},        // decimal tie, away from zero
      {"##0.00", 99.999, "100.00"},     // carry into a new digit
      {"##0.00", -0.001, "0.00"},       // no sign on a value shown as zero
      {"###,###,###", 0.0, ""},         // no digit is required
      {"###,###,###", 1234567.0, "1,234,567"},
      {"###,###,###", 999.6, "1,000"},
      {"#,##0", -1234.5, "-1,235"},
      {"0.##", 3.1, "3.1"},
      {"0.##", 3.0, "3."},
      {"000", 7.0, "007"},
      {"0.0 MB", 1.25, "1.3 MB"},
      {"$#,##0.00", 1234.5, "$1,234.50"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::formatPicture(c.value, QString::fromUtf8(c.picture)), QString::fromUtf8(c.text))
        << c.picture << " of " << c.value;
}

TEST_F(UsLocale, FixedDecimals) {
  EXPECT_EQ(rt::formatFixed(1234.5, 2), QStringLiteral("1,234.50"));
  EXPECT_EQ(rt::formatFixed(1234.5, 2, false), QStringLiteral("1234.50"));
  // Halves to even would give 0 here and 0.2 in the next line.
  EXPECT_EQ(rt::formatFixed(0.5, 0), QStringLiteral("1"));
  EXPECT_EQ(rt::formatFixed(0.25, 1), QStringLiteral("0.3"));
  EXPECT_EQ(rt::formatFixed(-1234567.891, 1), QStringLiteral("-1,234,567.9"));
}

TEST_F(UsLocale, PlainNumberText) {
  // 123456789012345 has 15 integer digits, the most the plain form takes; 1e15 has 16 and turns
  // scientific. 0.0001 is the smallest power of ten still written plainly.
  struct Case {
    double value;
    const char* text;
  } const cases[] = {
      {2.5, "2.5"},
      {-1.5, "-1.5"},
      {0.0, "0"},
      {0.1 + 0.2, "0.3"},                  // 15 significant digits hide binary noise
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {1.5e20, "1.5E+20"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1440.0 / 60.0, "24"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::numberText(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST_F(UsLocale, ParsingAcceptsTheLocaleFormOnly) {
  // 1e999 matches the number pattern but overflows a double, so it is refused.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } const cases[] = {
      {"1,234.5", true, 1234.5}, {" -2 ", true, -2.0}, {"+.5", true, 0.5}, {"1e3", true, 1000.0},
      {"42", true, 42.0},        {"", false, 0},       {"abc", false, 0},  {"1.2.3", false, 0},
      {"12abc", false, 0},       {"-", false, 0},      {"1e999", false, 0},
  };
  for (const auto& c : cases) {
    // A value no case expects, so a failed parse that writes its output is noticed.
    double v = -99;
    EXPECT_EQ(rt::parseNumber(QString::fromUtf8(c.text), v), c.ok) << c.text;
    if (c.ok) { EXPECT_DOUBLE_EQ(v, c.value) << c.text; }
    else EXPECT_EQ(v, -99) << "output changed for " << c.text;
  }
}

TEST_F(UsLocale, SeparatorsFollowTheLocale) {
  rt::setLocale(QStringLiteral("de-DE"));
  EXPECT_EQ(rt::numberText(2.5), QStringLiteral("2,5"));
  // The picture is still written with ',' and '.'; only the output takes the locale's separators.
  EXPECT_EQ(rt::formatFixed(1234.5, 2), QStringLiteral("1.234,50"));
  double v = 0;
  ASSERT_TRUE(rt::parseNumber(QStringLiteral("1.234,5"), v));
  EXPECT_DOUBLE_EQ(v, 1234.5);
}

}  // namespace
