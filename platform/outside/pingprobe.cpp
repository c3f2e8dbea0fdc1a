/*
 * Answers ping queries from the stored computers and turns both an unknown host and a database
 * error into 0. GetHostAddress only looks a name up, while TraceHost also needs the host to answer
 * an echo.
 */
#include "platform/outside/pingprobe.h"

#include "platform/outside/echo_p.h"
#include "platform/outside/pingprobestore_p.h"
#include "platform/world/internal.h"

namespace platform::outside {

qint32 PingProbe::GetHostAddress(const QString& HostName, QString& Address) {
  const QString name = world::bareName(HostName);
  if (name.isEmpty()) return 0;
  try {
    const auto host = pingstore::hostNamed(name);
    if (!host) return 0;
    Address = host->address;
    return 1;
  } catch (const world::DbError&) {
    return 0;
  }
}

qint32 PingProbe::TraceHost(const QString& Address, qint32& RoundTripMs, qint32& Hops) {
  try {
    const auto host = pingstore::hostAt(Address);
    if (!host || !answersEcho(host->name)) return 0;
    // The outputs are raised to at least 0 ms and 1 hop.
    RoundTripMs = qMax(0, host->delayMs);
    Hops = qMax(1, host->hops);
    return 1;
  } catch (const world::DbError&) {
    return 0;
  }
}

com::Object CreatePingProbe() { return com::Object::wrap(new PingProbe, true); }

}  // namespace platform::outside
