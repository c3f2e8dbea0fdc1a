/*
 * Resolves account names and SIDs by trying sources in a fixed order and stopping at the first
 * match. Both public calls go through lookUp, which reaches the target computer, reads its list of
 * databases under one snapshot and hands the list to byName or bySid. Those try the well-known
 * identities, then stored accounts, then the databases themselves as domains. A helper that
 * answers false leaves the result untouched, so the next source can be tried and a failed look-up
 * changes nothing.
 */
#include "platform/security/lookup.h"

#include "platform/security/securitystore_p.h"
#include "platform/security/wellknown_p.h"
#include "platform/world/internal.h"

#include <algorithm>
#include <cstdint>

namespace platform::security {

namespace {

// Parsed once, on first use. The dereference needs kBuiltinDomainSid to be well-formed SID text,
// because parse answers nothing for anything else.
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

// The account of one database with that relative identifier: a BUILTIN alias
// (builtin) or an account of the database's own domain.
bool fromDatabase(const AccountDomain& db, bool builtin, quint32 rid, AccountLookup& out) {
  const auto row = accountByRid(db, builtin, rid);
  if (!row) return false;
  const Sid domainSid = builtin ? builtinDomain() : db.sid;
  AccountLookup found{domainSid.withRid(row->rid), row->name, builtin ? QStringLiteral("BUILTIN") : db.name,
                      builtin ? SidTypeAlias : useOfKind(row->kind)};
  // withRid gives the empty identifier when the database's SID is itself empty or already full, so
  // such an account counts as not found.
  if (!found.sid.isValid()) return false;
  out = found;
  return true;
}

// The account of that name the search finds first: a BUILTIN alias of the
// computer's own database, then the accounts of each database in search order
// (only the database named domain, when one is named). One query for all.
bool accountByName(const std::vector<AccountDomain>& searched, const QString& domain, const QString& name, AccountLookup& out) {
  const bool builtinAsked = domain.isEmpty() || domain.compare(QLatin1String("BUILTIN"), Qt::CaseInsensitive) == 0;
  // SIZE_MAX means no match yet. A lower rank wins: 0 for a BUILTIN alias of the first database, 1
  // + index for a domain account. A name present in databases 0 and 2 gets ranks 1 and 3, and the
  // account of database 0 is answered.
  size_t bestRank = SIZE_MAX;
  AccountLookup best;
  for (const AccountRow& row : accountsNamed(searched, name)) {
    const auto at = searched.begin() + qsizetype(row.database);
    const size_t index = row.database;
    const bool builtin = row.builtin;
    size_t rank = SIZE_MAX;
    if (builtin && index == 0 && builtinAsked) rank = 0;
    else if (!builtin && (domain.isEmpty() || domain.compare(at->name, Qt::CaseInsensitive) == 0)) rank = 1 + index;
    if (rank >= bestRank) continue;
    const Sid sid = (builtin ? builtinDomain() : at->sid).withRid(row.rid);
    // Tested before bestRank is lowered, so a row without a usable SID does not shut out a later
    // row of higher rank.
    if (!sid.isValid()) continue;
    bestRank = rank;
    best = {sid, row.name, builtin ? QStringLiteral("BUILTIN") : at->name, builtin ? SidTypeAlias : useOfKind(row.kind)};
  }
  if (bestRank == SIZE_MAX) return false;
  out = best;
  return true;
}

bool asDomain(const AccountDomain& db, AccountLookup& out) {
  out = {db.sid, db.name, db.name, SidTypeDomain};
  return true;
}

// searched: the computer's databases in search order, its own first.
bool byName(const std::vector<AccountDomain>& searched, const QString& text, AccountLookup& out) {
  QString domain, name = text;
  // Only the first backslash splits: "A\b\c" is name "b\c" in domain "A". Text with nothing before
  // or after it is refused.
  const qsizetype slash = text.indexOf(QLatin1Char('\\'));
  if (slash >= 0) {
    domain = text.left(slash);
    name = text.mid(slash + 1);
    if (domain.isEmpty()) return false;
  }
  if (name.isEmpty()) return false;
  if (fromWellKnown(wellKnownByName(domain, name), out)) return true;
  if (accountByName(searched, domain, name, out)) return true;
  if (!domain.isEmpty()) return false;
  // Reached only by a bare name, and after the accounts, so an account with the same name as a
  // domain hides the domain.
  for (const auto& db : searched)
    if (name.compare(db.name, Qt::CaseInsensitive) == 0) return asDomain(db, out);
  return false;
}

bool bySid(const std::vector<AccountDomain>& searched, const Sid& sid, AccountLookup& out) {
  if (fromWellKnown(wellKnownBySid(sid.toString()), out)) return true;
  const Sid domain = sid.domainPart();
  // Ends the search either way: BUILTIN aliases are looked for in the first database alone, never
  // in those of trusted domains.
  if (domain == builtinDomain()) return !searched.empty() && fromDatabase(searched.front(), true, sid.rid(), out);
  for (const auto& db : searched) {
    if (sid == db.sid) return asDomain(db, out);
    if (domain == db.sid && fromDatabase(db, false, sid.rid(), out)) return true;
  }
  return false;
}

template <typename F>
Status lookUp(const QString& system, const char* call, F&& find) {
  world::Target target;
  // With no world open, the status of reach is the whole answer and find does not run.
  if (!world::isOpen()) return world::reach(system, call, target);
  return world::guarded([&]() -> Status {
    // One snapshot for the whole search.
    world::Snapshot read;
    if (const Status s = world::reach(system, call, target)) return s;
    return find(searchedDomains(target)) ? ERROR_SUCCESS : ERROR_NONE_MAPPED;
  });
}

}  // namespace

Status LookupAccountName(const QString& system, const QString& accountName, AccountLookup& out) {
  return lookUp(system, "LookupAccountName", [&](const auto& searched) { return byName(searched, accountName, out); });
}

Status LookupAccountSid(const QString& system, const Sid& sid, AccountLookup& out) {
  // Refused before the computer is reached, so an empty identifier gives this error even when
  // system could not be reached.
  if (!sid.isValid()) return ERROR_INVALID_SID;
  return lookUp(system, "LookupAccountSid", [&](const auto& searched) { return bySid(searched, sid, out); });
}

}  // namespace platform::security
