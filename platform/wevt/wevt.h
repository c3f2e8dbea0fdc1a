// Windows Event Log channels: sessions, queries over a channel of a computer
// of the world or over a saved .evtx file, batches of events, seeking,
// rendering of system values, user values and XML, log information and
// channel configuration. Every object is an EVT_HANDLE; EvtClose lets it go.
// Calls answer the platform's numbers; results come back whole (no
// buffer-size round trip).
#pragma once

#include "platform/export.h"

#include "platform/status.h"
#include "platform/wevt/evtxvalue.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::wevt {

struct EvtObject;
using EVT_HANDLE = std::shared_ptr<EvtObject>;

inline constexpr quint32 EvtQueryChannelPath = 0x1;
inline constexpr quint32 EvtQueryFilePath = 0x2;
inline constexpr quint32 EvtQueryForwardDirection = 0x100;
inline constexpr quint32 EvtQueryReverseDirection = 0x200;
inline constexpr quint32 EvtQueryTolerateQueryErrors = 0x1000;

inline constexpr quint32 EvtSeekRelativeToFirst = 1;

inline constexpr quint32 EvtRenderContextValues = 0;
inline constexpr quint32 EvtRenderContextSystem = 1;
inline constexpr quint32 EvtRenderContextUser = 2;

inline constexpr quint32 EvtOpenChannelPath = 1;
inline constexpr quint32 EvtOpenFilePath = 2;

inline constexpr quint32 EvtExportLogChannelPath = 0x1;
inline constexpr quint32 EvtExportLogTolerateQueryErrors = 0x1000;

inline constexpr quint32 EvtChannelConfigEnabled = 0;
inline constexpr quint32 EvtChannelConfigType = 2;
inline constexpr quint32 EvtChannelLoggingConfigRetention = 6;
inline constexpr quint32 EvtChannelLoggingConfigAutoBackup = 7;
inline constexpr quint32 EvtChannelLoggingConfigMaxSize = 8;
inline constexpr quint32 EvtChannelLoggingConfigLogFilePath = 9;

inline constexpr quint32 EvtLogCreationTime = 0;
inline constexpr quint32 EvtLogLastAccessTime = 1;
inline constexpr quint32 EvtLogLastWriteTime = 2;
inline constexpr quint32 EvtLogFileSize = 3;
inline constexpr quint32 EvtLogAttributes = 4;
inline constexpr quint32 EvtLogNumberOfLogRecords = 5;
inline constexpr quint32 EvtLogOldestRecordNumber = 6;
inline constexpr quint32 EvtLogFull = 7;

inline constexpr Status ERROR_EVT_QUERY_RESULT_STALE = 15011;
inline constexpr Status ERROR_EVT_MESSAGE_NOT_FOUND = 15027;
inline constexpr Status ERROR_EVT_PUBLISHER_METADATA_NOT_FOUND = 15002;
inline constexpr Status ERROR_EVT_UNRESOLVED_VALUE_INSERT = 15029;

inline constexpr quint32 EvtFormatMessageEvent = 1;
inline constexpr quint32 EvtFormatMessageLevel = 2;
inline constexpr quint32 EvtFormatMessageTask = 3;
inline constexpr quint32 EvtFormatMessageOpcode = 4;
inline constexpr quint32 EvtFormatMessageKeyword = 5;

// A remote session for server. ERROR_SUCCESS, ERROR_BAD_NETPATH, ERROR_ACCESS_DENIED,
// RPC_S_SERVER_UNAVAILABLE (a computer older than Vista has no channels).
CORVANA_PLATFORM_EXPORT Status EvtOpenSession(const QString& server, EVT_HANDLE& out);

// A query over the channel path (EvtQueryChannelPath) of the session's
// computer (none: this computer) or the file path (EvtQueryFilePath, always
// on this computer). query is "*" or an XPath filter of the form
//   *[System[Provider[@Name='x'] and (EventID=4624 or EventID=4625) and EventRecordID>=10 and Level<=3]]
// (comparisons = != < <= > >= over EventID, EventRecordID, Level, Task,
// Opcode; and, or and parentheses). ERROR_SUCCESS,
// ERROR_EVT_CHANNEL_NOT_FOUND, ERROR_FILE_NOT_FOUND, ERROR_EVT_INVALID_QUERY,
// ERROR_INVALID_PARAMETER.
CORVANA_PLATFORM_EXPORT Status EvtQuery(const EVT_HANDLE& session, const QString& path, const QString& query, quint32 flags, EVT_HANDLE& out);
// Up to count next events. ERROR_SUCCESS (at least one), ERROR_NO_MORE_ITEMS.
CORVANA_PLATFORM_EXPORT Status EvtNext(const EVT_HANDLE& resultSet, quint32 count, std::vector<EVT_HANDLE>& events);
// Moves the result set to position (from the first event). ERROR_SUCCESS, ERROR_INVALID_PARAMETER.
CORVANA_PLATFORM_EXPORT Status EvtSeek(const EVT_HANDLE& resultSet, qint64 position, quint32 flags);

