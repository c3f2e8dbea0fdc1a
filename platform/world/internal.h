// The world as the platform families see it: its connection, the point where
// a call reaches its computer, injected faults and the record of calls.
// Only the platform library (and its tests) includes this header.
#pragma once

#include "platform/private.h"
#include "platform/status.h"
#include "platform/world/world.h"

#include <functional>
#include <memory>

namespace platform::world {

class Db;
class Transaction;
class ReadTransaction;

// Raised by Db and Stmt when SQLite fails. Families catch it at their boundary
// and answer with the platform's error number; it never leaves platform/.
struct CORVANA_PLATFORM_INTERNAL_EXPORT DbError {
  QString message;
  int code = 0;   // SQLite's primary result code, 0 when the store itself refused

  // Another program held the world's write lock past the busy timeout: the
  // families answer the platform's busy result (ERROR_BUSY and its kin).
  bool busy() const { return code == kSqliteBusy; }
  // The disk that holds the world is full: the families answer the
  // platform's disk-full result where they have one.
  bool full() const { return code == kSqliteFull; }
  static constexpr int kSqliteBusy = 5;
  static constexpr int kSqliteFull = 13;
};

// Counts one call answered busy (read through world::busyAnswers()).
CORVANA_PLATFORM_INTERNAL_EXPORT void noteBusyAnswer();
// Counts one call answered with its store's failure, and keeps why (read
// through world::storeFailures() and world::lastStoreFailure()).
CORVANA_PLATFORM_INTERNAL_EXPORT void noteStoreFailure(const QString& why);

// What a platform call answers when its world store failed with e: busy,
// its platform's busy result, when another program held the world's write
// lock past the busy timeout (the call is counted), otherwise failure, the
// family's own database error. Every family's boundary answers through here,
// so that busy reads the same everywhere.
template <typename R>
R answerFor(const DbError& e, R failure, R busy) {
  if (!e.busy()) {
    noteStoreFailure(e.message);
    return failure;
  }
  noteBusyAnswer();
  return busy;
}
// The same, answering full when the disk that holds the world is full.
template <typename R>
R answerFor(const DbError& e, R failure, R busy, R full) {
  return answerFor(e, e.full() ? full : failure, busy);
}

// Runs body, one platform call on the world, and answers its result, or
// answerFor(failure, busy) when the world store fails.
template <typename R, typename F>
R guarded(F&& body, R failure, R busy) {
  try {
    return body();
  } catch (const DbError& e) {
    return answerFor(e, failure, busy);
  }
}

// The same for the families whose results are Win32 errors: ERROR_BUSY, or
// failed (the family's own "store failed" result). A change begun inside
// body is rolled back on the way out.
template <typename F>
Status guarded(F&& body, Status failed = ERROR_INTERNAL_DB_ERROR) {
  try {
    return body();
  } catch (const DbError& e) {
    return answerFor<Status>(e, failed, ERROR_BUSY, ERROR_DISK_FULL);
  }
}

// The busy result of the automation calls (the directory providers, ADO, the
// outside components): ERROR_BUSY as an HRESULT, returned or raised.
inline constexpr HRESULT kBusyHresult = HRESULT_FROM_WIN32(ERROR_BUSY);
// Their disk-full result.
inline constexpr HRESULT kDiskFullHresult = HRESULT_FROM_WIN32(ERROR_DISK_FULL);

// One change of the current world: what the stores write between its start
// and commit() is kept whole or not at all (a change begun inside another
// becomes part of it). A family's call holds one around the store writes that
// make up one operation.
class CORVANA_PLATFORM_INTERNAL_EXPORT Change {
public:
  Change();
  ~Change();
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;
  void commit();

private:
  std::unique_ptr<Transaction> tx_;
};

// Reads of the current world that see one state of it, with one round of file
// locking instead of one per read. Does nothing inside a change.
class CORVANA_PLATFORM_EXPORT Snapshot {
public:
  Snapshot();
  ~Snapshot();
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

private:
  std::unique_ptr<ReadTransaction> read_;
};

// A number that moves whenever the current world changes, here or in another
// program, and differs between worlds opened one after the other: caches of
// world rows keep it and drop their rows when it moves.
CORVANA_PLATFORM_INTERNAL_EXPORT quint64 changeCounter();


// The current world's connection. Only the families' store files use it.
CORVANA_PLATFORM_INTERNAL_EXPORT Db& db();

// Creates a world file at path and has fill write its network into the new,
// empty world, tuned for one big write. The file appears only when fill
// succeeded and every reference holds; an existing file at path is replaced.
using Fill = std::function<bool(Db&, QString* error)>;
CORVANA_PLATFORM_INTERNAL_EXPORT bool create(const QString& path, const Fill& fill, QString* error);

// A computer of the world as one platform call reaches it. What identifies
// it in the world's database is for the families' stores alone (rowId, in
// platform/world/db.h); a second backend would answer targets of its own here.
class Target {
public:
  QString name;        // as the world spells it
  bool local = false;  // this machine

private:
  qint64 computerId_ = 0;
  friend qint64 rowId(const Target& t);
  friend Target targetOf(qint64 computerId, const QString& name, bool local);
};

// Resolves the server argument of a platform call: "\\NAME", "NAME", or ""
// for this machine. Records the call, then answers
//   NERR_Success          and fills out,
//   ERROR_INVALID_NAME    for a malformed name ("\\" alone, "\" inside, too long),
//   ERROR_BAD_NETPATH     for an unknown or unreachable computer,
//   ERROR_ACCESS_DENIED   for a computer that refuses remote administration,
//   the injected code     when a fault is set for this call on that computer.
CORVANA_PLATFORM_INTERNAL_EXPORT Status reach(const QString& server, const char* call, Target& out);
// The injected fault for call on computer (0 when none); consumes one use.
CORVANA_PLATFORM_INTERNAL_EXPORT Status injectedFault(const char* call, const QString& computer);

// This machine as a target, for calls that name no server: no call is
// recorded and no fault applies (reach("") is the same with both).
CORVANA_PLATFORM_INTERNAL_EXPORT Target localTarget();

// Strips leading backslashes from a computer name.
CORVANA_PLATFORM_INTERNAL_EXPORT QString bareName(const QString& server);

// The record of platform calls made by this process, for tests.
struct CallRecord {
  QString call;
  QString server;
};
CORVANA_PLATFORM_INTERNAL_EXPORT const std::vector<CallRecord>& calls();
CORVANA_PLATFORM_INTERNAL_EXPORT void clearCalls();
CORVANA_PLATFORM_INTERNAL_EXPORT void recordCall(const char* call, const QString& server);

}  // namespace platform::world
