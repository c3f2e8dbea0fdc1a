// Saved classic logs (.evt files): a 48-byte header, the records in a ring
// that may wrap from the end of the file back to just after the header, and
// an end-of-file record after the newest one. The reader streams the file
// from disk and reads every sound record: it steps over damage to the next
// record signature and never reads outside the file.
#pragma once

#include "platform/export.h"
#include "platform/eventlog/evtrecord.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

namespace platform::eventlog {

inline constexpr quint32 kEvtHeaderSize = 0x30;

struct CORVANA_PLATFORM_EXPORT EvtHeader {
  quint32 startOffset = kEvtHeaderSize;   // the oldest record
  quint32 endOffset = kEvtHeaderSize;     // the end-of-file record
  quint32 currentRecordNumber = 1;        // the number the next record gets
  quint32 oldestRecordNumber = 0;
  quint32 maxSize = 0;
  quint32 flags = 0;                      // 1 dirty, 2 wrapped, 4 full, 8 archive
  quint32 retention = 0;
  bool valid = false;                     // the signature and sizes were right
};

class CORVANA_PLATFORM_EXPORT EvtFileReader {
public:
  EvtFileReader();
  ~EvtFileReader();
  EvtFileReader(const EvtFileReader&) = delete;
  EvtFileReader& operator=(const EvtFileReader&) = delete;

  // Reads from a file on disk, or from a device the caller keeps open.
  bool open(const QString& path);
  bool open(QIODevice* device);
  const EvtHeader& header() const { return header_; }

  // The next sound record from the oldest on, with the offset of its first
  // byte in the file. False at the end.
  bool next(EventRecord& out, quint64* offset = nullptr);
  // The record whose first byte is at offset (one that next() gave); false
  // when it is not sound there.
  bool recordAt(quint64 offset, EventRecord& out);

private:
  bool readRing(quint64 pos, char* to, qint64 n);
  // Reads [pos, pos + n) of the file through a window of the file kept in
  // memory, so that records next to each other cost one read of the device.
  bool readAt(quint64 pos, char* to, qint64 n);
  quint64 advance(quint64 pos, quint64 by) const;
  bool isEndRecord(quint64 pos);

  std::unique_ptr<QIODevice> owned_;
  QIODevice* dev_ = nullptr;
  quint64 size_ = 0;
  EvtHeader header_;
  quint64 pos_ = kEvtHeaderSize;
  quint64 walked_ = 0;   // bytes of the ring passed over; the walk ends after one turn
  bool done_ = false;
  QByteArray buffer_;
  QByteArray window_;
  quint64 windowStart_ = 0;
};

// Writes records (oldest first) as a complete .evt file: header, records and
// end-of-file record. False when the device cannot be written.
CORVANA_PLATFORM_EXPORT bool writeEvtFile(QIODevice* device, const std::vector<EventRecord>& records, quint32 retention = 0);
CORVANA_PLATFORM_EXPORT QByteArray evtFileBytes(const std::vector<EventRecord>& records, quint32 retention = 0);

}  // namespace platform::eventlog
