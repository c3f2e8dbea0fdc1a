// The directory query provider's store: the only code of the family that
// reads the world's SQL. Everything here is in the directory's own terms:
// search bases, candidate objects and the entries a search checks.
#pragma once

#include "platform/private.h"
#include "platform/ado/ado.h"
#include "platform/ado/direntry_p.h"
#include "platform/ado/queryplan_p.h"

#include <QStringList>

#include <span>
#include <vector>

namespace platform::ado {

struct SearchBase {
  DomainInfo domain;
  qint64 samId = 0;     // the domain's account database
  qint64 objectId = 0;
  QString dn;           // as the world spells it
  bool isDomainRoot = false;
};

// The object a search starts from: server as an "LDAP://" path names it (a
// domain controller, a domain's DNS or NetBIOS name, or "" to find the domain
// from dn) and its DN ("" for the domain itself). S_OK,
// HRESULT_SERVER_NOT_OPERATIONAL, HRESULT_ACCESS_DENIED (the server refuses),
// HRESULT_NO_SUCH_OBJECT; error says which.
HRESULT findSearchBase(const QString& server, const QString& dn, SearchBase& out, QString* error);

// The ids of the objects in scope of base, in ascending order; with holding,
// only those that have that value of its attribute (compared as the value
// index compares).
std::vector<qint64> idsInScope(const SearchBase& base, Scope scope, const std::optional<IndexLookup>& holding = std::nullopt);
// The ids any of lookups finds in base's domain, ascending, without
// repeats: all read at one point in time.
std::vector<qint64> idsOfAny(const SearchBase& base, const std::vector<IndexLookup>& lookups);

// True for the attributes whose values the world keeps in its lookup table.
bool isLookupAttribute(QStringView attr);
// Those attributes as the world's schema lists them: ('objectClass', ...).
CORVANA_PLATFORM_INTERNAL_EXPORT const QByteArray& lookupAttributeList();

// The entries of ids (in that order) with the stored values of attrs; the
// account-backed values come with every entry that has an account.
std::vector<DirEntry> loadEntries(std::span<const qint64> ids, const QStringList& attrs);

}  // namespace platform::ado
