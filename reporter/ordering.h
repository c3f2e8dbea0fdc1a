// Ordered insertion by upper-cased text keys, compared by character code:
// how the run orders each type's objects and how the computer inventory
// orders its lists.
//
// Ascending (SORT_DIR_ASC), an element goes before the first element whose
// key is greater than or equal to its own; descending, before the first whose
// key is less than or equal to its own; so among equal keys the element
// added last comes first. Any other direction appends. A key that could not
// be read (nullopt) stops the walk: an element without a key goes first, and
// an element meeting one goes before it.
//
// The keys are kept, so each insertion costs a binary search over the part
// before the first unread key (which stays in order) instead of a walk.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace reporter {

class OrderedKeys {
public:
  explicit OrderedKeys(qint32 direction) : direction_(direction) {}

  // The position (0-based) at which an element with this key goes; the key
  // is recorded there.
  size_t insert(const std::optional<QString>& key);
  size_t size() const { return keys_.size(); }

private:
  qint32 direction_;
  std::vector<std::optional<QString>> keys_;
  size_t firstUnread_ = 0;   // index of the first unread key, or size() when none
};

}  // namespace reporter
