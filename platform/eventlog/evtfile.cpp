/*
 * Walks the records of a saved log and builds such a file from records. Both forms of open() end
 * in start(), which resets the walk and takes its first offset from the header; next() then goes
 * round the ring until the end record, a failed file read or one full turn. recordAt() reads by
 * offset without moving that walk, though both share buffer_ and the window. Record reads pass
 * through readRing(), which joins the parts of a wrapped record, to readAt(), which checks the
 * bounds.
 */
#include "platform/eventlog/evtfile.h"

#include "platform/eventlog/le_p.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace platform::eventlog {

namespace {

constexpr std::uint32_t kEndRecordSize = 0x28;
constexpr std::uint32_t kEndMarks[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
// A record larger than this is taken as damage (the platform's own limit is far below).
constexpr std::uint32_t kMaxRecord = 0x4000000;
constexpr std::size_t kWindow = 1 << 16;

// Needs all 48 header bytes at b. A valid header can still hold offsets outside the file, so
// start() checks the one it uses.
EvtHeader parseHeader(const char* b) {
  EvtHeader h;
  h.startOffset = le32(b + 16);
  h.endOffset = le32(b + 20);
  h.currentRecordNumber = le32(b + 24);
  h.oldestRecordNumber = le32(b + 28);
  h.maxSize = le32(b + 32);
  h.flags = le32(b + 36);
  h.retention = le32(b + 40);
  h.valid = le32(b) == kEvtHeaderSize && le32(b + 4) == kRecordSignature && le32(b + 44) == kEvtHeaderSize;
  return h;
}

}  // namespace

EvtFileReader::EvtFileReader() = default;
EvtFileReader::~EvtFileReader() = default;

bool EvtFileReader::open(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  std::setvbuf(file.get(), nullptr, _IONBF, 0);   // the reader keeps its own window of the file
  const long size = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : -1;
  if (size < 0) return false;
  file_ = std::move(file);
  bytes_ = nullptr;
  start(std::uint64_t(size));
  return true;
}

void EvtFileReader::open(const char* bytes, std::size_t size) {
  file_.reset();
  bytes_ = bytes;
  start(size);
}

void EvtFileReader::start(std::uint64_t size) {
  size_ = size;
  header_ = EvtHeader();
  // Set before the header is read, because a failed read sets done_ itself and that must last.
  done_ = size_ <= kEvtHeaderSize;
  walked_ = 0;
  pos_ = kEvtHeaderSize;
  window_.clear();
  windowStart_ = 0;
  char b[kEvtHeaderSize];
  if (size_ >= kEvtHeaderSize && readAt(0, b, kEvtHeaderSize)) {
    header_ = parseHeader(b);
    // Otherwise the walk begins at offset 48, so records behind a damaged header are still found.
    if (header_.valid && header_.startOffset >= kEvtHeaderSize && header_.startOffset < size_) pos_ = header_.startOffset;
  }
}

std::uint64_t EvtFileReader::advance(std::uint64_t pos, std::uint64_t by) const {
  // The ring must not be empty, or the modulo divides by zero. In a 1048-byte file it is 1000
  // bytes, so 20 bytes on from 1040 is 48 + (992 + 20) % 1000 = 60.
  const std::uint64_t ring = size_ - kEvtHeaderSize;
  return kEvtHeaderSize + (pos - kEvtHeaderSize + by) % ring;
}

bool EvtFileReader::readRing(std::uint64_t pos, char* to, std::size_t n) {
  if (n > size_ - kEvtHeaderSize) return false;
  while (n > 0) {
    const std::size_t chunk = std::size_t(std::min<std::uint64_t>(n, size_ - pos));
    if (!readAt(pos, to, chunk)) return false;
    to += chunk;
    n -= chunk;
    pos = kEvtHeaderSize;
  }
  return true;
}

bool EvtFileReader::readAt(std::uint64_t pos, char* to, std::size_t n) {
  // Subtracting keeps a huge n from overflowing the sum and passing.
  if (pos > size_ || n > size_ - pos) return false;
  if (bytes_) {
    std::memcpy(to, bytes_ + pos, n);
    return true;
  }
  if (pos < windowStart_ || pos + n > windowStart_ + window_.size()) {
    // The window reaches forward from pos, so a step back before its start loads it again; a
    // longer read enlarges it.
    const std::size_t want = n > kWindow ? n : std::size_t(std::min<std::uint64_t>(kWindow, size_ - pos));
    window_.resize(want);
    windowStart_ = pos;
    if (std::fseek(file_.get(), long(pos), SEEK_SET) != 0 || std::fread(window_.data(), 1, want, file_.get()) != want) {
      // The file cannot be read (or has shrunk): the walk ends here.
      window_.clear();
      done_ = true;
      return false;
    }
  }
  std::memcpy(to, window_.data() + (pos - windowStart_), n);
  return true;
}

bool EvtFileReader::isEndRecord(std::uint64_t pos) {
  char b[20];
  if (!readRing(pos, b, sizeof b)) return false;
  // Only the size and the four marks are compared, not the offsets and record numbers after them.
  if (le32(b) != kEndRecordSize) return false;
  for (int i = 0; i < 4; ++i)
    if (le32(b + 4 + 4 * i) != kEndMarks[i]) return false;
  return true;
}

bool EvtFileReader::next(EventRecord& out, std::uint64_t* offset) {
  const std::uint64_t ring = size_ > kEvtHeaderSize ? size_ - kEvtHeaderSize : 0;
  while (!done_ && walked_ < ring) {
    if (isEndRecord(pos_)) break;
    char head[8];
    bool ok = readRing(pos_, head, 8) && le32(head + 4) == kRecordSignature;
    const std::uint32_t length = ok ? le32(head) : 0;
    // Checked before buffer_ grows, so a damaged length cannot ask for a huge allocation or run
    // past one turn of the ring.
    ok = ok && length >= kRecordFixedSize + 4 && length <= kMaxRecord && length <= ring;
    if (ok) {
      buffer_.resize(length);
      // parseRecord() fills out as it goes, so a record that fails late leaves it partly changed.
      ok = readRing(pos_, buffer_.data(), length) && parseRecord(buffer_.data(), length, out);
    }
    if (ok) {
      if (offset) *offset = pos_;
      pos_ = advance(pos_, length);
      walked_ += length;
      return true;
    }
    // Damage: look for the next record signature, four bytes on.
    pos_ = advance(pos_, 4);
    // Skipped bytes count too, so a ring of nothing but damage ends after one turn.
    walked_ += 4;
  }
  done_ = true;
  return false;
}

bool EvtFileReader::recordAt(std::uint64_t offset, EventRecord& out) {
  if (offset < kEvtHeaderSize || offset >= size_) return false;
  char head[4];
  if (!readRing(offset, head, 4)) return false;
  const std::uint32_t length = le32(head);
  if (length < kRecordFixedSize + 4 || length > kMaxRecord || length > size_ - kEvtHeaderSize) return false;
  buffer_.resize(length);
  return readRing(offset, buffer_.data(), length) && parseRecord(buffer_.data(), length, out);
}

std::string evtFileBytes(const std::vector<EventRecord>& records, std::uint32_t retention) {
  std::string body;
  for (const EventRecord& r : records) body += encodeRecord(r);
  // One record numbered 7 and 100 bytes long gives end offset 148, next number 8 and a total of
  // 188 bytes.
  const std::uint32_t endOffset = kEvtHeaderSize + std::uint32_t(body.size());
  const std::uint32_t oldest = records.empty() ? 0 : records.front().recordNumber;
  const std::uint32_t current = records.empty() ? 1 : records.back().recordNumber + 1;
  const std::uint32_t total = endOffset + kEndRecordSize;
  std::string b;
  b.reserve(total);
  for (std::uint32_t v : {kEvtHeaderSize, kRecordSignature, 1u, 1u, kEvtHeaderSize, endOffset, current, oldest, total, 0u, retention, kEvtHeaderSize})
    put32(b, v);
  b += body;
  put32(b, kEndRecordSize);
  for (std::uint32_t m : kEndMarks) put32(b, m);
  for (std::uint32_t v : {kEvtHeaderSize, endOffset, current, oldest, kEndRecordSize}) put32(b, v);
  return b;
}

}  // namespace platform::eventlog
