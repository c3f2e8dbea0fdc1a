// Private to platform/lsa: what the policy calls keep in the world (rights of
// accounts, the audit policy, trusts, the workgroup of a computer). The only
// file of the family that runs SQL; account databases come from the security
// family's store.
#pragma once

#include "platform/private.h"
#include "platform/security/securitystore_p.h"
#include "platform/world/internal.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::lsa::store {

// The rights held by account in the database, in the order they were granted.
QStringList rights(const security::AccountDomain& db, const security::Sid& account);
void addRights(const security::AccountDomain& db, const security::Sid& account, const QStringList& names);
// Names are compared without case.
void removeRights(const security::AccountDomain& db, const security::Sid& account, const QStringList& names);

// The computer's audit policy as stored: whether auditing is on, the options
// of every category (as stored, JSON), and the computer's system version.
struct Audit {
  bool enabled = false;
  QString options;
  QString os;
};
std::optional<Audit> audit(const world::Target& computer);
void setAudit(const world::Target& computer, bool enabled, const QString& options);

// The domain or workgroup the computer belongs to, by name.
QString workgroupOf(const world::Target& computer);

// The domains that domain trusts (outbound trusts), in the order they were made.
struct Trust {
  QString partner;
  QString sid;   // "" when the partner's SID is unknown
};
std::vector<Trust> trustsOf(const security::AccountDomain& domain);

}  // namespace platform::lsa::store
