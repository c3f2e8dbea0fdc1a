// The report order of a list of elements by upper-cased text keys, compared
// by character code: how the run orders each type's objects and how the
// computer inventory orders its lists.
//
// The order is the one the elements get when each in turn is inserted as it
// arrives. Ascending (SORT_DIR_ASC), an element goes before the first element
// whose key is greater than or equal to its own; descending, before the first
// whose key is less than or equal to its own; so among equal keys the element
// added last comes first. Any other direction keeps the order of arrival. A
// key that could not be read (nullopt) stops that walk: an element without a
// key goes first, and an element meeting one goes before it.
//
// It is worked out once all have arrived, in n log n: the elements added
// after the last unreadable key, sorted, then that element, then those added
// between it and the unreadable key before it, sorted, and so on back to the
// first elements added, sorted.
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace reporter {

// The report order of elements added with these keys: indexes into keys,
// first to last.
std::vector<size_t> orderOfKeys(qint32 direction, const std::vector<std::optional<QString>>& keys);

// Elements gathered with their keys and taken in report order.
template <typename T>
class OrderedList {
public:
  explicit OrderedList(qint32 direction) : direction_(direction) {}
  void add(T item, std::optional<QString> key) {
    items_.push_back(std::move(item));
    keys_.push_back(std::move(key));
  }
  // The elements in report order; the list is empty afterwards.
  std::vector<T> take() {
    std::vector<T> ordered;
    ordered.reserve(items_.size());
    for (const size_t i : orderOfKeys(direction_, keys_)) ordered.push_back(std::move(items_[i]));
    items_.clear();
    keys_.clear();
    return ordered;
  }

private:
  qint32 direction_;
  std::vector<T> items_;
  std::vector<std::optional<QString>> keys_;
};

}  // namespace reporter
