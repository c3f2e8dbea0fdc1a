// Private to the classic log family: the classic logs of the world, their
// records, and the files computers keep (message files, backups).
#pragma once

#include "platform/private.h"

#include "platform/eventlog/evtrecord.h"
#include "platform/world/internal.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform::eventlog::store {

// The log of that name on the computer (a classic log, or a channel of a Vista or later computer).
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<qint64> findClassicLog(const world::Target& computer, const QString& name);
CORVANA_PLATFORM_INTERNAL_EXPORT quint32 recordCount(qint64 logId);
// The number of the oldest record; 0 when the log is empty.
CORVANA_PLATFORM_INTERNAL_EXPORT quint32 oldestRecord(qint64 logId);
// Up to limit records from number on (itself included), in the direction
// asked, handed to take one at a time until it answers false.
CORVANA_PLATFORM_INTERNAL_EXPORT void readRecords(qint64 logId, quint32 number, bool forwards, int limit,
                                                  const std::function<bool(const EventRecord&)>& take);
// Every record, oldest first, one at a time.
CORVANA_PLATFORM_INTERNAL_EXPORT void eachRecord(qint64 logId, const std::function<void(const EventRecord&)>& take);
CORVANA_PLATFORM_INTERNAL_EXPORT void clearRecords(qint64 logId);

// A computer's system root folder ("C:\WINDOWS").
CORVANA_PLATFORM_INTERNAL_EXPORT QString systemRoot(const world::Target& computer);
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<QByteArray> readFile(const world::Target& computer, const QString& path);
CORVANA_PLATFORM_INTERNAL_EXPORT bool fileExists(const world::Target& computer, const QString& path);
CORVANA_PLATFORM_INTERNAL_EXPORT void writeFile(const world::Target& computer, const QString& path, const QByteArray& data);
// False when there was no such file.
CORVANA_PLATFORM_INTERNAL_EXPORT bool deleteFile(const world::Target& computer, const QString& path);

}  // namespace platform::eventlog::store
