// Fetches that grow their buffer while the platform answers "more data".
#pragma once

#include "platform/status.h"

namespace lanbridge {

// Calls fetch(prefMaxLen) from start, adding step (in 32-bit arithmetic, as
// the platform's buffer sizes wrap) after each ERROR_MORE_DATA, and answers the
// first other status. A platform that keeps answering ERROR_MORE_DATA is given
// up after kMaxMoreDataRetries attempts, with that status.
inline constexpr int kMaxMoreDataRetries = 256;

template <typename Fetch>
platform::Status fetchGrowing(quint32 start, quint32 step, Fetch&& fetch) {
  quint32 prefMaxLen = start;
  platform::Status status = fetch(prefMaxLen);
  for (int retry = 1; status == platform::ERROR_MORE_DATA && retry < kMaxMoreDataRetries; ++retry) {
    prefMaxLen += step;
    status = fetch(prefMaxLen);
  }
  return status;
}

}  // namespace lanbridge
