// Writing saved channel logs (.evtx files): the file header, 64 KiB chunks
// with their name and template tables and checksums, and each event as binary
// XML: a template of the event's shape (defined once per chunk, in the first
// record that uses it) and the event's values as its substitutions. Events
// are written as they come, a chunk at a time, so memory stays flat in the
// log's size; the file header is written last.
#pragma once

#include "platform/export.h"

#include "platform/wevt/evtxfile.h"

#include <QByteArray>
#include <QIODevice>

#include <functional>
#include <memory>
#include <vector>

namespace platform::wevt {

class CORVANA_PLATFORM_EXPORT EvtxFileWriter {
public:
  EvtxFileWriter();
  ~EvtxFileWriter();
  EvtxFileWriter(const EvtxFileWriter&) = delete;
  EvtxFileWriter& operator=(const EvtxFileWriter&) = delete;

  // Starts a file on a device open for writing (and seeking).
  bool open(QIODevice* device);
  // Adds one event. False when it cannot be stored: an event whose binary
  // XML does not fit one chunk is left out and counted in skipped().
  bool add(const EvtxRecord& record);
  // Writes the last chunk and the file header. False when the device failed.
  bool finish();

  int skipped() const { return skipped_; }
  int chunks() const { return chunks_; }

private:
  struct Chunk;
  bool flush();

  QIODevice* dev_ = nullptr;
  std::unique_ptr<Chunk> chunk_;
  int chunks_ = 0;
  int skipped_ = 0;
  quint64 nextRecordId_ = 1;
  bool failed_ = false;
};

// The records as one complete .evtx file.
CORVANA_PLATFORM_EXPORT QByteArray evtxFileBytes(const std::vector<EvtxRecord>& records);
// The records that each hands to add, one at a time, as one complete .evtx file.
using EvtxRecordSource = std::function<void(const std::function<void(const EvtxRecord&)>& add)>;
CORVANA_PLATFORM_EXPORT QByteArray evtxFileBytes(const EvtxRecordSource& each);

}  // namespace platform::wevt
