// Saved channel logs (.evtx files): a 4096-byte file header and 64 KiB chunks,
// each with its own header, string and template tables and event records in
// binary XML. The reader streams the file a chunk at a time: memory stays
// flat in the file's size. Damaged chunks are skipped with a message and the
// records of every sound chunk are read; nothing is read outside the file.
#pragma once

#include "platform/export.h"

#include "platform/wevt/evtxxml.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform::wevt {

class TemplateCache;

inline constexpr qsizetype kEvtxHeaderBlock = 4096;
inline constexpr qsizetype kEvtxChunkSize = 65536;

struct CORVANA_PLATFORM_EXPORT EvtxHeader {
  quint64 firstChunk = 0, lastChunk = 0, nextRecordId = 0;
  quint16 minorVersion = 0, majorVersion = 0, chunkCount = 0;
  quint32 flags = 0;
  bool valid = false;          // signature present
  bool checksumOk = false;
};

struct CORVANA_PLATFORM_EXPORT EvtxRecord {
  quint64 recordId = 0;
  quint64 writtenTime = 0;     // file time, UTC
  Node event;                  // the resolved <Event> element
};

// A record written as XML, for readers that want its text only.
struct CORVANA_PLATFORM_EXPORT EvtxRecordXml {
  quint64 recordId = 0;
  quint64 writtenTime = 0;
  QString xml;
};

class CORVANA_PLATFORM_EXPORT EvtxFileReader {
public:
  EvtxFileReader();
  ~EvtxFileReader();
  EvtxFileReader(const EvtxFileReader&) = delete;
  EvtxFileReader& operator=(const EvtxFileReader&) = delete;

  // False when the file cannot be opened or has no file header signature.
  bool open(const QString& path);
  bool open(QIODevice* device);
  const EvtxHeader& header() const { return header_; }

  // The next sound record, in file order, with where it lies (its chunk
  // number and its offset in the chunk). False at the end.
  bool next(EvtxRecord& out, qint64* chunk = nullptr, qsizetype* offset = nullptr);
  // The next sound record as XML, written straight from its template and
  // values (no tree is built): the fast way to export a file.
  bool nextXml(EvtxRecordXml& out, XmlStyle style);
  // The record at a place next() gave.
  bool recordAt(qint64 chunk, qsizetype offset, EvtxRecord& out);
  // Whether a chunk takes the templates an earlier chunk of the file parsed
  // from the same definition instead of parsing them again, from the next
  // open on (on unless turned off; off, each chunk is read on its own, which
  // checks the sharing).
  void setSharedTemplates(bool on) { shareTemplates_ = on; }
  // What was skipped so far ("chunk 3: bad signature"...).
  const QStringList& problems() const { return problems_; }

private:
  bool loadChunk();
  bool readChunk(qint64 index);
  // Reads the record at `at` into one of tree and xml.
  struct Target {
    EvtxRecord* tree = nullptr;
    EvtxRecordXml* xml = nullptr;
    XmlStyle style = XmlStyle::Platform;
  };
  bool readRecord(qsizetype at, qsizetype end, const Target& out, qsizetype& next, bool& walkable);
  bool advance(const Target& out, qint64* chunk, qsizetype* offset);

  std::unique_ptr<QIODevice> owned_;
  QIODevice* dev_ = nullptr;
  qint64 size_ = 0;   // the device's, taken once: asking a file costs a system call
  EvtxHeader header_;
  qint64 chunkIndex_ = -1;
  QByteArray chunk_;
  struct ChunkState;
  std::unique_ptr<ChunkState> state_;
  bool shareTemplates_ = true;
  std::unique_ptr<TemplateCache> templates_;   // none when sharing is off
  QStringList problems_;
};

// CRC-32 (the polynomial of zip and .evtx files).
CORVANA_PLATFORM_EXPORT quint32 crc32(const char* data, qsizetype size, quint32 crc = 0);

}  // namespace platform::wevt
