#include "platform/wevt/evtxfile.h"

#include "platform/wevt/binxml_p.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace platform::wevt {

namespace {

constexpr char kFileSignature[8] = {'E', 'l', 'f', 'F', 'i', 'l', 'e', '\0'};
constexpr char kChunkSignature[8] = {'E', 'l', 'f', 'C', 'h', 'n', 'k', '\0'};
constexpr quint32 kRecordSignature = 0x00002a2a;
constexpr qsizetype kRecordsStart = 512;

quint64 u64(const char* p) { return qFromLittleEndian<quint64>(p); }
quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }

}  // namespace

quint32 crc32(const char* data, qsizetype size, quint32 crc) {
  return quint32(::crc32_z(crc, reinterpret_cast<const Bytef*>(data), size_t(size)));
}

struct EvtxFileReader::ChunkState {
  ChunkState(const QByteArray& chunk, TemplateCache* shared) : xml(chunk, shared) {}
  ChunkXml xml;
  qsizetype pos = kRecordsStart;
  qsizetype end = kRecordsStart;
};

EvtxFileReader::EvtxFileReader() = default;
EvtxFileReader::~EvtxFileReader() = default;

bool EvtxFileReader::open(const QString& path) {
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) return false;
  owned_ = std::move(file);
  return open(owned_.get());
}

bool EvtxFileReader::open(QIODevice* device) {
  dev_ = device;
  size_ = device->size();
  header_ = EvtxHeader();
  chunkIndex_ = -1;
  state_.reset();
  templates_ = shareTemplates_ ? std::make_unique<TemplateCache>() : nullptr;
  problems_.clear();
  char h[128];
  if (!device->seek(0) || device->read(h, sizeof h) != qint64(sizeof h) || std::memcmp(h, kFileSignature, 8) != 0) return false;
  header_.firstChunk = u64(h + 8);
  header_.lastChunk = u64(h + 16);
  header_.nextRecordId = u64(h + 24);
  header_.minorVersion = u16(h + 36);
  header_.majorVersion = u16(h + 38);
  header_.chunkCount = u16(h + 42);
  header_.flags = u32(h + 120);
  header_.checksumOk = crc32(h, 120) == u32(h + 124);
  header_.valid = true;
  return true;
}

bool EvtxFileReader::readChunk(qint64 index) {
  state_.reset();
  const qint64 at = kEvtxHeaderBlock + index * kEvtxChunkSize;
  if (index < 0 || at + kRecordsStart > size_) return false;
  // A chunk cut short by the end of the file keeps the records it still holds whole.
  const qint64 held = std::min<qint64>(kEvtxChunkSize, size_ - at);
  chunk_.resize(kEvtxChunkSize);
  if (!dev_->seek(at) || dev_->read(chunk_.data(), held) != held) return false;
  std::fill(chunk_.begin() + held, chunk_.end(), '\0');
  chunkIndex_ = index;
  const char* c = chunk_.constData();
  if (std::memcmp(c, kChunkSignature, 8) != 0) {
    problems_ << QStringLiteral("chunk %1: bad signature").arg(index);
    return false;
  }
  const quint32 headerCrc = u32(c + 124);
  if (headerCrc != 0 && crc32(c + 128, 384, crc32(c, 120)) != headerCrc)
    problems_ << QStringLiteral("chunk %1: header checksum does not match").arg(index);
  qsizetype free = u32(c + 48);
  if (free < kRecordsStart || free > kEvtxChunkSize) free = kEvtxChunkSize;
  const quint32 recordsCrc = u32(c + 52);
  if (free <= held && recordsCrc != 0 && crc32(c + kRecordsStart, free - kRecordsStart) != recordsCrc)
    problems_ << QStringLiteral("chunk %1: records checksum does not match").arg(index);
  state_ = std::make_unique<ChunkState>(chunk_, templates_.get());
  state_->end = std::min<qsizetype>(free, held);
  return true;
}

bool EvtxFileReader::loadChunk() {
  for (;;) {
    const qint64 index = chunkIndex_ + 1;
    const qint64 at = kEvtxHeaderBlock + index * kEvtxChunkSize;
    if (at >= size_) return false;
    if (at + kEvtxChunkSize > size_) problems_ << QStringLiteral("chunk %1: cut short at the end of the file").arg(index);
    if (readChunk(index)) return true;
    chunkIndex_ = index;
    // Chunks past the header's count that were never written end the file quietly.
    if (index >= header_.chunkCount && std::memcmp(chunk_.constData(), kChunkSignature, 8) != 0) {
      problems_.removeLast();
      return false;
    }
  }
}

bool EvtxFileReader::readRecord(qsizetype at, qsizetype end, const Target& out, qsizetype& next, bool& walkable) {
  walkable = false;
  if (at < kRecordsStart || at + 28 > end) return false;
  const char* r = chunk_.constData() + at;
  const quint32 size = u32(r + 4);
  if (u32(r) != kRecordSignature || size < 28 || at + qsizetype(size) > end || u32(r + size - 4) != size) return false;
  walkable = true;
  next = at + size;
  bool sound = false;
  if (out.tree) {
    std::optional<Node> event = state_->xml.event(at + 24, at + size - 4);
    if ((sound = bool(event))) out.tree->event = std::move(*event);
  } else {
    out.xml->xml.resize(0);   // keeps its room for the next record
    sound = state_->xml.writeEvent(at + 24, at + size - 4, out.style, out.xml->xml);
  }
  if (!sound) {
    problems_ << QStringLiteral("chunk %1: record %2 could not be read").arg(chunkIndex_).arg(u64(r + 8));
    return false;
  }
  quint64& id = out.tree ? out.tree->recordId : out.xml->recordId;
  quint64& written = out.tree ? out.tree->writtenTime : out.xml->writtenTime;
  id = u64(r + 8);
  written = u64(r + 16);
  return true;
}

bool EvtxFileReader::next(EvtxRecord& out, qint64* chunk, qsizetype* offset) { return advance(Target{&out, nullptr}, chunk, offset); }

bool EvtxFileReader::nextXml(EvtxRecordXml& out, XmlStyle style) { return advance(Target{nullptr, &out, style}, nullptr, nullptr); }

bool EvtxFileReader::advance(const Target& out, qint64* chunk, qsizetype* offset) {
  if (!dev_ || !header_.valid) return false;
  for (;;) {
    if (!state_ && !loadChunk()) return false;
    ChunkState& s = *state_;
    while (s.pos < s.end) {
      const qsizetype at = s.pos;
      qsizetype after = 0;
      bool walkable = false;
      const bool ok = readRecord(at, s.end, out, after, walkable);
      if (!walkable) {
        s.pos = s.end;   // the rest of the chunk cannot be walked
        break;
      }
      s.pos = after;
      if (ok) {
        if (chunk) *chunk = chunkIndex_;
        if (offset) *offset = at;
        return true;
      }
    }
    state_.reset();
  }
}

bool EvtxFileReader::recordAt(qint64 chunk, qsizetype offset, EvtxRecord& out) {
  if (!dev_ || !header_.valid) return false;
  if (!state_ || chunkIndex_ != chunk) {
    const qint64 resume = chunkIndex_;
    const bool loaded = readChunk(chunk);
    if (!loaded) {
      chunkIndex_ = resume;
      return false;
    }
  }
  qsizetype after = 0;
  bool walkable = false;
  return readRecord(offset, state_->end, Target{&out, nullptr}, after, walkable);
}

}  // namespace platform::wevt
