// Saved classic logs (.evt files): a 48-byte header, the records in a ring
// that may wrap from the end of the file back to just after the header, and
// an end-of-file record after the newest one. The reader streams the file
// from disk (or reads bytes the caller holds) and reads every sound record: it
// steps over damage to the next record signature and never reads outside the
// file. The standard library alone: evtqt.h opens files named by QString.
#pragma once

#include "platform/export.h"
#include "platform/eventlog/evtrecord.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform::eventlog {

inline constexpr std::uint32_t kEvtHeaderSize = 0x30;

struct CORVANA_PLATFORM_EXPORT EvtHeader {
  std::uint32_t startOffset = kEvtHeaderSize;   // the oldest record
  std::uint32_t endOffset = kEvtHeaderSize;     // the end-of-file record
  std::uint32_t currentRecordNumber = 1;        // the number the next record gets
  std::uint32_t oldestRecordNumber = 0;
  std::uint32_t maxSize = 0;
  std::uint32_t flags = 0;                      // 1 dirty, 2 wrapped, 4 full, 8 archive
  std::uint32_t retention = 0;
  bool valid = false;                           // the signature and sizes were right
};

class CORVANA_PLATFORM_EXPORT EvtFileReader {
public:
  EvtFileReader();
  ~EvtFileReader();
  EvtFileReader(const EvtFileReader&) = delete;
  EvtFileReader& operator=(const EvtFileReader&) = delete;

  // Reads from a file on disk (false when it cannot be opened), or from bytes
  // the caller keeps unchanged while the reader reads them.
  bool open(const std::string& path);
  void open(const char* bytes, std::size_t size);
  const EvtHeader& header() const { return header_; }

  // The next sound record from the oldest on, with the offset of its first
  // byte in the file. False at the end.
  bool next(EventRecord& out, std::uint64_t* offset = nullptr);
  // The record whose first byte is at offset (one that next() gave); false
  // when it is not sound there.
  bool recordAt(std::uint64_t offset, EventRecord& out);

private:
  struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  void start(std::uint64_t size);
  bool readRing(std::uint64_t pos, char* to, std::size_t n);
  // Reads [pos, pos + n) of the file: from the caller's bytes, or through a
  // window of the file kept in memory, so that records next to each other
  // cost one read of the file.
  bool readAt(std::uint64_t pos, char* to, std::size_t n);
  std::uint64_t advance(std::uint64_t pos, std::uint64_t by) const;
  bool isEndRecord(std::uint64_t pos);

  std::unique_ptr<std::FILE, FileClose> file_;
  const char* bytes_ = nullptr;   // the caller's bytes, when not reading a file
  std::uint64_t size_ = 0;
  EvtHeader header_;
  std::uint64_t pos_ = kEvtHeaderSize;
  std::uint64_t walked_ = 0;   // bytes of the ring passed over; the walk ends after one turn
  bool done_ = false;
  std::string buffer_;
  std::string window_;
  std::uint64_t windowStart_ = 0;
};

// The records (oldest first) as a complete .evt file: header, records and
// end-of-file record.
CORVANA_PLATFORM_EXPORT std::string evtFileBytes(const std::vector<EventRecord>& records, std::uint32_t retention = 0);

}  // namespace platform::eventlog
