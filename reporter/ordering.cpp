/*
 * Works out the report order as indexes, so the keys themselves are never moved.
 */
#include "reporter/ordering.h"

#include "reporter/enums.h"

#include <algorithm>
#include <numeric>

namespace reporter {

std::vector<size_t> orderOfKeys(qint32 direction, const std::vector<std::optional<QString>>& keys) {
  std::vector<size_t> order;
  order.reserve(keys.size());
  if (direction != SORT_DIR_ASC && direction != SORT_DIR_DESC) {
    order.resize(keys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    return order;
  }
  const bool ascending = direction == SORT_DIR_ASC;
  // Reads both keys unchecked, so it may only be given indexes from a run between unreadable keys.
  // Comparing indexes on a tie leaves no two elements equal, so the unstable std::sort still has
  // just one possible result.
  const auto before = [&](size_t a, size_t b) {
    const QString& x = *keys[a];
    const QString& y = *keys[b];
    if (x != y) return ascending ? x < y : y < x;
    return a > b;   // equal keys: the later first
  };
  std::vector<size_t> unread;
  for (size_t i = 0; i < keys.size(); ++i)
    if (!keys[i]) unread.push_back(i);
  // The runs between unreadable keys, the last run first.
  size_t end = keys.size();
  // Keys A, B, none, C ascending: run 1 gives 3, then the unreadable 2 follows, then run 0 gives
  // 0, 1.
  for (size_t run = unread.size() + 1; run-- > 0;) {
    const size_t begin = run == 0 ? 0 : unread[run - 1] + 1;
    const size_t first = order.size();
    for (size_t i = begin; i < end; ++i) order.push_back(i);
    std::sort(order.begin() + qsizetype(first), order.end(), before);
    if (run > 0) {
      order.push_back(unread[run - 1]);
      end = unread[run - 1];
    }
  }
  return order;
}

}  // namespace reporter
