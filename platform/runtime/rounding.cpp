/*
 * Halves go to the even neighbour by two routes: whole numbers by comparing the binary remainder
 * with 0.5, decimal places by rounding decimal digits and converting back.
 */
#include "platform/runtime/rounding.h"

#include "platform/runtime/decimaldigits_p.h"

namespace platform::runtime {

double roundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double down = std::floor(value);
  const double rest = value - down;   // exact for every double
  if (rest < 0.5) return down;
  if (rest > 0.5) return down + 1.0;
  // For -2.5, down is -3 and odd, so the result is -2.
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

double roundHalfEven(double value, int decimals) {
  if (decimals <= 0 || !std::isfinite(value)) return roundHalfEven(value);
  detail::DecimalDigits d(value);
  d.roundAt(decimals, detail::DecimalDigits::Ties::ToEven);
  return d.toDouble();
}

}  // namespace platform::runtime
