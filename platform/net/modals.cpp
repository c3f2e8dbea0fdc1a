#include "platform/net/modals.h"

#include "platform/net/samdb_p.h"
#include "platform/world/internal.h"

#include <type_traits>

#include <array>

namespace platform::net {

namespace {

constexpr quint32 kMaxMinPasswordLength = 14;
constexpr quint32 kMaxPasswordHistory = 24;

// Reads (write = false) or writes the named sams columns of server's database.
template <size_t N>
Status exchange(const QString& server, const char* call, const char* select, const char* update,
                std::array<quint32*, N> fields, bool write, bool valid = true) {
  sam::Database db;
  if (const Status st = sam::open(server, call, db)) return st;
  if (!valid) return ERROR_INVALID_PARAMETER;
  return sam::guarded([&]() -> Status {
    if (write) {
      Stmt u(world::db(), update);
      for (size_t i = 0; i < N; ++i) u.bind(int(i + 1), qint64(*fields[i]));
      u.bind(int(N + 1), db.id).exec();
      return NERR_Success;
    }
    Stmt s(world::db(), select);
    s.bind(1, db.id);
    if (!s.step()) return NERR_InvalidDatabase;
    for (size_t i = 0; i < N; ++i) *fields[i] = quint32(s.integer(int(i)));
    return NERR_Success;
  });
}

template <typename Info>
auto fieldsOf(Info& i) {
  if constexpr (std::is_same_v<std::remove_const_t<Info>, UserModalsInfo0>)
    return std::array<quint32*, 5>{&i.minPasswdLen, &i.maxPasswdAge, &i.minPasswdAge, &i.forceLogoff, &i.passwordHistLen};
  else
    return std::array<quint32*, 3>{&i.lockoutDuration, &i.lockoutObservationWindow, &i.lockoutThreshold};
}

constexpr const char* kSelect0 =
    "SELECT minPasswordLength, maxPasswordAge, minPasswordAge, forceLogoff, passwordHistory FROM sams WHERE id = ?1";
constexpr const char* kUpdate0 =
    "UPDATE sams SET minPasswordLength = ?1, maxPasswordAge = ?2, minPasswordAge = ?3, forceLogoff = ?4, "
    "passwordHistory = ?5 WHERE id = ?6";
constexpr const char* kSelect3 = "SELECT lockoutDuration, lockoutWindow, lockoutThreshold FROM sams WHERE id = ?1";
constexpr const char* kUpdate3 = "UPDATE sams SET lockoutDuration = ?1, lockoutWindow = ?2, lockoutThreshold = ?3 WHERE id = ?4";

}  // namespace

Status NetUserModalsGet(const QString& server, UserModalsInfo0& out) {
  UserModalsInfo0 r;
  const Status st = exchange(server, "NetUserModalsGet", kSelect0, kUpdate0, fieldsOf(r), false);
  if (!st) out = r;
  return st;
}

Status NetUserModalsGet(const QString& server, UserModalsInfo3& out) {
  UserModalsInfo3 r;
  const Status st = exchange(server, "NetUserModalsGet", kSelect3, kUpdate3, fieldsOf(r), false);
  if (!st) out = r;
  return st;
}

Status NetUserModalsSet(const QString& server, const UserModalsInfo0& in) {
  UserModalsInfo0 v = in;
  const bool valid = v.minPasswdLen <= kMaxMinPasswordLength && v.passwordHistLen <= kMaxPasswordHistory &&
                     v.minPasswdAge <= v.maxPasswdAge;
  return exchange(server, "NetUserModalsSet", kSelect0, kUpdate0, fieldsOf(v), true, valid);
}

Status NetUserModalsSet(const QString& server, const UserModalsInfo3& in) {
  UserModalsInfo3 v = in;
  return exchange(server, "NetUserModalsSet", kSelect3, kUpdate3, fieldsOf(v), true,
                  v.lockoutObservationWindow <= v.lockoutDuration);
}

}  // namespace platform::net
