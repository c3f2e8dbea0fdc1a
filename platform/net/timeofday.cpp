#include "platform/net/timeofday.h"

#include "platform/net/computercall_p.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/timezone.h"
#include "platform/world/db.h"

namespace platform::net {

namespace {

struct Clock {
  qint64 offsetSeconds = 0;
  qint64 biasMinutes = 0;   // west of GMT
};

Clock clockOf(qint64 computerId) {
  world::Stmt s(world::db(), "SELECT clockOffset, tzBias FROM computers WHERE id = ?1");
  s.bind(1, computerId);
  return s.step() ? Clock{s.integer(0), s.integer(1)} : Clock{};
}

// The computer that runs the program is the world's local machine: its zone is
// the local zone. An undefined zone (-1) counts as GMT.
std::optional<int> localMachineBias() {
  if (!world::isOpen() || world::localComputerId() == 0) return std::nullopt;
  try {
    const qint64 bias = clockOf(world::localComputerId()).biasMinutes;
    return int(bias == -1 ? 0 : bias);
  } catch (const world::DbError&) {
    return std::nullopt;
  }
}

const bool localZoneFromWorld = (runtime::setLocalBiasSource(localMachineBias), true);

}  // namespace

QDateTime serverTimeUtc(qint64 computerId) {
  return runtime::nowUtc().addSecs(clockOf(computerId).offsetSeconds);
}

QDateTime serverLocalTime(qint64 computerId) {
  const Clock c = clockOf(computerId);
  // An undefined zone (-1) counts as GMT.
  const qint64 bias = c.biasMinutes == -1 ? 0 : c.biasMinutes;
  return runtime::nowUtc().addSecs(c.offsetSeconds - bias * 60);
}

Status NetRemoteTOD(const QString& server, TimeOfDayInfo& out) {
  return onComputer(server, "NetRemoteTOD", [&](const world::Target& t) -> Status {
    const QDateTime now = serverTimeUtc(t.computerId);
    const QDate date = now.date();
    const QTime time = now.time();
    out = TimeOfDayInfo{};
    out.elapsedt = quint32(now.toSecsSinceEpoch());
    out.msecs = quint32(now.toMSecsSinceEpoch() % 86400000);
    out.hours = quint32(time.hour());
    out.mins = quint32(time.minute());
    out.secs = quint32(time.second());
    out.hunds = quint32(time.msec() / 10);
    out.timezone = qint32(clockOf(t.computerId).biasMinutes);
    out.day = quint32(date.day());
    out.month = quint32(date.month());
    out.year = quint32(date.year());
    out.weekday = quint32(date.dayOfWeek() % 7);
    return NERR_Success;
  });
}

}  // namespace platform::net
