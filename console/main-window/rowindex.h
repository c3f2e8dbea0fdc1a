// The rows of a list by their keys, which are unique in the list: a table
// of row numbers addressed by the key's hash (open addressing), so that
// filling a list of 100,000 items keeps no second copy of its keys and
// allocates once per doubling.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class RowIndex {
public:
  // keyOf gives the key of a row of the list.
  explicit RowIndex(std::function<const QString&(int row)> keyOf) : keyOf_(std::move(keyOf)) {}

  // The hash a key is indexed by: a caller that looks a key up and then
  // adds its row hashes it once.
  static std::uint32_t hashOf(const QString& key);

  // The row whose key is key; -1 when there is none.
  int find(const QString& key) const { return find(key, hashOf(key)); }
  int find(const QString& key, std::uint32_t hash) const;
  // Indexes the row just added at the end of the list (its key not yet
  // indexed; hash: hashOf its key).
  void added(int row) { added(row, hashOf(keyOf_(row))); }
  void added(int row, std::uint32_t hash);
  // Before row is taken out of the list: the rows after it move up one.
  void removing(int row);
  // Indexes the list's rows anew, after they were reordered or their keys changed.
  void rebuild(int rows);
  void clear();

private:
  struct Slot {
    std::int32_t row = -1;   // -1: empty
    std::uint32_t hash = 0;
  };
  // The slot of key, or the empty slot where it would go.
  size_t slotOf(const QString& key, std::uint32_t hash) const;
  // Puts slot into the first empty place from its hash on.
  void insert(Slot slot);

  std::function<const QString&(int)> keyOf_;
  std::vector<Slot> slots_;   // a power of two in size, at most half full
  int count_ = 0;
};
