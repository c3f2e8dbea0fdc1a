#include "platform/runtime/localedata_p.h"

#include <QLocale>
#include <QRegularExpression>

#include <mutex>

namespace platform::runtime::detail {
namespace {

// United States English as Windows sets it up: pinned here rather than taken
// from the CLDR data that Qt ships, whose short date has a two-digit year.
LocaleData usEnglish() {
  LocaleData d;
  d.name = QStringLiteral("en-US");
  d.shortDate = QStringLiteral("M/d/yyyy");
  d.longTime = QStringLiteral("h:mm:ss tt");
  d.am = QStringLiteral("AM");
  d.pm = QStringLiteral("PM");
  d.decimal = QLatin1Char('.');
  d.group = QLatin1Char(',');
  d.days = {QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
            QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"),
            QStringLiteral("Sunday")};
  for (const QString& day : d.days) d.shortDays << day.left(3);
  d.months = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
              QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
              QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
              QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
  for (const QString& month : d.months) d.shortMonths << month.left(3);
  return d;
}

// Any other locale from Qt's data, turned into the pictures above: a
// four-digit year, no time zone, "tt" for the AM/PM designator.
LocaleData fromQt(const QLocale& locale) {
  LocaleData d;
  d.name = locale.name().replace(QLatin1Char('_'), QLatin1Char('-'));
  d.shortDate = locale.dateFormat(QLocale::ShortFormat);
  if (!d.shortDate.contains(QLatin1String("yyyy")))
    d.shortDate.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
  d.longTime = locale.timeFormat(QLocale::LongFormat);
  d.longTime.remove(QRegularExpression(QStringLiteral("\\s*t+")));
  d.longTime.replace(QRegularExpression(QStringLiteral("AP|ap|A|a")), QStringLiteral("tt"));
  d.longTime = d.longTime.trimmed();
  d.am = locale.amText();
  d.pm = locale.pmText();
  d.decimal = locale.decimalPoint().at(0);
  d.group = locale.groupSeparator().at(0);
  for (int i = 1; i <= 7; ++i) {
    d.days << locale.dayName(i, QLocale::LongFormat);
    d.shortDays << locale.dayName(i, QLocale::ShortFormat);
  }
  for (int i = 1; i <= 12; ++i) {
    d.months << locale.monthName(i, QLocale::LongFormat);
    d.shortMonths << locale.monthName(i, QLocale::ShortFormat);
  }
  return d;
}

std::shared_ptr<const LocaleData> load(const QString& name) {
  const QLocale locale = name.isEmpty() ? QLocale::system() : QLocale(name);
  const bool us = locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates;
  // The C locale, and names Qt does not know, also fall back to en-US.
  const bool unknown = locale.language() == QLocale::C;
  return std::make_shared<const LocaleData>(us || unknown ? usEnglish() : fromQt(locale));
}

std::mutex mutex;
std::shared_ptr<const LocaleData> current;

}  // namespace

std::shared_ptr<const LocaleData> currentLocale() {
  std::lock_guard lock(mutex);
  if (!current) current = load({});
  return current;
}

void selectLocale(const QString& name) {
  auto data = load(name);
  std::lock_guard lock(mutex);
  current = std::move(data);
}

}  // namespace platform::runtime::detail
