// The decimal digits of a double as the classic runtime saw them: 15
// significant digits, rounded at a decimal place. Private to the runtime.
#pragma once

#include "platform/private.h"

#include <QString>

namespace platform::runtime::detail {

class CORVANA_PLATFORM_INTERNAL_EXPORT DecimalDigits {
public:
  explicit DecimalDigits(double value);

  enum class Ties { AwayFromZero, ToEven };
  // Rounds to `decimals` places after the point.
  void roundAt(int decimals, Ties ties);

  bool negative() const { return negative_; }
  bool isZero() const { return digits_.isEmpty(); }
  // The digits before the point, without leading zeros ("" for zero).
  QString integerDigits() const;
  // The first n digits after the point, padded with zeros.
  QString fractionDigits(int n) const;
  // Count of digits after the point up to the last non-zero one.
  int fractionLength() const;
  // The position of the point: the value is 0.<digits> x 10^pointPos.
  int pointPos() const { return pointPos_; }
  const QString& digits() const { return digits_; }
  double toDouble() const;

private:
  void trim();

  bool negative_ = false;
  QString digits_;   // significant digits, no leading or trailing zeros
  int pointPos_ = 0;
};

}  // namespace platform::runtime::detail
