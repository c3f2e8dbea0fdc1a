/*
 * Divides stored policy numbers by a unit for display, and rounds, checks and multiplies typed
 * text on the way back.
 */
#include "console/accounts/policyvalues.h"

#include "platform/runtime/locale.h"
#include "platform/runtime/rounding.h"

#include <limits>

namespace policyvalues {

namespace runtime = platform::runtime;

QString shown(qint32 value, qint32 unit) { return runtime::numberText(double(value) / unit); }

QString shownWhole(qint32 value, qint32 unit) { return runtime::numberText(runtime::roundHalfEven(double(value) / unit)); }

std::optional<qint32> stored(const QString& text, qint32 unit) {
  double number = 0;
  if (!runtime::parseNumber(text, number)) return std::nullopt;
  // Rounding comes before the multiplication: "2.5" minutes becomes 2, then 120 seconds, not 150.
  const std::optional<qint32> whole = runtime::roundToInteger<qint32>(number);
  if (!whole || *whole < 0) return std::nullopt;
  // Computed in 64 bits so the limit can be tested: 24855 days fit, 24856 do not.
  const qint64 product = qint64(*whole) * unit;
  if (product > std::numeric_limits<qint32>::max()) return std::nullopt;
  return qint32(product);
}

}  // namespace policyvalues
