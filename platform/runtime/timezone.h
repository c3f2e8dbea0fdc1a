// The time zone of the computer this program runs on. That computer is the
// world's local machine, not the Linux host: the platform installs a source
// that reads the local machine's zone from the world, and every local time
// (the clock's now(), dates shown as local, logon-hour rotation) uses it.
// Without a source, or while it knows none, the host's zone counts.
#pragma once

#include "platform/export.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace platform::runtime {

// GetTimeZoneInformation's standard bias in minutes, where GMT = local time +
// bias (daylight saving is not applied): -60 for GMT+1, 300 for GMT-5.
CORVANA_PLATFORM_EXPORT int localBias();

// A moment as the local computer's clock shows it.
CORVANA_PLATFORM_EXPORT QDateTime toLocal(const QDateTime& moment);

// Where the local bias comes from; the source answers nullopt when it knows
// none; an empty function stands for the host's zone. Answers the source it
// replaces. Safe to call from any thread.
using LocalBiasSource = std::function<std::optional<int>()>;
CORVANA_PLATFORM_EXPORT LocalBiasSource setLocalBiasSource(LocalBiasSource source);

}  // namespace platform::runtime
