/*
 * Converts message tables between their binary layout and texts keyed by id. Parsing collects into
 * a local table and keeps it only when every block was read; building groups consecutive ids into
 * blocks and always writes UTF-16.
 */
#include "platform/eventlog/messagetable.h"

#include "platform/eventlog/bytes_p.h"
#include "platform/runtime/codepage.h"

namespace platform::eventlog {

namespace {
// More ids than this in one table is taken as damage rather than allocated.
constexpr quint64 kMaxMessages = 1 << 20;
}

bool MessageTable::parse(const QByteArray& bytes) {
  texts_.clear();
  const char* b = bytes.constData();
  const qsizetype size = bytes.size();
  if (size < 4) return false;
  const quint32 blocks = le32(b);
  // Shows that all block headers lie within the bytes before any is read: 28 bytes have room for
  // (28 - 4) / 12 = 2 blocks.
  if (blocks > quint32((size - 4) / 12)) return false;
  quint64 total = 0;
  QHash<quint32, QString> texts;
  for (quint32 k = 0; k < blocks; ++k) {
    const char* block = b + 4 + 12 * qsizetype(k);
    const quint32 low = le32(block), high = le32(block + 4), offset = le32(block + 8);
    if (high < low) return false;
    // Counted in 64 bits, since a block from 0 to 0xFFFFFFFF would come out as 0 messages in 32.
    total += quint64(high) - low + 1;
    if (total > kMaxMessages) return false;
    qsizetype at = offset;
    // A 32-bit id would wrap at high = 0xFFFFFFFF and never end the loop.
    for (quint64 id = low; id <= high; ++id) {
      if (at < 0 || at + 4 > size) return false;
      const quint16 length = le16(b + at), flags = le16(b + at + 2);
      // The length includes the 4 bytes of length and flags; a smaller one would make n negative,
      // and 0 would not advance.
      if (length < 4 || at + length > size) return false;
      const char* text = b + at + 4;
      const qsizetype n = length - 4;
      QString s;
      if (flags & 1) {
        qsizetype chars = n / 2;
        s = QString(chars, Qt::Uninitialized);
        std::memcpy(s.data(), text, size_t(chars * 2));
      } else {
        s = runtime::fromAnsi(QByteArray(text, n));
      }
      // Drops the terminating zero and the padding after it.
      const qsizetype end = s.indexOf(QChar(0));
      if (end >= 0) s.truncate(end);
      texts.insert(quint32(id), s);
      at += length;
    }
  }
  texts_ = std::move(texts);
  return true;
}

QByteArray MessageTable::build(const std::map<quint32, QString>& texts) {
  // One block per run of consecutive ids.
  struct Block { quint32 low, high; QByteArray entries; };
  std::vector<Block> blocks;
  for (const auto& [id, text] : texts) {
    // Ids 1, 2 and 5 give the blocks 1 to 2 and 5 to 5.
    if (blocks.empty() || blocks.back().high + 1 != id || blocks.back().high == 0xFFFFFFFF) blocks.push_back({id, id, {}});
    else blocks.back().high = id;
    QByteArray entry;
    putText(entry, text);
    while ((entry.size() + 4) % 4) entry.append('\0');
    put16(blocks.back().entries, quint16(entry.size() + 4));
    put16(blocks.back().entries, 1);
    blocks.back().entries += entry;
  }
  QByteArray out;
  put32(out, quint32(blocks.size()));
  // Entries start behind the headers, at 28 for two blocks.
  quint32 offset = 4 + 12 * quint32(blocks.size());
  for (const Block& bl : blocks) {
    put32(out, bl.low);
    put32(out, bl.high);
    put32(out, offset);
    offset += quint32(bl.entries.size());
  }
  for (const Block& bl : blocks) out += bl.entries;
  return out;
}

}  // namespace platform::eventlog
