/*
 * Turns a shutdown request into a downtime window on the target computer's row. The name is
 * resolved first, then the delay is checked, and the stored window is read and replaced under one
 * change.
 */
#include "platform/system/shutdown.h"

#include "platform/runtime/clock.h"
#include "platform/system/systemstore_p.h"
#include "platform/world/internal.h"

namespace platform::system {

Status InitiateSystemShutdown(const QString& machine, const QString& message, quint32 timeoutSeconds, bool forceAppsClosed,
                              bool rebootAfterShutdown) {
  Q_UNUSED(message);
  Q_UNUSED(forceAppsClosed);
  if (world::bareName(machine).isEmpty()) return ERROR_INVALID_PARAMETER;
  world::Target t;
  if (const Status s = world::reach(machine, "InitiateSystemShutdown", t)) return s;
  if (t.local) return ERROR_ACCESS_DENIED;
  if (timeoutSeconds > kMaxShutdownTimeout) return ERROR_INVALID_PARAMETER;
  return world::guarded([&]() -> Status {
    world::Change tx;
    const Downtime now = downtimeOf(t);
    if (now.legacy) return ERROR_NOT_SUPPORTED;
    const qint64 at = runtime::nowUtc().toMSecsSinceEpoch();
    // A start of 0 (none) or one already past lets the request through, and its window is
    // overwritten.
    if (now.from > at) return ERROR_SHUTDOWN_IN_PROGRESS;
    // Widened before multiplying, since the longest delay in milliseconds exceeds 32 bits. A
    // 30-second delay with restart gives at + 30000 and at + 120000.
    const qint64 from = at + qint64(timeoutSeconds) * 1000;
    scheduleDowntime(t, from, rebootAfterShutdown ? from + qint64(kRestartSeconds) * 1000 : 0);
    tx.commit();
    return ERROR_SUCCESS;
  });
}

}  // namespace platform::system
