/*
 * Finds a row by its key through a hash table that stores only row numbers and hashes, and reads
 * the keys back from the list through keyOf_. Lookups and insertions probe forward from the hash's
 * slot until they meet an empty one, so the table must never fill up; growing at half full ensures
 * that.
 */
#include "console/main-window/rowindex.h"

#include <QHash>

#include <algorithm>

std::uint32_t RowIndex::hashOf(const QString& key) { return std::uint32_t(qHash(key)); }

size_t RowIndex::slotOf(const QString& key, std::uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.row < 0 || (s.hash == hash && keyOf_(s.row) == key)) return i;
  }
}

int RowIndex::find(const QString& key, std::uint32_t hash) const {
  if (slots_.empty()) return -1;
  return slots_[slotOf(key, hash)].row;
}

void RowIndex::insert(Slot slot) {
  const size_t mask = slots_.size() - 1;
  size_t i = slot.hash & mask;
  while (slots_[i].row >= 0) i = (i + 1) & mask;
  slots_[i] = slot;
}

void RowIndex::added(int row, std::uint32_t hash) {
  // Sixteen slots hold eight rows; the ninth doubles the table to 32.
  if (size_t(count_ + 1) * 2 > slots_.size()) {
    // Twice the room; the rows indexed keep their hashes.
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(16, old.size() * 2), Slot());
    for (const Slot& s : old)
      if (s.row >= 0) insert(s);
  }
  insert({row, hash});
  ++count_;
}

void RowIndex::removing(int row) {
  const auto at = std::find_if(slots_.begin(), slots_.end(), [row](const Slot& s) { return s.row == row; });
  if (at == slots_.end()) return;
  const size_t mask = slots_.size() - 1;
  size_t hole = size_t(at - slots_.begin());
  // Linear probing: the slots after the hole that would no longer be found move back into it.
  for (size_t next = (hole + 1) & mask; slots_[next].row >= 0; next = (next + 1) & mask) {
    // An entry stays if its home lies after the hole, up to its own slot. With the hole at 3 and
    // an entry at 5, home 4 stays and home 3 moves. The second form covers probes that wrap past
    // the table's end.
    const size_t home = slots_[next].hash & mask;
    const bool between = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (between) continue;
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = Slot();
  --count_;
  for (Slot& s : slots_)
    if (s.row > row) --s.row;
}

void RowIndex::rebuild(int rows) {
  size_t size = 16;
  while (size < size_t(rows) * 2) size *= 2;
  slots_.assign(size, Slot());
  count_ = rows;
  for (int row = 0; row < rows; ++row) insert({row, hashOf(keyOf_(row))});
}

void RowIndex::clear() {
  slots_.clear();
  count_ = 0;
}
