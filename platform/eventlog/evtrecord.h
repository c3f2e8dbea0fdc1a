// One classic event record (the platform's EVENTLOGRECORD) as bytes and as
// fields, with the standard library alone (evtqt.h gives the fields as Qt
// types). The same layout is used by ReadEventLog buffers and by .evt files:
//   0 Length, 4 "LfLe", 8 RecordNumber, 12 TimeGenerated, 16 TimeWritten,
//   20 EventID, 24 EventType (16 bits), 26 NumStrings (16), 28 EventCategory (16),
//   30 ReservedFlags (16), 32 ClosingRecordNumber, 36 StringOffset,
//   40 UserSidLength, 44 UserSidOffset, 48 DataLength, 52 DataOffset,
//   56 SourceName and ComputerName (UTF-16, each ending in a zero), then the
//   SID, the insertion strings, the data, padding to 4 bytes and Length again.
// Records come from other machines: every offset and length is checked.
#pragma once

#include "platform/export.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::eventlog {

inline constexpr std::uint32_t kRecordSignature = 0x654c664c;   // "LfLe"
inline constexpr std::uint32_t kRecordFixedSize = 56;

// Event types.
inline constexpr std::uint16_t EVENTLOG_SUCCESS = 0;
inline constexpr std::uint16_t EVENTLOG_ERROR_TYPE = 1;
inline constexpr std::uint16_t EVENTLOG_WARNING_TYPE = 2;
inline constexpr std::uint16_t EVENTLOG_INFORMATION_TYPE = 4;
inline constexpr std::uint16_t EVENTLOG_AUDIT_SUCCESS = 8;
inline constexpr std::uint16_t EVENTLOG_AUDIT_FAILURE = 16;

struct CORVANA_PLATFORM_EXPORT EventRecord {
  std::uint32_t recordNumber = 0;
  std::uint32_t timeGenerated = 0;   // seconds since 1970, UTC
  std::uint32_t timeWritten = 0;
  std::uint32_t eventId = 0;         // the full 32-bit identifier
  std::uint16_t eventType = EVENTLOG_INFORMATION_TYPE;
  std::uint16_t category = 0;
  std::u16string source;
  std::u16string computer;
  std::string sid;                   // the binary SID, empty when the record has none
  std::vector<std::u16string> strings;
  std::string data;
};

// Reads the record at the start of bytes. False when it is not a whole, sound
// record (too short, wrong signature, a length that disagrees with its copy at
// the end, an offset or length outside the record, an unterminated text), and
// out may then hold part of it. out's texts keep their storage from one record
// to the next, so that reading record after record into one EventRecord
// allocates little.
CORVANA_PLATFORM_EXPORT bool parseRecord(const char* bytes, std::size_t size, EventRecord& out);
inline bool parseRecord(const std::string& bytes, EventRecord& out) { return parseRecord(bytes.data(), bytes.size(), out); }

// The record's length as its first four bytes give it, 0 when fewer than four.
CORVANA_PLATFORM_EXPORT std::uint32_t recordLength(const char* bytes, std::size_t size);

// The record in the platform's layout.
CORVANA_PLATFORM_EXPORT std::string encodeRecord(const EventRecord& record);

}  // namespace platform::eventlog
