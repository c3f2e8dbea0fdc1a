// Banker's rounding, as the classic runtime rounded numbers: a half goes to
// the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
#pragma once

#include "platform/export.h"

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace platform::runtime {

// To a whole number, halves to even, on the exact binary value.
CORVANA_PLATFORM_EXPORT double roundHalfEven(double value);
// To `decimals` places, halves to even, on the 15-digit decimal value the
// user sees (so 2.675 to two places is a tie and gives 2.68).
CORVANA_PLATFORM_EXPORT double roundHalfEven(double value, int decimals);

// A number converted to an integer type as the runtime converted it: halves
// to even; no value when the result does not fit (the runtime's "Overflow")
// or the number is not finite.
template <typename Int>
std::optional<Int> roundToInteger(double value) {
  static_assert(std::is_integral_v<Int>);
  const double r = roundHalfEven(value);
  // The bounds are exact powers of two: min, and max + 1 = 2^digits.
  if (!std::isfinite(r) || r < double(std::numeric_limits<Int>::min()) ||
      r >= std::ldexp(1.0, std::numeric_limits<Int>::digits))
    return std::nullopt;
  return Int(r);
}

}  // namespace platform::runtime
