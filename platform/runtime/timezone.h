// The time zone of the computer this program runs on. That computer is the
// world's local machine, not the Linux host: the platform installs a source
// that reads the local machine's zone from the world, and every local time
// (the clock's now(), dates shown as local, logon-hour rotation) uses it.
// Without a source, or while it knows none, the host's zone counts.
#pragma once

#include "platform/export.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace platform::runtime {

// When a zone changes between standard and daylight time each year, as
// TIME_ZONE_INFORMATION gives it: the week'th (1 to 4, 5 the last) weekday
// (0 Sunday) of the month, at minute of that local day.
struct CORVANA_PLATFORM_EXPORT ZoneChange {
  int month = 0, week = 0, weekday = 0, minute = 0;
  // Parses "M3.5.0/2" or "M10.5.0/3:00" (month.week.weekday/hour[:minute]);
  // nothing for any other text or a value out of range.
  static std::optional<ZoneChange> parse(const QString& text);
  // The local date and time of the change in that year.
  QDateTime in(int year) const;
};

// A zone: its standard bias in minutes (GMT = local time + bias), and when
// it has daylight time, the bias added then (-60 for one hour ahead) and the
// two yearly changes (daylight starts in local standard time, standard
// starts in local daylight time).
struct CORVANA_PLATFORM_EXPORT ZoneRules {
  int bias = 0;
  int daylightBias = 0;
  std::optional<ZoneChange> daylightStart, standardStart;
  // The bias in effect at the moment: bias + daylightBias inside daylight
  // time, else bias.
  int biasAt(const QDateTime& moment) const;
};

// GetTimeZoneInformation's standard bias in minutes, where GMT = local time +
// bias (daylight saving is not applied): -60 for GMT+1, 300 for GMT-5.
CORVANA_PLATFORM_EXPORT int localBias();
// The local bias in effect at the moment, daylight saving applied.
CORVANA_PLATFORM_EXPORT int localBiasAt(const QDateTime& moment);

// A moment as the local computer's clock shows it.
CORVANA_PLATFORM_EXPORT QDateTime toLocal(const QDateTime& moment);

// Where the local zone comes from; the source answers nullopt when it knows
// none; an empty function stands for the host's zone. Answers the source it
// replaces. Safe to call from any thread.
using LocalZoneSource = std::function<std::optional<ZoneRules>()>;
CORVANA_PLATFORM_EXPORT LocalZoneSource setLocalZoneSource(LocalZoneSource source);

}  // namespace platform::runtime
