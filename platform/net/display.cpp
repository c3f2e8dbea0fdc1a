/*
 * Lists user accounts one page at a time: rows are taken into a batch until the entry count or the
 * byte limit stops them, and the batch then replaces the caller's list.
 */
#include "platform/net/display.h"

#include "platform/net/samdb_p.h"

namespace platform::net {

namespace {

// Fixed part of a level-1 record in a 32-bit buffer: three text pointers and three numbers.
constexpr quint32 kDisplayUserBytes = 24;

}  // namespace

Status NetQueryDisplayInformation(const QString& server, quint32 level, quint32 index, quint32 entriesRequested,
                                  quint32 prefMaxLen, std::vector<DisplayUser>& entries) {
  sam::Database db;
  if (const Status st = sam::open(server, "NetQueryDisplayInformation", db)) return st;
  if (level != 1) return ERROR_INVALID_LEVEL;
  return sam::guarded([&]() -> Status {
    std::vector<DisplayUser> batch;
    quint32 used = 0;
    const sam::Page p = sam::page(db, {sam::kUser}, index, false, [&](const sam::PageRow& r) {
      const quint32 bytes = sam::recordBytes(kDisplayUserBytes, {&r.name, &r.comment, &r.fullName});
      if (batch.size() >= entriesRequested || !sam::fits(used, bytes, prefMaxLen, quint32(batch.size()))) return false;
      used += bytes;
      // The next index is one past this row's id: after id 41, the caller continues from 42.
      batch.push_back({r.name, r.comment, r.flags, r.fullName, r.rid, quint32(r.id + 1)});
      return true;
    });
    // Replaced only here, so an earlier error leaves the caller's list as it was.
    entries = std::move(batch);
    return p.more ? ERROR_MORE_DATA : NERR_Success;
  });
}

}  // namespace platform::net
