/*
 * Converts between times and their text forms; StampToDate reads back what DateToStamp writes, to
 * the whole second.
 */
#include "console/core/datetime.h"

#include <QStringList>

namespace modMain {

QString SecondsToHMS(qint32 seconds) {
  // A negative count shows as "00:00:00"; hours may outgrow two digits, so 360000 gives
  // "100:00:00".
  const qint64 n = qMax<qint64>(seconds, 0);
  return QStringLiteral("%1:%2:%3")
      .arg(n / 3600, 2, 10, QLatin1Char('0'))
      .arg((n % 3600) / 60, 2, 10, QLatin1Char('0'))
      .arg(n % 60, 2, 10, QLatin1Char('0'));
}

QString DateToStamp(const QDateTime& date) {
  const QDate d = date.date();
  const QTime t = date.time();
  return QStringLiteral("%1_%2_%3_%4_%5_%6")
      .arg(d.month()).arg(d.day()).arg(d.year()).arg(t.hour()).arg(t.minute()).arg(t.second());
}

std::optional<QDateTime> StampToDate(const QString& stamp) {
  const QStringList parts = stamp.split(QLatin1Char('_'));
  if (parts.size() < 6) return std::nullopt;
  int n[6];
  for (int i = 0; i < 6; ++i) {
    bool ok = false;
    // Spaces around a part are accepted, and parts after the sixth are ignored.
    n[i] = parts.at(i).trimmed().toShort(&ok);
    if (!ok) return std::nullopt;
  }
  const QDate date(n[2], n[0], n[1]);
  // Only the date must exist: "1_31_2024_25_0_0" passes and becomes 1 February 2024, 01:00.
  if (!date.isValid() || n[3] < 0 || n[4] < 0 || n[5] < 0) return std::nullopt;
  // Hours, minutes and seconds are added, so 25 hours is the next day.
  return QDateTime(date, QTime(0, 0)).addSecs(qint64(n[3]) * 3600 + qint64(n[4]) * 60 + n[5]);
}

}  // namespace modMain