// A render context of value paths ("Event/System/Provider/@Name",
// "Event/System/EventID", "Event/EventData/Data[@Name='TargetUserName']"),
// or of every system or user value.
CORVANA_PLATFORM_EXPORT Status EvtCreateRenderContext(const QStringList& valuePaths, quint32 flags, EVT_HANDLE& out);
// The event's values through the context: one per path (Null when absent).
CORVANA_PLATFORM_EXPORT Status EvtRender(const EVT_HANDLE& context, const EVT_HANDLE& event, std::vector<Value>& values);
// The event as the platform's XML.
CORVANA_PLATFORM_EXPORT Status EvtRenderXml(const EVT_HANDLE& event, QString& xml);

// Writes the events of the channel path of the session's computer (none:
// this computer) that pass query to targetFilePath, a path on that computer,
// as a saved channel log (.evtx). ERROR_SUCCESS, ERROR_EVT_CHANNEL_NOT_FOUND,
// ERROR_EVT_INVALID_QUERY, ERROR_ALREADY_EXISTS, ERROR_INVALID_NAME,
// ERROR_INVALID_PARAMETER (not a channel path).
CORVANA_PLATFORM_EXPORT Status EvtExportLog(const EVT_HANDLE& session, const QString& path, const QString& query, const QString& targetFilePath,
                                            quint32 flags);

// A channel's configuration on the session's computer (none: this computer),
// flags 0. ERROR_SUCCESS, ERROR_EVT_CHANNEL_NOT_FOUND, ERROR_INVALID_PARAMETER.
CORVANA_PLATFORM_EXPORT Status EvtOpenChannelConfig(const EVT_HANDLE& session, const QString& channelPath, quint32 flags, EVT_HANDLE& out);
// One setting of it: enabled, retention (old events are kept, not
// overwritten) and automatic backup as Booleans, the type (0, an
// administrative channel) as UInt32, the maximum size in bytes as UInt64, the
// log file's path as a string; the other identifiers up to 20 give a null
// value. ERROR_SUCCESS, ERROR_INVALID_PARAMETER (an identifier beyond 20),
// ERROR_INVALID_HANDLE.
CORVANA_PLATFORM_EXPORT Status EvtGetChannelConfigProperty(const EVT_HANDLE& channelConfig, quint32 propertyId, Value& out);

// The log of a channel of the session's computer (none: this computer,
// EvtOpenChannelPath) or a saved log file on this computer (EvtOpenFilePath).
// ERROR_SUCCESS, ERROR_EVT_CHANNEL_NOT_FOUND, ERROR_FILE_NOT_FOUND (also a
// file that is no saved log), ERROR_INVALID_PARAMETER, ERROR_INVALID_HANDLE.
CORVANA_PLATFORM_EXPORT Status EvtOpenLog(const EVT_HANDLE& session, const QString& path, quint32 flags, EVT_HANDLE& out);
// One fact of the log: its creation, last access and last write times as
// FileTime, its file's size in bytes as UInt64, its file attributes as UInt32
// (archive; read-only for a saved file its owner may not write), the number
// of its records and the number of its oldest one as UInt64, and whether it
// is full as Boolean (a channel that keeps old events and has reached its
// maximum size; a saved file whose header says so). ERROR_SUCCESS,
// ERROR_INVALID_PARAMETER (an identifier beyond EvtLogFull), ERROR_INVALID_HANDLE.
CORVANA_PLATFORM_EXPORT Status EvtGetLogInfo(const EVT_HANDLE& log, quint32 propertyId, Value& out);

// Publisher metadata of a provider as the session's computer (none: this
// computer) keeps it; events of saved files are formatted with this
// computer's publishers, whatever logFilePath and locale say.
// ERROR_SUCCESS, ERROR_EVT_PUBLISHER_METADATA_NOT_FOUND, ERROR_INVALID_HANDLE,
// ERROR_INVALID_PARAMETER (no provider name).
CORVANA_PLATFORM_EXPORT Status EvtOpenPublisherMetadata(const EVT_HANDLE& session, const QString& provider, const QString& logFilePath, quint32 locale,
                                EVT_HANDLE& out);
// The publisher's text for the event (messageId 0): with
// EvtFormatMessageEvent its message for the event's identifier, insertions
// %1, %2... filled from values, or from the event's user values when values
// is null, by FormatMessage's rules, and then each "%%n" of the result
// replaced by the publisher's parameter string n (one it lacks stays as
// written); with EvtFormatMessageLevel, Task or
// Opcode the name of the event's level, task or opcode; with
// EvtFormatMessageKeyword the names of its keywords, lowest bit first,
// separated by zero characters. ERROR_SUCCESS; ERROR_EVT_MESSAGE_NOT_FOUND
// (the publisher names none); ERROR_EVT_UNRESOLVED_VALUE_INSERT (the message
// needs more insertions than there are values); ERROR_INVALID_HANDLE;
// ERROR_INVALID_PARAMETER (other flags, a message identifier).
CORVANA_PLATFORM_EXPORT Status EvtFormatMessage(const EVT_HANDLE& publisherMetadata, const EVT_HANDLE& event, quint32 messageId,
                                                const std::vector<Value>* values, quint32 flags, QString& out);

CORVANA_PLATFORM_EXPORT void EvtClose(EVT_HANDLE& handle);

// True when the handle still stands for an open object.
CORVANA_PLATFORM_EXPORT bool isValid(const EVT_HANDLE& handle);

}  // namespace platform::wevt
