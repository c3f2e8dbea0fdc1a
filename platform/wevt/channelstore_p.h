// Private to the channel family: the channels of the world and their events.
#pragma once

#include "platform/private.h"

#include "platform/wevt/evtxfile.h"
#include "platform/wevt/evtxxml.h"
#include "platform/wevt/query_p.h"
#include "platform/world/internal.h"

#include <functional>
#include <optional>
#include <vector>

namespace platform::wevt::store {

CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<qint64> findChannel(const world::Target& computer, const QString& name);
struct ChannelSettings {
  QString name;
  bool enabled = true;
  quint64 maxSize = 0;     // bytes
  quint64 retention = 0;   // seconds old events are kept; 0: overwritten as needed
};
CORVANA_PLATFORM_INTERNAL_EXPORT ChannelSettings channelSettings(qint64 channelId);
// The record numbers of the events that pass filter (none: every one), oldest first.
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<quint64> matchingRecords(qint64 channelId, const Filter* filter);
// The events of those numbers as trees, with the channel's name, handed to
// take in the order of numbers; a number the channel no longer holds is passed over.
CORVANA_PLATFORM_INTERNAL_EXPORT void eventsOf(qint64 channelId, const QString& channel, const std::vector<quint64>& numbers,
                                               const std::function<void(Node)>& take);
// Every event of the channel that passes filter (none: every one), oldest
// first, with its record number and the time it was written.
CORVANA_PLATFORM_INTERNAL_EXPORT void eachEvent(qint64 channelId, const Filter* filter, const std::function<void(const EvtxRecord&)>& take);
CORVANA_PLATFORM_INTERNAL_EXPORT quint64 recordCount(qint64 channelId);
CORVANA_PLATFORM_INTERNAL_EXPORT quint64 oldestRecord(qint64 channelId);
// The times (file times, UTC) of a log file.
struct LogTimes {
  quint64 created = 0, accessed = 0, written = 0;
};
// A channel's: its first event's writing made it and its newest event's last
// wrote it; the world keeps no reads, so that is its last access as well. An
// empty channel has the times of 1970.
CORVANA_PLATFORM_INTERNAL_EXPORT LogTimes logTimes(qint64 channelId);
// The computer's operating-system major version.
CORVANA_PLATFORM_INTERNAL_EXPORT int osMajor(const world::Target& computer);

}  // namespace platform::wevt::store
