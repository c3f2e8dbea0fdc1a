// Dates, times and names of the current locale.
#include "platform/runtime/locale.h"

#include "platform/runtime/localedata_p.h"

namespace platform::runtime {
namespace {

using detail::LocaleData;

// Pads only: a number of two or more digits comes back whole.
QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// One field of a date or time picture: `run` repeats of `c`.
QString field(QChar c, qsizetype run, const QDate& date, const QTime& time, const LocaleData& l) {
  // Hours 0 and 12 both leave remainder 0 and show as 12, so 00:30 reads 12:30 and 13:05 reads
  // 1:05.
  const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  switch (c.unicode()) {
  // A run of one or two gives the last two digits, 2008 as "08"; three or more give the full year.
  case 'y': return run >= 3 ? QString::number(date.year()) : twoDigits(date.year() % 100);
  case 'M':
    // Qt counts months and weekdays from 1, the name lists from 0, hence the - 1 here and below.
    if (run >= 4) return l.months.at(date.month() - 1);
    if (run == 3) return l.shortMonths.at(date.month() - 1);
    return run == 2 ? twoDigits(date.month()) : QString::number(date.month());
  case 'd':
    if (run >= 4) return l.days.at(date.dayOfWeek() - 1);
    if (run == 3) return l.shortDays.at(date.dayOfWeek() - 1);
    return run == 2 ? twoDigits(date.day()) : QString::number(date.day());
  case 'h': return run == 2 ? twoDigits(hour12) : QString::number(hour12);
  case 'H': return run == 2 ? twoDigits(time.hour()) : QString::number(time.hour());
  case 'm': return run == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
  case 's': return run == 2 ? twoDigits(time.second()) : QString::number(time.second());
  case 't': return time.hour() < 12 ? l.am : l.pm;
  // Separators such as '/' and ':' land here and keep their repeat count.
  default: return QString(run, c);
  }
}

// Expands a picture; text in single quotes is copied as it stands.
QString expand(const QString& picture, const QDate& date, const QTime& time, const LocaleData& l) {
  QString out;
  for (qsizetype i = 0; i < picture.size();) {
    const QChar c = picture.at(i);
    if (c == QLatin1Char('\'')) {
      const qsizetype end = picture.indexOf(QLatin1Char('\''), i + 1);
      // An unclosed quote copies the rest of the picture; stop + 1 then lies past the end and ends
      // the loop.
      const qsizetype stop = end < 0 ? picture.size() : end;
      out += picture.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    // Equal neighbours form one field, so "M/d/yyyy" reaches field() as M, /, d, / and yyyy.
    qsizetype run = 1;
    while (i + run < picture.size() && picture.at(i + run) == c) ++run;
    out += field(c, run, date, time, l);
    i += run;
  }
  return out;
}

}  // namespace

void setLocale(const QString& name) { detail::selectLocale(name); }
QString localeName() { return detail::currentLocale()->name; }

QString shortDate(const QDate& date) {
  // Holding the shared pointer keeps this snapshot alive for the whole expansion, even if
  // setLocale() replaces the current data meanwhile.
  const auto l = detail::currentLocale();
  return expand(l->shortDate, date, QTime(0, 0), *l);
}

QString longTime(const QTime& time) {
  const auto l = detail::currentLocale();
  return expand(l->longTime, zeroDate(), time, *l);
}

QString generalDate(const QDateTime& value) {
  const QDate date = value.date();
  const QTime time = value.time();
  // Tested before midnight, so a zero date at midnight yields "12:00:00 AM" rather than a short
  // date of 1899.
  if (date == zeroDate()) return longTime(time);
  if (time == QTime(0, 0)) return shortDate(date);
  return shortDate(date) + QLatin1Char(' ') + longTime(time);
}

QString dayName(int dayOfWeek, bool abbreviated) {
  if (dayOfWeek < 1 || dayOfWeek > 7) return {};
  const auto l = detail::currentLocale();
  return (abbreviated ? l->shortDays : l->days).at(dayOfWeek - 1);
}

QString monthName(int month, bool abbreviated) {
  if (month < 1 || month > 12) return {};
  const auto l = detail::currentLocale();
  return (abbreviated ? l->shortMonths : l->months).at(month - 1);
}

QChar decimalSeparator() { return detail::currentLocale()->decimal; }
QChar groupSeparator() { return detail::currentLocale()->group; }

}  // namespace platform::runtime
