/*
 * Turns codes, flags, times and loosely typed values into the words a report prints. The device
 * and service texts look their code up with tableText, where an unknown code gives an empty text,
 * and then apply the letter case; the printer text searches a sparse table and has a fallback text
 * instead. Most functions work from their arguments alone, but GetServiceControlsText asks the
 * engine's network control. VariantText raises an error for a value without a text form, whereas
 * FormatDateValue answers with an empty text.
 */
#include "reporter/modmain/valuetext.h"

#include "reporter/engine.h"

#include "platform/com/error.h"
#include "platform/com/variant.h"
#include "platform/runtime/locale.h"

#include <QDateTime>

namespace reporter::modMain {

namespace {

// Capitalising is not handled here: callers that want it use firstUpper or wordsUpper, and a
// caller that passes tcsCapitalised gets the stored text back.
QString applyCase(const QString& text, qint32 style) {
  switch (style) {
    case tcsLower: return text.toLower();
    case tcsUpper: return text.toUpper();
    default: return text;
  }
}

// Capitalised: the first character upper case, the rest lower.
QString firstUpper(const QString& text) { return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1).toLower(); }

// Capitalised: "_" become blanks, and the first character and every one
// after a blank upper case; the others as stored.
QString wordsUpper(QString text) {
  // Done before the loop, so that a letter after an underscore also follows a blank: "a_b" becomes
  // "A B", and "start pending" becomes "Start Pending".
  text.replace(QLatin1Char('_'), QLatin1Char(' '));
  for (qsizetype i = 0; i < text.size(); ++i)
    if (i == 0 || text.at(i - 1) == QLatin1Char(' ')) text[i] = text.at(i).toUpper();
  return text;
}

// The range test guards the array access. A start type of -1, which marks one that could not be
// read, therefore prints as nothing.
QString tableText(const char* const* table, qint32 size, qint32 code) {
  return code >= 0 && code < size ? QString::fromLatin1(table[code]) : QString();
}

}  // namespace

QString VariantText(const QVariant& value) {
  using platform::com::Kind;
  // Empty and Null differ on purpose: Empty is a valid empty text, while Null is an error, so
  // callers that may hold a Null must test for it or catch the error.
  switch (platform::com::kindOf(value)) {
    case Kind::Empty: return QString();
    case Kind::Null: throw platform::com::Error::with(94, QStringLiteral("Invalid use of Null"));
    case Kind::List:
    case Kind::Object:
    case Kind::Bytes:
    case Kind::Other: throw platform::com::Error::with(13, QStringLiteral("Type mismatch"));
    case Kind::Double: return platform::runtime::numberText(value.toDouble());
    case Kind::Date: return platform::runtime::generalDate(value.toDateTime());
    // The remaining kinds, such as texts, whole numbers and Booleans, share the general
    // conversion; its failure is reported as the same type mismatch that lists and objects give.
    default: {
      QVariant text;
      if (platform::com::coerce(value, QMetaType::fromType<QString>(), text) != platform::S_OK)
        throw platform::com::Error::with(13, QStringLiteral("Type mismatch"));
      return text.toString();
    }
  }
}

QString BooleanToYesNo(const QVariant& value, qint32 style) {
  // This test must come first, because style is used below as an index into arrays of three
  // entries.
  if (style != tcsLower && style != tcsUpper && style != tcsCapitalised) return QString();
  QVariant converted;
  // The conversion status is tested before the result is read, so a value that cannot be converted
  // counts as "no" instead of raising an error.
  const bool yes = platform::com::coerce(value, QMetaType::fromType<bool>(), converted) == platform::S_OK && converted.toBool();
  static const char* const kYes[] = {"yes", "YES", "Yes"};
  static const char* const kNo[] = {"no", "NO", "No"};
  return QString::fromLatin1(yes ? kYes[style] : kNo[style]);
}

QString DeviceStartTypeText(qint32 startType, qint32 style) {
  static const char* const kTexts[] = {"boot", "system", "automatic", "manual", "disabled"};
  const QString text = tableText(kTexts, 5, startType);
  // Only the first letter is raised here, unlike the service texts, which raise every word; the
  // device texts are single words, so "boot" becomes "Boot" either way.
  return style == tcsCapitalised ? firstUpper(text) : applyCase(text, style);
}

