#include "platform/security/lookup.h"

#include "platform/security/accountdomains.h"
#include "platform/security/wellknown.h"
#include "platform/world/db.h"
#include "platform/world/world.h"

namespace platform::security {

namespace {

using world::Stmt;

const Sid& builtinDomain() {
  static const Sid sid = *Sid::parse(QString::fromLatin1(kBuiltinDomainSid));
  return sid;
}

bool fromWellKnown(const WellKnownIdentity* w, AccountLookup& out) {
  if (!w) return false;
  out = {*Sid::parse(QString::fromLatin1(w->sid)), QString::fromLatin1(w->name), QString::fromLatin1(w->domain), SidNameUse(w->use)};
  return true;
}

SidNameUse useOfKind(const QString& kind) {
  if (kind == QLatin1String("global")) return SidTypeGroup;
  if (kind == QLatin1String("local")) return SidTypeAlias;
  return SidTypeUser;
}

// An account of one database: a BUILTIN alias (builtin) or an account of the
// database's own domain. Found by name when name is given, else by rid.
bool fromDatabase(const AccountDomain& db, bool builtin, const QString& name, quint32 rid, AccountLookup& out) {
  Stmt s(world::db(), name.isNull() ? "SELECT name, rid, kind FROM accounts WHERE samId = ?1 AND builtin = ?2 AND rid = ?3"
                                    : "SELECT name, rid, kind FROM accounts WHERE samId = ?1 AND builtin = ?2 AND name = ?3");
  s.bind(1, db.samId).bind(2, int(builtin));
  if (name.isNull()) s.bind(3, rid); else s.bind(3, name);
  if (!s.step()) return false;
  const Sid domainSid = builtin ? builtinDomain() : db.sid;
  AccountLookup found{domainSid.withRid(quint32(s.integer(1))), s.text(0), builtin ? QStringLiteral("BUILTIN") : db.name,
                      builtin ? SidTypeAlias : useOfKind(s.text(2))};
  if (!found.sid.isValid()) return false;
  out = found;
  return true;
}

bool asDomain(const AccountDomain& db, AccountLookup& out) {
  out = {db.sid, db.name, db.name, SidTypeDomain};
  return true;
}

bool byName(qint64 computerId, const QString& text, AccountLookup& out) {
  QString domain, name = text;
  const qsizetype slash = text.indexOf(QLatin1Char('\\'));
  if (slash >= 0) {
    domain = text.left(slash);
    name = text.mid(slash + 1);
    if (domain.isEmpty()) return false;
  }
  if (name.isEmpty()) return false;
  if (fromWellKnown(wellKnownByName(domain, name), out)) return true;
  const auto own = ownDatabase(computerId);
  const bool builtinAsked = domain.isEmpty() || domain.compare(QLatin1String("BUILTIN"), Qt::CaseInsensitive) == 0;
  if (own && builtinAsked && fromDatabase(*own, true, name, 0, out)) return true;
  const auto searched = searchedDomains(computerId);
  for (const auto& db : searched) {
    if (!domain.isEmpty() && domain.compare(db.name, Qt::CaseInsensitive) != 0) continue;
    if (fromDatabase(db, false, name, 0, out)) return true;
  }
  if (!domain.isEmpty()) return false;
  for (const auto& db : searched)
    if (name.compare(db.name, Qt::CaseInsensitive) == 0) return asDomain(db, out);
  return false;
}

bool bySid(qint64 computerId, const Sid& sid, AccountLookup& out) {
  if (fromWellKnown(wellKnownBySid(sid.toString()), out)) return true;
  const Sid domain = sid.domainPart();
  if (domain == builtinDomain()) {
    const auto own = ownDatabase(computerId);
    return own && fromDatabase(*own, true, QString(), sid.rid(), out);
  }
  for (const auto& db : searchedDomains(computerId)) {
    if (sid == db.sid) return asDomain(db, out);
    if (domain == db.sid && fromDatabase(db, false, QString(), sid.rid(), out)) return true;
  }
  return false;
}

template <typename F>
Status lookUp(const QString& system, const char* call, F&& find) {
  world::Target target;
  if (const Status s = world::reach(system, call, target)) return s;
  try {
    return find(target.computerId) ? ERROR_SUCCESS : ERROR_NONE_MAPPED;
  } catch (const world::DbError&) {
    return ERROR_INTERNAL_DB_ERROR;
  }
}

}  // namespace

Status LookupAccountName(const QString& system, const QString& accountName, AccountLookup& out) {
  return lookUp(system, "LookupAccountName", [&](qint64 computerId) { return byName(computerId, accountName, out); });
}

Status LookupAccountSid(const QString& system, const Sid& sid, AccountLookup& out) {
  if (!sid.isValid()) return ERROR_INVALID_SID;
  return lookUp(system, "LookupAccountSid", [&](qint64 computerId) { return bySid(computerId, sid, out); });
}

}  // namespace platform::security
