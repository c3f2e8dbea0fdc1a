// One classic event record (the platform's EVENTLOGRECORD) as bytes and as
// fields. The same layout is used by ReadEventLog buffers and by .evt files:
//   0 Length, 4 "LfLe", 8 RecordNumber, 12 TimeGenerated, 16 TimeWritten,
//   20 EventID, 24 EventType (16 bits), 26 NumStrings (16), 28 EventCategory (16),
//   30 ReservedFlags (16), 32 ClosingRecordNumber, 36 StringOffset,
//   40 UserSidLength, 44 UserSidOffset, 48 DataLength, 52 DataOffset,
//   56 SourceName and ComputerName (UTF-16, each ending in a zero), then the
//   SID, the insertion strings, the data, padding to 4 bytes and Length again.
// Records come from other machines: every offset and length is checked.
#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::eventlog {

inline constexpr quint32 kRecordSignature = 0x654c664c;   // "LfLe"
inline constexpr quint32 kRecordFixedSize = 56;

// Event types.
inline constexpr quint16 EVENTLOG_SUCCESS = 0;
inline constexpr quint16 EVENTLOG_ERROR_TYPE = 1;
inline constexpr quint16 EVENTLOG_WARNING_TYPE = 2;
inline constexpr quint16 EVENTLOG_INFORMATION_TYPE = 4;
inline constexpr quint16 EVENTLOG_AUDIT_SUCCESS = 8;
inline constexpr quint16 EVENTLOG_AUDIT_FAILURE = 16;

struct CORVANA_PLATFORM_EXPORT EventRecord {
  quint32 recordNumber = 0;
  quint32 timeGenerated = 0;   // seconds since 1970, UTC
  quint32 timeWritten = 0;
  quint32 eventId = 0;         // the full 32-bit identifier
  quint16 eventType = EVENTLOG_INFORMATION_TYPE;
  quint16 category = 0;
  QString source;
  QString computer;
  QByteArray sid;              // the binary SID, empty when the record has none
  QStringList strings;
  QByteArray data;
};

// Reads the record at the start of bytes. False when it is not a whole, sound
// record (too short, wrong signature, a length that disagrees with its copy at
// the end, an offset or length outside the record, an unterminated text).
CORVANA_PLATFORM_EXPORT bool parseRecord(const char* bytes, qsizetype size, EventRecord& out);
inline bool parseRecord(const QByteArray& bytes, EventRecord& out) { return parseRecord(bytes.constData(), bytes.size(), out); }

// The record's length as its first four bytes give it, 0 when fewer than four.
CORVANA_PLATFORM_EXPORT quint32 recordLength(const char* bytes, qsizetype size);

// The record in the platform's layout.
CORVANA_PLATFORM_EXPORT QByteArray encodeRecord(const EventRecord& record);

// The binary form of a SID text ("S-1-5-18"), empty when it is not one, and back.
CORVANA_PLATFORM_EXPORT QByteArray sidBytes(const QString& sidText);
CORVANA_PLATFORM_EXPORT QString sidText(const QByteArray& sid);

}  // namespace platform::eventlog
