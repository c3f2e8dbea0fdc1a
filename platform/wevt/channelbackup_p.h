// Private to the channel family: a channel of the world written as a saved
// channel log (.evtx), as exports write it. Log backups of computers that
// keep their logs as channels (Vista or later) are written the same way,
// whatever their file's name: this family hands that writer to the classic
// log family (eventlog/logbackup_p.h) when the platform library loads.
#pragma once

#include "platform/private.h"

#include "platform/wevt/query_p.h"

#include <QByteArray>

namespace platform::wevt {

// The channel's events that pass filter (none: every one), oldest first, as a
// complete .evtx file.
CORVANA_PLATFORM_INTERNAL_EXPORT QByteArray channelLogBytes(qint64 channelId, const Filter* filter);

}  // namespace platform::wevt
