#include "console/logs-reports-ui/eventdates.h"

#include "platform/runtime/clock.h"
#include "platform/runtime/locale.h"
#include "console/core/datetime.h"

#include <optional>

namespace eventdates {

namespace {

namespace runtime = platform::runtime;

bool isStamp(const QString& text) { return text.contains(QLatin1Char('_')); }

// A number taken from 1-based characters from..to of the text.
std::optional<int> field(const QString& text, int from, int to) {
  bool ok = false;
  const int n = text.mid(from - 1, to - from + 1).trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

int monthNumber(const QString& abbreviation) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const QString upper = abbreviation.toUpper();
  for (int m = 0; m < 12; ++m)
    if (upper == QLatin1String(kMonths[m])) return m + 1;
  return 0;
}

struct Parts {
  QDate date;
  qint64 seconds = 0;   // into the day; may run past it as the classic arithmetic allows
};

// The ctime text by character positions. Month 0 (an unknown abbreviation)
// and day 0 fall back into the month or year before, as date arithmetic does.
std::optional<Parts> classicParts(const QString& text) {
  const auto day = field(text, 9, 10), hours = field(text, 12, 13), minutes = field(text, 15, 16), seconds = field(text, 18, 19),
             year = field(text, 21, 24);
  if (!day || !hours || !minutes || !seconds || !year || *year < 100 || *year > 9999) return std::nullopt;
  const QDate date = QDate(*year, 1, 1).addMonths(monthNumber(text.mid(4, 3)) - 1).addDays(*day - 1);
  if (!date.isValid()) return std::nullopt;
  return Parts{date, qint64(*hours) * 3600 + qint64(*minutes) * 60 + *seconds};
}

}  // namespace

QString FixDate(const QString& CPlusDate) {
  if (isStamp(CPlusDate)) {
    const std::optional<QDateTime> t = modMain::StampToDate(CPlusDate);
    return t ? runtime::generalDate(*t) : QString();
  }
  const std::optional<Parts> p = classicParts(CPlusDate);
  if (!p || p->seconds < 0 || p->seconds >= 86400) return QString();
  return runtime::shortDate(p->date) + QLatin1Char(' ') + runtime::longTime(QTime(0, 0).addSecs(int(p->seconds)));
}

QDateTime ParseEventDate(const QString& text) {
  if (isStamp(text)) {
    const std::optional<QDateTime> t = modMain::StampToDate(text);
    return t ? *t : runtime::clock().now();
  }
  const std::optional<Parts> p = classicParts(text);
  return p ? QDateTime(p->date, QTime(0, 0)).addSecs(p->seconds) : runtime::clock().now();
}

}  // namespace eventdates
