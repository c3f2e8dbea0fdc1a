/*
 * Reads and writes the password and lockout parts of an account policy. Each public call lands in
 * exchange, which opens the server's database and loads the whole policy. A getter copies its
 * level's fields out; a setter lays its level's fields over the loaded policy and stores that
 * again. The get and put overloads choose the level by the info type.
 */
#include "platform/net/modals.h"

#include "platform/net/samdb_p.h"
#include "platform/world/internal.h"

#include <functional>


namespace platform::net {

namespace {

// Reads server's account policy and, with change, writes it back changed.
Status exchange(const QString& server, const char* call, const std::function<void(sam::Policy&)>& read,
                const std::function<void(sam::Policy&)>& change = {}, bool valid = true) {
  sam::Database db;
  if (const Status st = sam::open(server, call, db)) return st;
  // Checked after open, so a failure to open the server's database is reported ahead of bad
  // values. Nothing has been read or written yet.
  if (!valid) return ERROR_INVALID_PARAMETER;
  return sam::guarded([&]() -> Status {
    world::Change tx;
    auto p = sam::policy(db);
    if (!p) return NERR_InvalidDatabase;
    if (read) read(*p);
    if (change) {
      // p holds the fields of both levels, so the level that change leaves alone goes back as it
      // was read.
      change(*p);
      sam::setPolicy(db, *p);
      tx.commit();
    }
    return NERR_Success;
  });
}

void get(const sam::Policy& p, UserModalsInfo0& i) {
  i = {p.minPasswordLength, p.maxPasswordAge, p.minPasswordAge, p.forceLogoff, p.passwordHistory};
}
void get(const sam::Policy& p, UserModalsInfo3& i) { i = {p.lockoutDuration, p.lockoutWindow, p.lockoutThreshold}; }
void put(sam::Policy& p, const UserModalsInfo0& i) {
  p.minPasswordLength = i.minPasswdLen;
  p.maxPasswordAge = i.maxPasswdAge;
  p.minPasswordAge = i.minPasswdAge;
  p.forceLogoff = i.forceLogoff;
  p.passwordHistory = i.passwordHistLen;
}
void put(sam::Policy& p, const UserModalsInfo3& i) {
  p.lockoutDuration = i.lockoutDuration;
  p.lockoutWindow = i.lockoutObservationWindow;
  p.lockoutThreshold = i.lockoutThreshold;
}

template <typename Info>
Status modalsGet(const QString& server, Info& out) {
  // Filled locally so that out keeps its old content when the call fails.
  Info r;
  const Status st = exchange(server, "NetUserModalsGet", [&](sam::Policy& p) { get(p, r); });
  if (!st) out = r;
  return st;
}

template <typename Info>
Status modalsSet(const QString& server, const Info& in, bool valid) {
  return exchange(server, "NetUserModalsSet", {}, [&](sam::Policy& p) { put(p, in); }, valid);
}

}  // namespace

Status NetUserModalsGet(const QString& server, UserModalsInfo0& out) { return modalsGet(server, out); }

Status NetUserModalsGet(const QString& server, UserModalsInfo3& out) { return modalsGet(server, out); }

Status NetUserModalsSet(const QString& server, const UserModalsInfo0& in) {
  // Equal ages pass: a minimum of 86400 with a maximum of 86400 is accepted, with a maximum of
  // 86399 it is refused.
  return modalsSet(server, in, in.minPasswdLen <= sam::kMaxMinPasswordLength && in.passwordHistLen <= sam::kMaxPasswordHistory &&
                                   in.minPasswdAge <= in.maxPasswdAge);
}

Status NetUserModalsSet(const QString& server, const UserModalsInfo3& in) {
  return modalsSet(server, in, in.lockoutObservationWindow <= in.lockoutDuration);
}

}  // namespace platform::net
