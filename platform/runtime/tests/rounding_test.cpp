/*
 * Exercises half-to-even rounding in three forms: to a whole double, to a number of decimal
 * places, and to an integer type, where a result out of range gives nullopt.
 */
#include "platform/runtime/rounding.h"

#include <gtest/gtest.h>

#include <QtGlobal>

namespace rt = platform::runtime;

namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  // A result of -0.0 would also pass for -0.5, because the comparison treats both zeros as equal.
  const std::pair<double, double> cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999999, 2}, {2.5000001, 3}, {7.0, 7}, {-7.2, -7}, {1e300, 1e300},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(rt::roundHalfEven(in), out) << in;
}

TEST(Rounding, ToDecimalPlaces) {
  // Ties are judged on the decimal as written, not on its stored binary value: 2.675 is stored
  // slightly below the tie, yet counts as 267.5 hundredths and goes to the even 268.
  struct Case {
    double value;
    int decimals;
    double result;
  } const cases[] = {
      {2.345, 2, 2.34}, {2.355, 2, 2.36}, {2.675, 2, 2.68}, {0.125, 2, 0.12},
      {1.005, 2, 1.0},  {-2.345, 2, -2.34}, {1.23456, 3, 1.235}, {9.995, 2, 10.0},
      {0.0004, 3, 0.0}, {2.5, 0, 2.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(rt::roundHalfEven(c.value, c.decimals), c.result) << c.value;
}

TEST(Rounding, IntegerConversionRefusesOverflow) {
  EXPECT_EQ(rt::roundToInteger<qint16>(32767.4), std::optional<qint16>(32767));
  EXPECT_EQ(rt::roundToInteger<qint16>(32767.5), std::nullopt);    // 32768 does not fit
  // The range counts after rounding: -32768.5 lies outside qint16, but its even neighbour -32768
  // fits.
  EXPECT_EQ(rt::roundToInteger<qint16>(-32768.5), std::optional<qint16>(-32768));
  EXPECT_EQ(rt::roundToInteger<qint16>(-32769.0), std::nullopt);
  EXPECT_EQ(rt::roundToInteger<qint32>(2147483647.0), std::optional<qint32>(2147483647));
  EXPECT_EQ(rt::roundToInteger<qint32>(2147483648.0), std::nullopt);
  EXPECT_EQ(rt::roundToInteger<qint32>(86400.0 * 1.5 / 86400.0), std::optional<qint32>(2));
  EXPECT_EQ(rt::roundToInteger<quint32>(4294967295.0), std::optional<quint32>(4294967295u));
  // Rounds to zero, so an unsigned type can hold it.
  EXPECT_EQ(rt::roundToInteger<quint32>(-0.5), std::optional<quint32>(0));
  EXPECT_EQ(rt::roundToInteger<quint32>(-1.0), std::nullopt);
  EXPECT_EQ(rt::roundToInteger<qint64>(9.3e18), std::nullopt);
  EXPECT_EQ(rt::roundToInteger<qint32>(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

}  // namespace
