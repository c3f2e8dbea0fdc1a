// Private to platform/net: the frame of a call that works on one computer, and
// what such calls share.
#pragma once

#include "platform/private.h"
#include "platform/net/samdb_p.h"
#include "platform/status.h"
#include "platform/world/internal.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace platform::net {

// Reaches server for call (world::reach answers unknown, unreachable, refusing
// and faulted computers) and runs body with the computer reached; a failing
// world store answers NERR_InvalidDatabase.
template <typename F>
Status onComputer(const QString& server, const char* call, F&& body) {
  world::Target target;
  if (const Status s = world::reach(server, call, target)) return s;
  return sam::guarded([&] { return body(target); });
}

}  // namespace platform::net

namespace platform::net {

// The records of one enumeration call: the first always goes in, the others
// while they fit prefMaxLen bytes (records after the first left out stay out).
template <typename T>
class FittingBuffer {
public:
  FittingBuffer(quint32 prefMaxLen, std::vector<T>& out) : prefMaxLen_(prefMaxLen), out_(out) { out_.clear(); }
  void offer(T record, quint32 bytes) {
    ++total_;
    if (full_ || !sam::fits(used_, bytes, prefMaxLen_, quint32(out_.size()))) {
      full_ = true;
      return;
    }
    used_ += bytes;
    out_.push_back(std::move(record));
  }
  bool full() const { return full_; }
  quint32 total() const { return total_; }

private:
  quint32 prefMaxLen_;
  std::vector<T>& out_;
  quint32 used_ = 0;
  quint32 total_ = 0;
  bool full_ = false;
};

}  // namespace platform::net

namespace platform::net {

// The computer's own clock: this machine's clock moved by the computer's
// offset, as UTC, and in the computer's time zone (its standard bias).
CORVANA_PLATFORM_INTERNAL_EXPORT QDateTime serverTimeUtc(const world::Target& t);
CORVANA_PLATFORM_INTERNAL_EXPORT QDateTime serverLocalTime(const world::Target& t);

}  // namespace platform::net
