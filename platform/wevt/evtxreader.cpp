/*
 * Streams a saved log one 64 KiB chunk at a time and turns its records into trees or XML text.
 * Both forms of reading in order go through advance, which loads a chunk when none is held, walks
 * its records and drops it at the end; recordAt goes straight to a place. One buffer and one chunk
 * state serve all of them, so the state must be dropped before the buffer is filled again.
 * Checksum mismatches are only reported, while the framing of each record decides whether it can
 * be read.
 */
#include "platform/wevt/evtxreader.h"

#include "platform/wevt/binxml_p.h"
#include "platform/wevt/evtxbytes_p.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace platform::wevt {

// Passing an earlier result as crc continues it, so separate ranges can be summed as if they were
// joined.
std::uint32_t crc32(const char* data, evtx::Size size, std::uint32_t crc) {
  return std::uint32_t(::crc32_z(crc, reinterpret_cast<const Bytef*>(data), size_t(size)));
}

namespace evtx {

namespace {

constexpr char kFileSignature[8] = {'E', 'l', 'f', 'F', 'i', 'l', 'e', '\0'};
constexpr char kChunkSignature[8] = {'E', 'l', 'f', 'C', 'h', 'n', 'k', '\0'};
constexpr std::uint32_t kRecordSignature = 0x00002a2a;
constexpr Size kRecordsStart = 512;

class FileSource final : public ByteSource {
public:
  explicit FileSource(std::FILE* f) : f_(f) {
    // Reads go straight to the caller's buffer: a chunk is read once, whole.
    std::setvbuf(f_, nullptr, _IONBF, 0);
    // If the size cannot be found it ends up as 0, and open then refuses the file as too short for
    // a header.
    if (std::fseek(f_, 0, SEEK_END) == 0) size_ = std::ftell(f_);
    if (size_ < 0) size_ = 0;
  }
  ~FileSource() override { std::fclose(f_); }
  Size size() const override { return size_; }
  bool read(Size at, char* to, Size n) override {
    return std::fseek(f_, long(at), SEEK_SET) == 0 && std::fread(to, 1, size_t(n), f_) == size_t(n);
  }

private:
  std::FILE* f_;
  Size size_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> fileSource(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  return f ? std::make_unique<FileSource>(f) : nullptr;
}

struct FileReader::ChunkState {
  ChunkState(const std::string& chunk, TemplateCache* shared) : xml(chunk, shared) {}
  ChunkXml xml;
  Size pos = kRecordsStart;
  Size end = kRecordsStart;
  bool cut = false;   // the file ends before the chunk's records do
};

FileReader::FileReader() = default;
FileReader::~FileReader() = default;

void FileReader::problem(Size chunk, std::string_view what) {
  problems_.push_back("chunk " + std::to_string(chunk) + ": " + std::string(what));
}

bool FileReader::open(std::unique_ptr<ByteSource> source) {
  source_ = std::move(source);
  size_ = source_ ? source_->size() : 0;
  header_ = EvtxHeader();
  chunkIndex_ = -1;
  // The chunk state was given a pointer to the template cache, so it goes before the cache is
  // replaced.
  state_.reset();
  templates_ = shareTemplates_ ? std::make_unique<TemplateCache>() : nullptr;
  problems_.clear();
  char h[128];
  if (!source_ || size_ < Size(sizeof h) || !source_->read(0, h, sizeof h) || std::memcmp(h, kFileSignature, 8) != 0) return false;
  header_.firstChunk = le64(h + 8);
  header_.lastChunk = le64(h + 16);
  header_.nextRecordId = le64(h + 24);
  header_.minorVersion = le16(h + 36);
  header_.majorVersion = le16(h + 38);
  header_.chunkCount = le16(h + 42);
  header_.flags = le32(h + 120);
  // The sum covers the first 120 bytes, so the flags at 120 lie outside it. A mismatch is left for
  // the caller to see in the header and does not fail the open.
  header_.checksumOk = crc32(h, 120) == le32(h + 124);
  header_.valid = true;
  return true;
}

bool FileReader::readChunk(Size index) {
  // Dropped first, so that no failure below leaves a state describing bytes that have been
  // overwritten.
  state_.reset();
  // Chunk 2, for example, starts at 4096 + 2 * 65536 = 135168.
  const Size at = kEvtxHeaderBlock + index * kEvtxChunkSize;
  if (index < 0 || at + kRecordsStart > size_) return false;
  // A chunk cut short by the end of the file keeps the records it still holds whole.
  const Size held = std::min<Size>(kEvtxChunkSize, size_ - at);
  chunk_.resize(size_t(kEvtxChunkSize));
  // The header first: a chunk that was never written is not read further.
  if (!source_->read(at, chunk_.data(), kRecordsStart)) return false;
  chunkIndex_ = index;
  const char* c = chunk_.data();
  if (std::memcmp(c, kChunkSignature, 8) != 0) {
    // Blank means that all 512 header bytes are zero; anything else without the signature is
    // reported as bad.
    problem(index, std::all_of(c, c + kRecordsStart, [](char b) { return b == 0; }) ? "blank" : "bad signature");
    return false;
  }
  if (!source_->read(at + kRecordsStart, chunk_.data() + kRecordsStart, held - kRecordsStart)) return false;
  // The buffer is reused, so without this a short chunk would be followed by bytes of the one read
  // before.
  std::fill(chunk_.begin() + held, chunk_.end(), '\0');
  const std::uint32_t headerCrc = le32(c + 124);
  // The sum joins bytes 0 to 119 and 128 to 511, leaving out the eight between them, which include
  // the stored sum itself. A stored sum of 0 is not checked.
  if (headerCrc != 0 && crc32(c + 128, 384, crc32(c, 120)) != headerCrc) problem(index, "header checksum does not match");
  Size free = le32(c + 48);
  // An end of records outside the chunk's possible range is replaced by the chunk's full size; the
  // framing checks then decide what is a record.
  if (free < kRecordsStart || free > kEvtxChunkSize) free = kEvtxChunkSize;
  const std::uint32_t recordsCrc = le32(c + 52);
  // The sum can be checked only when the file holds all the bytes it covers.
  if (free <= held && recordsCrc != 0 && crc32(c + kRecordsStart, free - kRecordsStart) != recordsCrc)
    problem(index, "records checksum does not match");
  state_ = std::make_unique<ChunkState>(chunk_, templates_.get());
  // With records up to 40000 but only 30000 bytes held, the walk ends at 30000 and the chunk
  // counts as cut. A record torn at that point then gets no message of its own, as the chunk was
  // already reported as cut short.
  state_->end = std::min<Size>(free, held);
  state_->cut = held < free;
  return true;
}

bool FileReader::loadChunk() {
  for (;;) {
    const Size index = chunkIndex_ + 1;
    const Size at = kEvtxHeaderBlock + index * kEvtxChunkSize;
    if (at >= size_) return false;
    if (at + kEvtxChunkSize > size_) problem(index, "cut short at the end of the file");
    if (readChunk(index)) return true;
    const bool read = chunkIndex_ == index;   // its header was read, and its signature was wrong
    // Set here too, because readChunk can fail before it sets the index; the loop would otherwise
    // try the same chunk forever.
    chunkIndex_ = index;
    // A chunk past the header's count that was never written is passed over
    // quietly; the chunks after it are still read, to the end of the file (a
    // recovered or copied file's header often counts fewer than it holds).
    if (read && index >= header_.chunkCount) problems_.pop_back();
  }
}

// The smallest record is 28 bytes: 24 before its binary XML and 4 for the size repeated at its
// end. The order of the tests matters: the first line makes the signature and size readable, and
// the fit before end is tested before the repeated size is read.
bool FileReader::framed(Size at, Size end, Size& size) const {
  if (at < kRecordsStart || at + 28 > end) return false;
  const char* r = chunk_.data() + at;
  size = le32(r + 4);
  return le32(r) == kRecordSignature && size >= 28 && at + size <= end && le32(r + size - 4) == std::uint32_t(size);
}

Size FileReader::nextFramed(Size from, Size end) const {
  const char* c = chunk_.data();
  for (Size at = from; at + 28 <= end; ++at) {
    // Looks for the signature's first byte only where a smallest record still fits: from 512 with
    // end at 600, it searches 61 bytes, the last at 572. A hit that is not a whole record moves
    // the search on by one byte.
    const void* hit = std::memchr(c + at, '*', size_t(end - 28 - at + 1));
    if (!hit) break;
    at = static_cast<const char*>(hit) - c;
    Size size = 0;
    if (framed(at, end, size)) return at;
  }
  return end;
}

// Tells two failures apart. With walkable false the framing is broken and next is not set, so the
// caller has to search for another record; with walkable true the content could not be read, but
// next already points past it.
bool FileReader::readRecord(Size at, Size end, const Target& out, Size& next, bool& walkable) {
  Size size = 0;
  walkable = framed(at, end, size);
  if (!walkable) return false;
  const char* r = chunk_.data() + at;
  next = at + size;
  bool sound = false;
  if (out.tree) {
    std::optional<Node> event = state_->xml.event(at + 24, at + size - 4);
    if ((sound = bool(event))) out.tree->event = std::move(*event);
  } else {
    if (!text_) text_ = std::make_unique<XmlText>();
    text_->clear();   // keeps its room for the next record
    sound = state_->xml.writeEvent(at + 24, at + size - 4, out.style, *text_);
    out.xml->xml = text_->view();
  }
  if (!sound) {
    problem(chunkIndex_, "record " + std::to_string(le64(r + 8)) + " could not be read");
    return false;
  }
  std::uint64_t& id = out.tree ? out.tree->recordId : out.xml->recordId;
  std::uint64_t& written = out.tree ? out.tree->writtenTime : out.xml->writtenTime;
  // The number and the time come from the record's own header, not from its event.
  id = le64(r + 8);
  written = le64(r + 16);
  return true;
}

bool FileReader::next(Record& out, Size* chunk, Size* offset) { return advance(Target{&out, nullptr}, chunk, offset); }

bool FileReader::nextXml(RecordXml& out, XmlStyle style) { return advance(Target{nullptr, &out, style}, nullptr, nullptr); }

bool FileReader::advance(const Target& out, Size* chunk, Size* offset) {
  if (!source_ || !header_.valid) return false;
  for (;;) {
    if (!state_ && !loadChunk()) return false;
    ChunkState& s = *state_;
    while (s.pos < s.end) {
      const Size at = s.pos;
      Size after = 0;
      bool walkable = false;
      const bool ok = readRecord(at, s.end, out, after, walkable);
      if (!walkable) {
        // A record whose size or bytes are damaged: the walk goes on at the
        // next record found whole in the chunk, as a recovering reader does.
        s.pos = nextFramed(at + 1, s.end);
        const std::string where = "damaged record at offset " + std::to_string(at);
        if (s.pos < s.end) problem(chunkIndex_, where + "; read on from offset " + std::to_string(s.pos));
        else if (!s.cut) problem(chunkIndex_, where + "; no whole record follows it");
        continue;
      }
      // Moves on before the result is looked at, so a well-framed record that could not be read is
      // stepped over rather than tried again.
      s.pos = after;
      if (ok) {
        if (chunk) *chunk = chunkIndex_;
        if (offset) *offset = at;
        return true;
      }
    }
    // With no state held, the next turn loads the following chunk.
    state_.reset();
  }
}

bool FileReader::recordAt(Size chunk, Size offset, Record& out) {
  if (!source_ || !header_.valid) return false;
  if (!state_ || chunkIndex_ != chunk) {
    const Size resume = chunkIndex_;
    const bool loaded = readChunk(chunk);
    if (!loaded) {
      chunkIndex_ = resume;
      return false;
    }
  }
  Size after = 0;
  bool walkable = false;
  // The offset goes through the same framing test as in the walk, so a place where no whole record
  // starts gives false.
  return readRecord(offset, state_->end, Target{&out, nullptr}, after, walkable);
}

}  // namespace evtx

}  // namespace platform::wevt
