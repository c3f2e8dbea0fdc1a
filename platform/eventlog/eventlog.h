// Classic event logs: the logs of a computer of the world and saved .evt files,
// read record by record in the platform's EVENTLOGRECORD layout (evtrecord.h).
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform::eventlog {

inline constexpr quint32 EVENTLOG_SEQUENTIAL_READ = 0x1;
inline constexpr quint32 EVENTLOG_SEEK_READ = 0x2;
inline constexpr quint32 EVENTLOG_FORWARDS_READ = 0x4;
inline constexpr quint32 EVENTLOG_BACKWARDS_READ = 0x8;

struct EventLogHandle;
struct CORVANA_PLATFORM_EXPORT EventLogClose {
  void operator()(EventLogHandle* h) const;
};
// Closing a handle is letting it go (CloseEventLog).
using EventLog = std::unique_ptr<EventLogHandle, EventLogClose>;

// Opens the classic log sourceName on server ("\\NAME", "NAME", "" = this
// computer). A log the computer does not have opens its Application log, as
// the platform does. ERROR_SUCCESS, ERROR_BAD_NETPATH, ERROR_ACCESS_DENIED,
// ERROR_INVALID_NAME, ERROR_FILE_NOT_FOUND (not even an Application log).
CORVANA_PLATFORM_EXPORT Status OpenEventLog(const QString& server, const QString& sourceName, EventLog& out);

// Opens a saved log. Without a server the file is one of this computer's: a
// path of the host's file system, or else a file of the world's local
// computer; with a server, a file of that computer. ERROR_SUCCESS,
// ERROR_FILE_NOT_FOUND, ERROR_EVENTLOG_FILE_CORRUPT (not a classic log file),
// and the errors of reaching the server.
CORVANA_PLATFORM_EXPORT Status OpenBackupEventLog(const QString& server, const QString& fileName, EventLog& out);

// Reads whole records into buffer (at most bufferSize bytes): flags are one of
// EVENTLOG_SEQUENTIAL_READ (on from the last record read) and
// EVENTLOG_SEEK_READ (from record recordOffset), with one of
// EVENTLOG_FORWARDS_READ and EVENTLOG_BACKWARDS_READ.
// ERROR_SUCCESS with bytesRead; ERROR_INSUFFICIENT_BUFFER with
// minNumberOfBytesNeeded the size of the next record; ERROR_HANDLE_EOF at the
// end; ERROR_INVALID_PARAMETER (bad flags, no record recordOffset);
// ERROR_INVALID_HANDLE.
CORVANA_PLATFORM_EXPORT Status ReadEventLog(const EventLog& log, quint32 flags, quint32 recordOffset, QByteArray& buffer, quint32 bufferSize,
                    quint32& bytesRead, quint32& minNumberOfBytesNeeded);

CORVANA_PLATFORM_EXPORT Status GetNumberOfEventLogRecords(const EventLog& log, quint32& out);
// The number of the oldest record (0 for an empty log).
CORVANA_PLATFORM_EXPORT Status GetOldestEventLogRecord(const EventLog& log, quint32& out);

// Writes the live log's records to backupFileName, a path on the log's own
// computer: a .evt file, or on a Vista or later computer a saved channel log
// (.evtx) whatever the file's name. ERROR_SUCCESS, ERROR_ALREADY_EXISTS,
// ERROR_INVALID_NAME, ERROR_INVALID_HANDLE (not a live log).
CORVANA_PLATFORM_EXPORT Status BackupEventLog(const EventLog& log, const QString& backupFileName);
// Backs the log up first when backupFileName is not empty, then empties it.
CORVANA_PLATFORM_EXPORT Status ClearEventLog(const EventLog& log, const QString& backupFileName);

CORVANA_PLATFORM_EXPORT Status CloseEventLog(EventLog& log);

}  // namespace platform::eventlog
