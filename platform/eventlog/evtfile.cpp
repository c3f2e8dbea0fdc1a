#include "platform/eventlog/evtfile.h"

#include "platform/eventlog/bytes_p.h"

#include <QBuffer>
#include <QFile>

namespace platform::eventlog {

namespace {

constexpr quint32 kEndRecordSize = 0x28;
constexpr quint32 kEndMarks[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
// A record larger than this is taken as damage (the platform's own limit is far below).
constexpr quint32 kMaxRecord = 0x4000000;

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

bool EvtFileReader::open(const QString& path) {
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) return false;
  owned_ = std::move(file);
  return open(owned_.get());
}

bool EvtFileReader::open(QIODevice* device) {
  dev_ = device;
  size_ = quint64(qMax<qint64>(0, device->size()));
  header_ = EvtHeader();
  done_ = size_ <= kEvtHeaderSize;
  walked_ = 0;
  pos_ = kEvtHeaderSize;
  window_.clear();
  windowStart_ = 0;
  char b[kEvtHeaderSize];
  if (size_ >= kEvtHeaderSize && device->seek(0) && device->read(b, kEvtHeaderSize) == kEvtHeaderSize) {
    header_ = parseHeader(b);
    if (header_.valid && header_.startOffset >= kEvtHeaderSize && header_.startOffset < size_) pos_ = header_.startOffset;
  }
  return true;
}

quint64 EvtFileReader::advance(quint64 pos, quint64 by) const {
  const quint64 ring = size_ - kEvtHeaderSize;
  return kEvtHeaderSize + (pos - kEvtHeaderSize + by) % ring;
}

bool EvtFileReader::readRing(quint64 pos, char* to, qint64 n) {
  if (quint64(n) > size_ - kEvtHeaderSize) return false;
  while (n > 0) {
    const qint64 chunk = qMin<qint64>(n, qint64(size_ - pos));
    if (!readAt(pos, to, chunk)) return false;
    to += chunk;
    n -= chunk;
    pos = kEvtHeaderSize;
  }
  return true;
}

bool EvtFileReader::readAt(quint64 pos, char* to, qint64 n) {
  constexpr qint64 kWindow = 1 << 16;
  if (pos < windowStart_ || pos + quint64(n) > windowStart_ + quint64(window_.size())) {
    if (n > kWindow) return dev_->seek(qint64(pos)) && dev_->read(to, n) == n;
    window_.resize(qint64(qMin<quint64>(quint64(kWindow), size_ - pos)));
    windowStart_ = pos;
    if (!dev_->seek(qint64(pos)) || dev_->read(window_.data(), window_.size()) != window_.size()) {
      window_.clear();
      return false;
    }
    if (quint64(n) > quint64(window_.size())) return false;
  }
  std::memcpy(to, window_.constData() + (pos - windowStart_), size_t(n));
  return true;
}

bool EvtFileReader::isEndRecord(quint64 pos) {
  char b[20];
  if (!readRing(pos, b, sizeof b)) return false;
  if (le32(b) != kEndRecordSize) return false;
  for (int i = 0; i < 4; ++i)
    if (le32(b + 4 + 4 * i) != kEndMarks[i]) return false;
  return true;
}

bool EvtFileReader::next(EventRecord& out, quint64* offset) {
  const quint64 ring = size_ > kEvtHeaderSize ? size_ - kEvtHeaderSize : 0;
  while (!done_ && walked_ < ring) {
    if (isEndRecord(pos_)) break;
    char head[8];
    bool ok = readRing(pos_, head, 8) && le32(head + 4) == kRecordSignature;
    const quint32 length = ok ? le32(head) : 0;
    ok = ok && length >= kRecordFixedSize + 4 && length <= kMaxRecord && length <= ring;
    if (ok) {
      buffer_.resize(length);
      ok = readRing(pos_, buffer_.data(), length) && parseRecord(buffer_.constData(), length, out);
    }
    if (ok) {
      if (offset) *offset = pos_;
      pos_ = advance(pos_, length);
      walked_ += length;
      return true;
    }
    // Damage: look for the next record signature, four bytes on.
    pos_ = advance(pos_, 4);
    walked_ += 4;
  }
  done_ = true;
  return false;
}

bool EvtFileReader::recordAt(quint64 offset, EventRecord& out) {
  if (offset < kEvtHeaderSize || offset >= size_) return false;
  char head[4];
  if (!readRing(offset, head, 4)) return false;
  const quint32 length = le32(head);
  if (length < kRecordFixedSize + 4 || length > kMaxRecord || length > size_ - kEvtHeaderSize) return false;
  buffer_.resize(length);
  return readRing(offset, buffer_.data(), length) && parseRecord(buffer_.constData(), length, out);
}

QByteArray evtFileBytes(const std::vector<EventRecord>& records, quint32 retention) {
  QByteArray body;
  for (const EventRecord& r : records) body += encodeRecord(r);
  const quint32 endOffset = kEvtHeaderSize + quint32(body.size());
  const quint32 oldest = records.empty() ? 0 : records.front().recordNumber;
  const quint32 current = records.empty() ? 1 : records.back().recordNumber + 1;
  const quint32 total = endOffset + kEndRecordSize;
  QByteArray b;
  b.reserve(total);
  for (quint32 v : {kEvtHeaderSize, kRecordSignature, 1u, 1u, kEvtHeaderSize, endOffset, current, oldest, total, 0u, retention, kEvtHeaderSize})
    put32(b, v);
  b += body;
  put32(b, kEndRecordSize);
  for (quint32 m : kEndMarks) put32(b, m);
  for (quint32 v : {kEvtHeaderSize, endOffset, current, oldest, kEndRecordSize}) put32(b, v);
  return b;
}

bool writeEvtFile(QIODevice* device, const std::vector<EventRecord>& records, quint32 retention) {
  const QByteArray b = evtFileBytes(records, retention);
  return device->write(b) == b.size();
}

}  // namespace platform::eventlog
