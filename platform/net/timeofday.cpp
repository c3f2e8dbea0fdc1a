#include "platform/net/timeofday.h"

#include "platform/net/computercall_p.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/timezone.h"
#include "platform/net/netstore_p.h"
#include "platform/world/internal.h"
#include "platform/world/unchangedcache_p.h"

namespace platform::net {

namespace {

// The computer that runs the program is the world's local machine: its zone is
// the local zone. An undefined zone (-1) counts as GMT; a zone whose changes
// do not read keeps standard time.
std::optional<runtime::ZoneRules> zoneOf(const std::optional<store::Clock>& clock) {
  if (!clock) return std::nullopt;
  runtime::ZoneRules zone;
  zone.bias = int(clock->biasMinutes == -1 ? 0 : clock->biasMinutes);
  zone.daylightBias = int(clock->daylightBiasMinutes);
  zone.daylightStart = runtime::ZoneChange::parse(clock->daylightStart);
  zone.standardStart = runtime::ZoneChange::parse(clock->standardStart);
  return zone;
}

std::optional<runtime::ZoneRules> localMachineZone() {
  if (!world::isOpen()) return std::nullopt;
  // Every local time worked out asks for it: kept while the world is unchanged.
  static world::UnchangedCache<int, std::optional<runtime::ZoneRules>> kept;
  return world::guarded<std::optional<runtime::ZoneRules>>([] { return kept.get(0, [] { return zoneOf(store::localClock()); }); },
                                                           std::nullopt, std::nullopt);
}

const bool localZoneFromWorld = (runtime::setLocalZoneSource(localMachineZone), true);

}  // namespace

QDateTime serverTimeUtc(const world::Target& t) {
  return runtime::nowUtc().addSecs(store::clockOf(t).offsetSeconds);
}

QDateTime serverLocalTime(const world::Target& t) {
  const store::Clock c = store::clockOf(t);
  // An undefined zone (-1) counts as GMT.
  const qint64 bias = c.biasMinutes == -1 ? 0 : c.biasMinutes;
  return runtime::nowUtc().addSecs(c.offsetSeconds - bias * 60);
}

Status NetRemoteTOD(const QString& server, TimeOfDayInfo& out) {
  return onComputer(server, "NetRemoteTOD", [&](const world::Target& t) -> Status {
    const QDateTime now = serverTimeUtc(t);
    const QDate date = now.date();
    const QTime time = now.time();
    out = TimeOfDayInfo{};
    out.elapsedt = quint32(now.toSecsSinceEpoch());
    out.msecs = quint32(now.toMSecsSinceEpoch() % 86400000);
    out.hours = quint32(time.hour());
    out.mins = quint32(time.minute());
    out.secs = quint32(time.second());
    out.hunds = quint32(time.msec() / 10);
    out.timezone = qint32(store::clockOf(t).biasMinutes);
    out.day = quint32(date.day());
    out.month = quint32(date.month());
    out.year = quint32(date.year());
    out.weekday = quint32(date.dayOfWeek() % 7);
    return NERR_Success;
  });
}

}  // namespace platform::net
