// The texts a report prints for codes, flags, schedules, time-outs, names and
// dates. The writers never format such a value themselves.
#pragma once

#include <QString>
#include <QVariant>

namespace reporter::modMain {

// The letter case of a code text: 0 lower, 1 upper, 2 capitalised (as each
// procedure says); any other value leaves the stored text as it is.
enum TextCaseStyle : qint32 { tcsLower = 0, tcsUpper = 1, tcsCapitalised = 2 };

// A value as text, as an automation value converts: texts as they are,
// numbers in plain decimal, dates in the general date format, Booleans True
// and False, Empty as "". Raises com::Error 94 (invalid use of Null) for
// Null and 13 (type mismatch) for an array or an object.
QString VariantText(const QVariant& value);

// "yes"/"YES"/"Yes" or "no"/"NO"/"No" by style, the value converted as an
// automation value converts to Boolean (a value that cannot be converted is
// false); an empty text for a style other than 0, 1, 2.
QString BooleanToYesNo(const QVariant& value, qint32 style);
QString DeviceStartTypeText(qint32 startType, qint32 style);
QString ServiceStartTypeText(qint32 startType, qint32 style);
QString ServiceStateText(qint32 state, qint32 style);
QString PrinterStatusText(qint32 status, qint32 style);
// The controls the service accepts on the computer, asked of the Lanbridge
// control: "Accept Stop", "Accept Pause Continue", both joined by ",", or
// "{none supported}".
QString GetServiceControlsText(const QString& computerName, const QString& serviceName);
// "Runs interactively, once at <time> on Monday, ..." from a scheduled job's
// values; timeText receives the job's time of day as text.
QString FormatATJobSchedule(qint32 flags, qint32 timeInSeconds, qint32 daysOfWeek, qint32 daysOfMonth, QString& timeText);
// "Never", "1 minute" ... "2 days", or the whole seconds and " seconds".
QString TSTimeoutText(qint32 milliseconds);
// The value of a distinguished name's first component: the text after the
// first "=" up to the next ",".
QString GetRDNValue(const QString& distinguishedName);
// The named date formats: 0 general date, 1 long date, 2 short date, 3 long
// time, 4 short time.
enum NamedDateFormat : qint32 { vbGeneralDate = 0, vbLongDate = 1, vbShortDate = 2, vbLongTime = 3, vbShortTime = 4 };
// A date, or a text that reads as one, in the named format; otherwise "".
QString FormatDateValue(const QVariant& value, qint32 namedFormat);

}  // namespace reporter::modMain