QString ServiceStartTypeText(qint32 startType, qint32 style) {
  static const char* const kTexts[] = {"boot start", "system start", "automatic", "manual", "disabled"};
  const QString text = tableText(kTexts, 5, startType);
  return style == tcsCapitalised ? wordsUpper(text) : applyCase(text, style);
}

QString ServiceStateText(qint32 state, qint32 style) {
  // The position in the table is the state code, so the empty entries must stay: without the first
  // one, state 4 would no longer find "running".
  static const char* const kTexts[] = {"", "stopped", "start pending", "stop pending", "running", "", "pause pending", "paused"};
  const QString text = tableText(kTexts, 8, state);
  return style == tcsCapitalised ? wordsUpper(text) : applyCase(text, style);
}

QString PrinterStatusText(qint32 status, qint32 style) {
  // The codes are too sparse for an indexed table, so the rows are searched by code.
  static const struct {
    quint32 code;
    const char* text;
  } kStates[] = {
      {0, "Printer ready"}, {1, "Printer paused"}, {2, "Deletion pending"}, {3, "Printer error"}, {4, "Paper jam"},
      {5, "Paper out"}, {6, "Needs paper fed manually"}, {7, "Paper problem"}, {8, "Printer offline"},
      {0x100, "I/O currently active"}, {0x200, "Printer is busy"}, {0x400, "Printing"}, {0x800, "Output bin is full"},
      {0x1000, "Printer unavailable"}, {0x2000, "Printer waiting"}, {0x4000, "Printer processing"},
      {0x8000, "Printer initializing"}, {0x10000, "Printer warming up"}, {0x20000, "Toner is low"},
      {0x40000, "Toner is empty"}, {0x80000, "Page punt"}, {0x100000, "User intervention in progress"},
      {0x200000, "Out of memory"}, {0x400000, "Door open"}, {0x800000, "Unknown printer server"}, {0x1000000, "Power save"},
  };
  QString text = QStringLiteral("Unknown status");
  // The whole code is compared, not its single bits: 0x400 gives "Printing", and a value without a
  // row of its own keeps "Unknown status".
  for (const auto& s : kStates)
    if (s.code == quint32(status)) text = QString::fromLatin1(s.text);
  // With tcsCapitalised the text stays as stored, since the table already begins its texts with a
  // capital.
  return applyCase(text, style);
}

QString GetServiceControlsText(const QString& computerName, const QString& serviceName) {
  QString text;
  try {
    // The third argument is an output: the call stores the control bits in args, and they are read
    // from there only when it answers true.
    QVariantList args{computerName, serviceName, qint32(0)};
    const platform::com::Object& netx = engine().NetX;
    if (netx && netx.call(QStringLiteral("GetSuppServCont"), args).toBool()) {
      const qint32 controls = args.at(2).toInt();
      // Each text brings its own trailing comma, and the chop at the end removes the last one:
      // bits 0x3 give "Accept Stop,Accept Pause Continue".
      if (controls & 0x1) text += QStringLiteral("Accept Stop,");
      if (controls & 0x2) text += QStringLiteral("Accept Pause Continue,");
    }
  } catch (const platform::com::Error&) {
    text.clear();
  }
  // A null control, an error, a false answer and a service without these two bits all end here, so
  // the text does not tell them apart.
  if (text.isEmpty()) return QStringLiteral("{none supported}");
  text.chop(1);
  return text;
}

