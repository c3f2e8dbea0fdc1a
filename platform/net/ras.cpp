/*
 * Offers two dial-in calls behind an object that stands for a library loaded at run time. load
 * decides whether this machine has the library, and the object then turns a function name into a
 * plain function pointer. Both functions go through onUser, which opens the server's database and
 * finds the account before its dial-in settings are read or written.
 */
#include "platform/net/ras.h"

#include "platform/net/samdb_p.h"
#include "platform/net/netstore_p.h"
#include "platform/world/internal.h"

namespace platform::net {

namespace {

// Runs body on user's account in server's database.
template <typename F>
Status onUser(const QString& server, const char* call, const QString& user, F&& body) {
  sam::Database db;
  if (const Status st = sam::open(server, call, db)) return st;
  return sam::guarded([&]() -> Status {
    const auto a = sam::find(db, user);
    // Groups and aliases are found by name as well, so one of those is answered as a missing user.
    if (!a || a->kind != QLatin1String(sam::kUser)) return NERR_UserNotFound;
    return body(*a);
  });
}

Status userGetInfo(const QString& server, const QString& user, RasUser0& out) {
  return onUser(server, "RasAdminUserGetInfo", user, [&](const sam::Account& a) -> Status {
    const auto d = sam::dialin(a);
    if (!d) return NERR_UserNotFound;
    out = {d->privilege, d->callbackNumber};
    return NERR_Success;
  });
}

Status userSetInfo(const QString& server, const QString& user, const RasUser0& in) {
  return onUser(server, "RasAdminUserSetInfo", user, [&](const sam::Account& a) -> Status {
    // Tested once the account is found, so an unknown user is reported first. 128 characters pass,
    // 129 don't.
    if (in.phoneNumber.size() > kMaxPhoneNumber) return ERROR_INVALID_PARAMETER;
    sam::setDialin(a, {in.privilege, in.phoneNumber});
    return NERR_Success;
  });
}

}  // namespace

std::unique_ptr<RasAdminLibrary> RasAdminLibrary::load(const QString& fileName) {
  if (fileName.compare(QLatin1String("rassapi.dll"), Qt::CaseInsensitive) != 0 || !world::isOpen()) return nullptr;
  const bool hasRas = world::guarded(
      [] {
        const auto local = store::localComputer();
        return local && local->hasRas;
      },
      false, false);
  // The constructor is private, which rules out std::make_unique.
  return hasRas ? std::unique_ptr<RasAdminLibrary>(new RasAdminLibrary) : nullptr;
}

RasAdminUserGetInfoFn RasAdminLibrary::userGetInfo(const char* name) const {
  // Case counts here, unlike in load. net:: is needed because the bare name would mean this
  // method.
  return qstrcmp(name, "RasAdminUserGetInfo") == 0 ? &net::userGetInfo : nullptr;
}

RasAdminUserSetInfoFn RasAdminLibrary::userSetInfo(const char* name) const {
  return qstrcmp(name, "RasAdminUserSetInfo") == 0 ? &net::userSetInfo : nullptr;
}

}  // namespace platform::net
