/*
 * Converts moments to local time with the rules of an installed source, or with the host's zone
 * when the source gives none. Every lookup asks the source again, so a changed zone shows at the
 * next call. A yearly change is parsed from text, resolved to a date in a given year and compared
 * in UTC to pick the standard or daylight bias.
 */
#include "platform/runtime/timezone.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <mutex>
#include <utility>

namespace platform::runtime {

namespace {

std::mutex& sourceMutex() {
  static std::mutex m;
  return m;
}

LocalZoneSource& installedSource() {
  static LocalZoneSource source;
  return source;
}

std::optional<ZoneRules> sourcedZone() {
  // The source is copied under the lock but called after its release: the mutex is not recursive,
  // so a source that called setLocalZoneSource would otherwise deadlock.
  LocalZoneSource source;
  {
    std::lock_guard lock(sourceMutex());
    source = installedSource();
  }
  return source ? source() : std::nullopt;
}

}  // namespace

std::optional<ZoneChange> ZoneChange::parse(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^M(\\d{1,2})\\.([1-5])\\.([0-6])/(\\d{1,2})(?::(\\d{2}))?$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return std::nullopt;
  // A missing minute part is captured as empty text and converts to 0, so "M3.5.0/1" gives minute
  // 60.
  ZoneChange c{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
               m.captured(4).toInt() * 60 + m.captured(5).toInt()};
  if (c.month < 1 || c.month > 12 || c.minute >= 24 * 60) return std::nullopt;
  return c;
}

// October 2026 starts on a Thursday, so its first Sunday is the 4th; week 5 adds 28 days, lands on
// 1 November and steps back to the 25th.
QDateTime ZoneChange::in(int year) const {
  const QDate first(year, month, 1);
  // Qt counts Monday 1 to Sunday 7; the change counts Sunday 0.
  QDate day = first.addDays((weekday - first.dayOfWeek() % 7 + 7) % 7 + 7 * (week - 1));
  while (day.month() != month) day = day.addDays(-7);   // week 5: the last one of the month
  return QDateTime(day, QTime(0, 0), QTimeZone::utc()).addSecs(qint64(minute) * 60);
}

int ZoneRules::biasAt(const QDateTime& moment) const {
  if (!daylightStart || !standardStart) return bias;
  const QDateTime utc = moment.toUTC();
  // The year is the one in local standard time: at bias -600, 15:00 UTC on 31 December already
  // belongs to the next year.
  const int year = utc.addSecs(-qint64(bias) * 60).date().year();
  // Local times of the changes, as UTC: local + bias in effect before each.
  const QDateTime daylightBegins = daylightStart->in(year).addSecs(qint64(bias) * 60);
  const QDateTime standardBegins = standardStart->in(year).addSecs(qint64(bias + daylightBias) * 60);
  // When daylight time spans the new year, its start falls later in the year than its end, so the
  // moment is in daylight time after the one or before the other.
  const bool inDaylight = daylightBegins < standardBegins ? utc >= daylightBegins && utc < standardBegins
                                                          : utc >= daylightBegins || utc < standardBegins;
  return inDaylight ? bias + daylightBias : bias;
}

int localBias() {
  if (const auto zone = sourcedZone()) return zone->bias;
  // Qt gives seconds ahead of UTC and the bias counts minutes behind, hence the sign: 32400
  // becomes -540.
  return -QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTimeUtc()) / 60;
}

int localBiasAt(const QDateTime& moment) {
  if (const auto zone = sourcedZone()) return zone->biasAt(moment);
  return -QTimeZone::systemTimeZone().offsetFromUtc(moment) / 60;
}

QDateTime toLocal(const QDateTime& moment) {
  if (const auto zone = sourcedZone()) return moment.toOffsetFromUtc(-zone->biasAt(moment) * 60);
  return moment.toLocalTime();
}

LocalZoneSource setLocalZoneSource(LocalZoneSource source) {
  std::lock_guard lock(sourceMutex());
  return std::exchange(installedSource(), std::move(source));
}

}  // namespace platform::runtime
