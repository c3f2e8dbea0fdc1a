// Texts that depend on the user's regional settings: dates, times, numbers,
// day and month names. One process-wide locale setting decides them all; it
// starts as the system's locale and tests pin it with setLocale("en-US").
#pragma once

#include "platform/export.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace platform::runtime {

// Picks the locale by its name ("en-US", "de-DE"); an empty name goes back to
// the system's locale. Unknown names fall back to en-US.
CORVANA_PLATFORM_EXPORT void setLocale(const QString& name);
CORVANA_PLATFORM_EXPORT QString localeName();

// The zero of the classic date type, 30 December 1899: a date-time on this
// day carries no date part, only a time.
inline QDate zeroDate() { return QDate(1899, 12, 30); }

// The "General Date" text: the short date and the long time ("12/17/2026
// 1:05:03 PM" in en-US); the date alone when the time is midnight, the time
// alone when the date is zeroDate().
CORVANA_PLATFORM_EXPORT QString generalDate(const QDateTime& value);
CORVANA_PLATFORM_EXPORT QString shortDate(const QDate& date);   // "12/17/2026"
CORVANA_PLATFORM_EXPORT QString longTime(const QTime& time);    // "1:05:03 PM"

// Day names by Qt's numbering, 1 Monday to 7 Sunday; months 1 to 12.
CORVANA_PLATFORM_EXPORT QString dayName(int dayOfWeek, bool abbreviated = false);
CORVANA_PLATFORM_EXPORT QString monthName(int month, bool abbreviated = false);

CORVANA_PLATFORM_EXPORT QChar decimalSeparator();
CORVANA_PLATFORM_EXPORT QChar groupSeparator();

// A number as plain text: up to 15 significant digits, no grouping, the
// locale's decimal separator ("2.5", "-0.125", "1E+20").
CORVANA_PLATFORM_EXPORT QString numberText(double value);
// A number with a fixed count of decimals, halves away from zero, with or
// without group separators ("1,234.50").
CORVANA_PLATFORM_EXPORT QString formatFixed(double value, int decimals, bool grouped = true);
// A number by a digit picture: '0' a digit always shown, '#' a digit shown
// only when significant, ',' between digit places groups thousands, '.' the
// decimal point; other characters before and after the digits are copied.
// "##0.00" of 7.5 gives "7.50"; "###,###,###" of 1234567 gives "1,234,567"
// and of 0 gives "".
CORVANA_PLATFORM_EXPORT QString formatPicture(double value, const QString& picture);
// Reads a number typed in the locale's form: optional sign, group separators,
// decimal separator, exponent. False for an empty or malformed text.
CORVANA_PLATFORM_EXPORT bool parseNumber(const QString& text, double& out);

}  // namespace platform::runtime
