/*
 * Carries out the steps shared by operations on groups of different kinds, with the kind and the
 * recorded call name passed in by the caller. Each operation opens the database first, then runs
 * its work inside sam::changing, or sam::guarded for the listing. The operations on an existing
 * group look it up with findGroup, so a name of another kind is treated as missing.
 */
#include "platform/net/accountops_p.h"

#include "platform/world/accountattrs_p.h"
#include "platform/world/internal.h"

namespace platform::net::ops {

namespace {

// Fixed part of a level-0 record in a 32-bit buffer: one text pointer.
constexpr quint32 kLevel0Bytes = 4;

}  // namespace

Status findGroup(const sam::Database& db, const char* kind, const QString& name, sam::Account& out) {
  const auto a = sam::find(db, name);
  // An account with this name but another kind is not a match; out is written only on success.
  if (!a || a->kind != QLatin1String(kind)) return NERR_GroupNotFound;
  out = *a;
  return NERR_Success;
}

Status addGroup(const QString& server, const char* call, const char* kind, const QString& name, const QString& comment) {
  sam::Database db;
  if (const Status st = sam::open(server, call, db)) return st;
  // Tested after the open, so a failure to open the server's database is reported ahead of a bad
  // name.
  if (!world::validAccountName(name, world::kMaxGroupName)) return ERROR_INVALID_ACCOUNT_NAME;
  return sam::changing([&]() -> Status {
    // Any account of that name blocks the new group, whatever its kind, and the status depends on
    // the kind found.
    if (const auto other = sam::find(db, name)) return sam::existsStatus(other->kind);
    sam::Account a;
    a.name = name;
    a.kind = QString::fromLatin1(kind);
    // Taken only after the name is known to be free, so a clash does not use up a number.
    a.rid = sam::takeRid(db);
    a.flags = 0x7;
    a.comment = comment;
    sam::insert(db, a);
    return NERR_Success;
  });
}

Status deleteGroup(const QString& server, const char* call, const char* kind, const QString& name) {
  sam::Database db;
  if (const Status st = sam::open(server, call, db)) return st;
  return sam::changing([&]() -> Status {
    sam::Account a;
    if (const Status st = findGroup(db, kind, name, a)) return st;
    // Built-in groups and those numbered below kFirstUserRid cannot be deleted.
    if (a.builtin || a.rid < kFirstUserRid) return NERR_SpeGroupOp;
    sam::remove(db, a);
    return NERR_Success;
  });
}

Status setGroupInfo(const QString& server, const char* call, const char* kind, const QString& name, quint32 level,
                    const QString& newName, const QString& comment) {
  sam::Database db;
  if (const Status st = sam::open(server, call, db)) return st;
  if (level != 0 && level != 1002) return ERROR_INVALID_LEVEL;
  return sam::changing([&]() -> Status {
    sam::Account a;
    if (const Status st = findGroup(db, kind, name, a)) return st;
    // Level 0 uses only newName and level 1002 only comment; the other argument is ignored.
    if (level == 0) {
      if (const Status st = sam::rename(db, a, newName, world::kMaxGroupName)) return st;
    } else {
      sam::setFields(a, {{"comment", comment}});
    }
    return NERR_Success;
  });
}

Status changeMembers(const QString& server, const char* call, const char* kind, const QString& group,
                     const QStringList& members, MemberResolver resolve, bool (*change)(qint64, const QString&),
                     Status unchanged) {
  sam::Database db;
  if (const Status st = sam::open(server, call, db)) return st;
  return sam::changing([&]() -> Status {
    sam::Account g;
    if (const Status st = findGroup(db, kind, group, g)) return st;
    for (const QString& m : members) {
      QString sid;
      if (const Status st = resolve(db, m, sid)) return st;
      // The first member that cannot be resolved or changed ends the loop, and later members are
      // not tried. The caller chooses the status for a change that had no effect.
      if (!change(g.id, sid)) return unchanged;
    }
    return NERR_Success;
  });
}

Status enumNames(const QString& server, const char* call, const sam::PageFilter& filter, quint32 prefMaxLen,
                 std::vector<QString>& names, quint32& totalEntries, quint32& resumeHandle) {
  sam::Database db;
  if (const Status st = sam::open(server, call, db)) return st;
  return sam::guarded([&]() -> Status {
    std::vector<QString> batch;
    quint32 used = 0;
    const sam::Page p = sam::page(db, filter, resumeHandle, true, [&](const sam::PageRow& r) {
      const quint32 bytes = sam::recordBytes(kLevel0Bytes, {&r.name});
      // The size is tested before the name is added, so used counts accepted names only.
      if (!sam::fits(used, bytes, prefMaxLen, quint32(batch.size()))) return false;
      used += bytes;
      batch.push_back(r.name);
      return true;
    });
    // Outputs are assigned after the page is complete, so a failure while reading leaves the
    // caller's values alone.
    names = std::move(batch);
    totalEntries = p.total;
    // The handle goes back to 0 once nothing is left, and otherwise marks where the next call
    // continues.
    resumeHandle = p.more ? p.next : 0;
    return p.more ? ERROR_MORE_DATA : NERR_Success;
  });
}

}  // namespace platform::net::ops
