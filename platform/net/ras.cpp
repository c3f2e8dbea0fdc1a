#include "platform/net/ras.h"

#include "platform/net/samdb_p.h"
#include "platform/world/internal.h"

namespace platform::net {

namespace {

// Runs body on the row id of user in server's database.
template <typename F>
Status onUser(const QString& server, const char* call, const QString& user, F&& body) {
  sam::Database db;
  if (const Status st = sam::open(server, call, db)) return st;
  return sam::guarded([&]() -> Status {
    const auto a = sam::find(db, user);
    if (!a || a->kind != QLatin1String(sam::kUser)) return NERR_UserNotFound;
    return body(a->id);
  });
}

Status userGetInfo(const QString& server, const QString& user, RasUser0& out) {
  return onUser(server, "RasAdminUserGetInfo", user, [&](qint64 id) -> Status {
    Stmt s(world::db(), "SELECT dialinFlags, callbackNumber FROM accounts WHERE id = ?1");
    s.bind(1, id);
    if (!s.step()) return NERR_UserNotFound;
    out = {quint8(s.integer(0)), s.text(1)};
    return NERR_Success;
  });
}

Status userSetInfo(const QString& server, const QString& user, const RasUser0& in) {
  return onUser(server, "RasAdminUserSetInfo", user, [&](qint64 id) -> Status {
    if (in.phoneNumber.size() > kMaxPhoneNumber) return ERROR_INVALID_PARAMETER;
    Stmt u(world::db(), "UPDATE accounts SET dialinFlags = ?1, callbackNumber = ?2 WHERE id = ?3");
    u.bind(1, qint64(in.privilege)).bind(2, in.phoneNumber).bind(3, id).exec();
    return NERR_Success;
  });
}

}  // namespace

std::unique_ptr<RasAdminLibrary> RasAdminLibrary::load(const QString& fileName) {
  if (fileName.compare(QLatin1String("rassapi.dll"), Qt::CaseInsensitive) != 0 || !world::isOpen()) return nullptr;
  try {
    Stmt s(world::db(), "SELECT hasRas FROM computers WHERE id = ?1");
    s.bind(1, world::localComputerId());
    if (!s.step() || !s.integer(0)) return nullptr;
  } catch (const world::DbError&) {
    return nullptr;
  }
  return std::unique_ptr<RasAdminLibrary>(new RasAdminLibrary);
}

RasAdminUserGetInfoFn RasAdminLibrary::userGetInfo(const char* name) const {
  return qstrcmp(name, "RasAdminUserGetInfo") == 0 ? &net::userGetInfo : nullptr;
}

RasAdminUserSetInfoFn RasAdminLibrary::userSetInfo(const char* name) const {
  return qstrcmp(name, "RasAdminUserSetInfo") == 0 ? &net::userSetInfo : nullptr;
}

}  // namespace platform::net
