// The account policy dialog's conversions between the policy's seconds and
// counts and the numbers its boxes show: minutes (60) and days (86400).
#pragma once

#include <QString>

#include <optional>

namespace policyvalues {

inline constexpr qint32 kCount = 1;
inline constexpr qint32 kMinutes = 60;
inline constexpr qint32 kDays = 86400;

// value / unit as the box shows it: a decimal number in the user's number
// format ("1.5" for 90 seconds in minutes).
QString shown(qint32 value, qint32 unit);
// value / unit rounded to a whole number, halves to the even one.
QString shownWhole(qint32 value, qint32 unit);

// A box's text read in the user's number format, rounded to a whole number
// (halves to the even one) and multiplied by unit; no value when the text is
// empty, is no number, is negative, or the product does not fit a signed
// 32-bit integer.
std::optional<qint32> stored(const QString& text, qint32 unit);

}  // namespace policyvalues
