// The cursors of the control's enumerations: fetches that grow their buffer
// while the platform answers "more data", batches handed out one item per
// call, and the name enumerations that resume where the platform left off.
#pragma once

#include "platform/net/servers.h"
#include "platform/status.h"

#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

namespace lanbridge {

// The StartResume value that starts a new enumeration.
inline constexpr qint32 kNewQuery = 1;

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

// A batch the platform listed, handed out one item per call. The platform's
// total counts down with every item: when it runs out the enumeration ends,
// even with items of the batch left.
template <typename Item>
struct BatchCursor {
  std::vector<Item> batch;
  std::size_t cursor = 0;        // next entry of the batch
  quint32 left = 0;              // entries of the batch not yet handed out
  quint32 remainingTotal = 0;    // the platform's total, counted down per item

  void release() { *this = BatchCursor{}; }

  void hold(std::vector<Item> items, quint32 total) {
    batch = std::move(items);
    cursor = 0;
    left = quint32(batch.size());
    remainingTotal = total;
  }

  // The next item of the batch; more tells whether the total has others.
  const Item& take(bool& more) {
    const Item& item = batch[cursor++];
    --left;
    more = remainingTotal != 0 && --remainingTotal > 0;
    return item;
  }
};

// The browse list of EnumServers, one cursor per control.
using BrowseListCursor = BatchCursor<platform::net::ServerInfo100>;

// The name enumerations over resume handles (trust accounts, global and local
// groups). Their state is process-wide: every control shares it.
using NameFetch = platform::Status (*)(const QString& computer, std::vector<QString>& names, quint32& total, quint32& resume);

struct NameCursor {
  BatchCursor<QString> names;
  quint32 resumeHandle = 0;
};

// The next name into out. StartResume 1 starts a new enumeration; a batch is
// fetched when the held one is used up. TRUE while more follow; FALSE with no
// name (and the cursor reset) when the platform fails or lists nothing.
bool nextName(NameCursor& cursor, NameFetch fetch, const QString& computer, QString& out, qint32 startResume);

}  // namespace lanbridge
