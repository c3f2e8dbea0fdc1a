// Private to the platform: answers a store works out from world rows, kept
// while the world is unchanged: those that seldom change (which computer is a
// domain's controller, which account database a computer answers from),
// which a report asks of every one of its thousands of objects, and those it
// asks several times in a row of one object.
#pragma once

#include "platform/world/internal.h"

#include <QHash>

#include <optional>

namespace platform::world {

template <typename Key, typename Value>
class UnchangedCache {
public:
  // At most limit answers are kept: one more drops those kept.
  explicit UnchangedCache(qsizetype limit = 1024) : limit_(limit) {}

  // The value kept for key while the world has not changed since it was
  // worked out, or read() now (a read that raises keeps nothing).
  template <typename Read>
  Value get(const Key& key, Read&& read) {
    const quint64 counter = changeCounter();
    if (counter != counter_) {
      kept_.clear();
      counter_ = counter;
    }
    if (const auto it = kept_.constFind(key); it != kept_.constEnd()) return *it;
    Value value = read();
    if (kept_.size() >= limit_) kept_.clear();
    kept_.insert(key, value);
    return value;
  }

private:
  qsizetype limit_;
  quint64 counter_ = ~quint64(0);
  QHash<Key, Value> kept_;
};

}  // namespace platform::world
