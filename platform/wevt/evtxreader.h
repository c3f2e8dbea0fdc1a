// The reading core of saved channel logs (.evtx files), which needs nothing
// but the C++ standard library: a 4096-byte file header and 64 KiB chunks,
// each with its own header, string and template tables and event records in
// binary XML. The reader streams the file a chunk at a time: memory stays
// flat in the file's size. Damaged chunks are skipped with a message and the
// records of every sound chunk are read, to the end of the file; inside a
// chunk, a damaged record is passed over to the next whole one. Nothing is
// read outside the file.
// The platform's reader (evtxfile.h) reads through this one.
#pragma once

#include "platform/export.h"

#include "platform/wevt/evtxtree.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::wevt {

inline constexpr evtx::Size kEvtxHeaderBlock = 4096;
inline constexpr evtx::Size kEvtxChunkSize = 65536;

struct CORVANA_PLATFORM_EXPORT EvtxHeader {
  std::uint64_t firstChunk = 0, lastChunk = 0, nextRecordId = 0;
  std::uint16_t minorVersion = 0, majorVersion = 0, chunkCount = 0;
  std::uint32_t flags = 0;
  bool valid = false;          // signature present
  bool checksumOk = false;
};

// CRC-32 (the polynomial of zip and .evtx files).
CORVANA_PLATFORM_EXPORT std::uint32_t crc32(const char* data, evtx::Size size, std::uint32_t crc = 0);

namespace evtx {

class TemplateCache;
class XmlText;

// Where a reader takes a file's bytes from.
class CORVANA_PLATFORM_EXPORT ByteSource {
public:
  virtual ~ByteSource() = default;
  virtual Size size() const = 0;
  // Reads n bytes at `at` into to; false when they cannot all be read.
  virtual bool read(Size at, char* to, Size n) = 0;
};
// A file's bytes; nothing when it cannot be opened.
CORVANA_PLATFORM_EXPORT std::unique_ptr<ByteSource> fileSource(const char* path);

struct CORVANA_PLATFORM_EXPORT Record {
  std::uint64_t recordId = 0;
  std::uint64_t writtenTime = 0;   // file time, UTC
  Node event;                      // the resolved <Event> element
};

// A record written as XML; its text stays valid until the reader's next call.
struct CORVANA_PLATFORM_EXPORT RecordXml {
  std::uint64_t recordId = 0;
  std::uint64_t writtenTime = 0;
  std::u16string_view xml;
};

class CORVANA_PLATFORM_EXPORT FileReader {
public:
  FileReader();
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // False when the bytes cannot be read or have no file header signature.
  bool open(std::unique_ptr<ByteSource> source);
  const EvtxHeader& header() const { return header_; }

  // The next sound record, in file order, with where it lies (its chunk
  // number and its offset in the chunk). False at the end.
  bool next(Record& out, Size* chunk = nullptr, Size* offset = nullptr);
  // The next sound record as XML, written straight from its template and
  // values (no tree is built): the fast way to export a file.
  bool nextXml(RecordXml& out, XmlStyle style);
  // The record at a place next() gave.
  bool recordAt(Size chunk, Size offset, Record& out);
  // Whether a chunk takes the templates an earlier chunk of the file parsed
  // from the same definition instead of parsing them again, from the next
  // open on (on unless turned off; off, each chunk is read on its own, which
  // checks the sharing).
  void setSharedTemplates(bool on) { shareTemplates_ = on; }
  // What was skipped so far ("chunk 3: bad signature"...).
  const std::vector<std::string>& problems() const { return problems_; }

private:
  bool loadChunk();
  bool readChunk(Size index);
  // Reads the record at `at` into one of tree and xml.
  struct Target {
    Record* tree = nullptr;
    RecordXml* xml = nullptr;
    XmlStyle style = XmlStyle::Platform;
  };
  bool readRecord(Size at, Size end, const Target& out, Size& next, bool& walkable);
  // Whether a whole record lies at `at` before end: its signature, a size
  // that fits, and the size's copy at its end. size: the record's size.
  bool framed(Size at, Size end, Size& size) const;
  // The first offset from `from` where a whole record lies; end when none does.
  Size nextFramed(Size from, Size end) const;
  bool advance(const Target& out, Size* chunk, Size* offset);
  void problem(Size chunk, std::string_view what);

  std::unique_ptr<ByteSource> source_;
  Size size_ = 0;
  EvtxHeader header_;
  Size chunkIndex_ = -1;
  std::string chunk_;
  struct ChunkState;
  std::unique_ptr<ChunkState> state_;
  bool shareTemplates_ = true;
  std::unique_ptr<TemplateCache> templates_;   // none when sharing is off
  std::unique_ptr<XmlText> text_;              // the text nextXml writes
  std::vector<std::string> problems_;
};

}  // namespace evtx

}  // namespace platform::wevt