QString FormatATJobSchedule(qint32 flags, qint32 timeInSeconds, qint32 daysOfWeek, qint32 daysOfMonth, QString& timeText) {
  QString text = QStringLiteral("Runs");
  text += (flags & 0x10) ? QStringLiteral(" non-interactively, ") : QStringLiteral(" interactively, ");
  text += (flags & 0x1) ? QStringLiteral("perpetually at ") : QStringLiteral("once at ");
  // A negative time is taken as midnight, and the remainder by 86400 keeps the time within one
  // day: 90000 seconds leave 3600, one hour after midnight.
  const qint32 seconds = qMax(0, timeInSeconds);
  timeText = platform::runtime::longTime(QTime(0, 0).addSecs(seconds % 86400));
  text += timeText + QStringLiteral(" on");
  // Bit 0 is day 1, Monday, and bit 6 is day 7, so a mask of 0x11 names Monday and Friday.
  for (int bit = 0; bit <= 6; ++bit)
    if (daysOfWeek & (1 << bit)) text += QLatin1Char(' ') + platform::runtime::dayName(bit + 1) + QStringLiteral(", ");
  text.chop(2);
  // Bit 0 is the first of the month and bit 30 the 31st: a mask of 0x4001 has bits 0 and 14 set
  // and adds 1 and 15.
  for (int bit = 0; bit <= 30; ++bit)
    if (daysOfMonth & (1 << bit)) text += QLatin1Char(' ') + QString::number(bit + 1);
  return text;
}

QString TSTimeoutText(qint32 milliseconds) {
  // Only these exact values have a worded form. Others fall to the whole seconds, with the rest
  // dropped: 120000 gives "120 seconds" and 90500 gives "90 seconds".
  switch (milliseconds) {
    case 0: return QStringLiteral("Never");
    case 60000: return QStringLiteral("1 minute");
    case 300000: return QStringLiteral("5 minutes");
    case 600000: return QStringLiteral("10 minutes");
    case 900000: return QStringLiteral("15 minutes");
    case 1800000: return QStringLiteral("30 minutes");
    case 3600000: return QStringLiteral("1 hour");
    case 7200000: return QStringLiteral("2 hours");
    case 10800000: return QStringLiteral("3 hours");
    case 86400000: return QStringLiteral("1 day");
    case 172800000: return QStringLiteral("2 days");
    default: return QString::number(milliseconds / 1000) + QStringLiteral(" seconds");
  }
}

QString GetRDNValue(const QString& distinguishedName) {
  const qsizetype equals = distinguishedName.indexOf(QLatin1Char('='));
  // Without an "=" the search for the comma starts at the beginning of the text.
  // "CN=Printers,DC=example" gives "Printers", and a plain "Printers" comes back unchanged.
  const QString rest = equals < 0 ? distinguishedName : distinguishedName.mid(equals + 1);
  const qsizetype comma = rest.indexOf(QLatin1Char(','));
  return comma < 0 ? rest : rest.left(comma);
}

QString FormatDateValue(const QVariant& value, qint32 namedFormat) {
  QDateTime when;
  if (platform::com::kindOf(value) == platform::com::Kind::Date) {
    when = value.toDateTime();
  } else if (platform::com::kindOf(value) == platform::com::Kind::Text) {
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return QString();   // no form reads a date from nothing
    when = QDateTime::fromString(text, Qt::ISODate);
    // The ISO form was tried first; these are tried in turn until one fits the whole text. The
    // month comes before the day, so "3/4/2020" is the 4th of March, and "13/4/2020" fits none of
    // them. A form without a time gives midnight.
    for (const char* form : {"M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss", "M/d/yyyy"})
      if (!when.isValid()) when = QDateTime::fromString(text, QLatin1String(form));
  }
  // Values that are neither dates nor texts also arrive here with when still invalid, so Null or a
  // number gives an empty text and no error.
  if (!when.isValid()) return QString();
  switch (namedFormat) {
    case vbGeneralDate: return platform::runtime::generalDate(when);
    case vbLongDate:
      // Put together from its parts, with no leading zero on the day: weekday, month name and day,
      // then year, as in "Wednesday, March 4, 2020".
      return platform::runtime::dayName(when.date().dayOfWeek()) + QStringLiteral(", ") + platform::runtime::monthName(when.date().month()) +
             QLatin1Char(' ') + QString::number(when.date().day()) + QStringLiteral(", ") + QString::number(when.date().year());
    case vbShortDate: return platform::runtime::shortDate(when.date());
    case vbLongTime: return platform::runtime::longTime(when.time());
    // The short time uses the 24-hour clock without seconds, so seven minutes past three in the
    // afternoon is "15:07".
    case vbShortTime: return when.time().toString(QStringLiteral("HH:mm"));
    default: return QString();
  }
}

}  // namespace reporter::modMain
