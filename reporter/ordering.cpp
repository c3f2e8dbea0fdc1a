#include "reporter/ordering.h"

#include "reporter/enums.h"

#include <algorithm>

namespace reporter {

size_t OrderedKeys::insert(const std::optional<QString>& key) {
  const bool hadUnread = firstUnread_ < keys_.size();
  size_t at = keys_.size();
  if (keys_.empty() || (direction_ != SORT_DIR_ASC && direction_ != SORT_DIR_DESC)) {
    at = keys_.size();
  } else if (!key) {
    at = 0;
  } else {
    const auto end = keys_.begin() + qsizetype(firstUnread_);
    const auto found = direction_ == SORT_DIR_ASC
                           ? std::lower_bound(keys_.begin(), end, key, [](const auto& item, const auto& k) { return *item < *k; })
                           : std::lower_bound(keys_.begin(), end, key, [](const auto& item, const auto& k) { return *item > *k; });
    at = size_t(found - keys_.begin());
  }
  keys_.insert(keys_.begin() + qsizetype(at), key);
  if (!key) firstUnread_ = std::min(firstUnread_, at);
  else if (hadUnread && at <= firstUnread_) ++firstUnread_;
  else if (!hadUnread) firstUnread_ = keys_.size();
  return at;
}

}  // namespace reporter
