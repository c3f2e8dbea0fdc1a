// Private to the log families: saving a log backup on the log's computer.
#pragma once

#include "platform/private.h"
#include "platform/status.h"
#include "platform/world/internal.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace platform::eventlog {

// Writes what bytes() makes to path on the computer, a drive path
// ("C:\WINDOWS\x.evt") where no file lies yet. ERROR_SUCCESS,
// ERROR_INVALID_NAME, ERROR_ALREADY_EXISTS.
CORVANA_PLATFORM_INTERNAL_EXPORT Status saveLogBackup(const world::Target& computer, const QString& path, const std::function<QByteArray()>& bytes);

// A computer that keeps its logs as channels (Vista or later) backs a log up
// as a saved channel log. The channel family, which writes those, hands this
// family its writer when the platform library loads: it gives the backup of
// the log, or nothing when the computer keeps classic logs.
using ChannelBackup = std::function<std::optional<QByteArray>(const world::Target& computer, qint64 logId)>;
CORVANA_PLATFORM_INTERNAL_EXPORT bool setChannelBackup(ChannelBackup backup);
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<QByteArray> channelBackup(const world::Target& computer, qint64 logId);

}  // namespace platform::eventlog
