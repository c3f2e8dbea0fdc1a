/*
 * Lists, grants and revokes the rights of an account in the database behind a policy. Each call
 * tests the SID, then passes beginCall, then works on the store inside guarded. Names given by the
 * caller are first turned into the table's spelling, so the store receives one form whatever
 * letter case was used.
 */
#include "platform/lsa/rights.h"

#include "platform/lsa/lsastore_p.h"
#include "platform/lsa/policyhandle_p.h"
#include "platform/lsa/righttable_p.h"
#include "platform/security/securitystore_p.h"

namespace platform::lsa {

namespace {

// Call this only inside a guarded body, as it throws when the computer has no database.
security::AccountDomain databaseOf(const Policy& policy) {
  const auto db = security::ownDatabase(policy->target);
  if (!db) throw world::DbError{QStringLiteral("computer without an account database")};
  return *db;
}

// The platform's spelling of every name; false when one is unknown.
bool canonical(const QStringList& names, QStringList& out) {
  for (const QString& n : names) {
    const RightName* r = findRight(n);
    // out may already hold the names before the unknown one, so callers drop it on false.
    if (!r) return false;
    out << QString::fromLatin1(r->name);
  }
  return true;
}

}  // namespace

NTSTATUS LsaEnumerateAccountRights(const Policy& policy, const security::Sid& account, QStringList& rights) {
  if (!account.isValid()) return STATUS_INVALID_SID;
  if (const NTSTATUS s = beginCall(policy, POLICY_LOOKUP_NAMES, "LsaEnumerateAccountRights")) return s;
  return guarded([&]() -> NTSTATUS {
    const QStringList held = store::rights(databaseOf(policy), account);
    if (held.isEmpty()) return STATUS_OBJECT_NAME_NOT_FOUND;
    rights = held;
    return STATUS_SUCCESS;
  });
}

NTSTATUS LsaAddAccountRights(const Policy& policy, const security::Sid& account, const QStringList& rights) {
  if (!account.isValid()) return STATUS_INVALID_SID;
  if (const NTSTATUS s = beginCall(policy, POLICY_LOOKUP_NAMES, "LsaAddAccountRights")) return s;
  QStringList names;
  // Resolved before the store is touched, so one unknown name in the list means that none is
  // granted.
  if (!canonical(rights, names)) return STATUS_NO_SUCH_PRIVILEGE;
  return guarded([&]() -> NTSTATUS {
    const security::AccountDomain db = databaseOf(policy);
    // An account without rights has no entry yet, and making one takes the extra access bit.
    if (store::rights(db, account).isEmpty() && !(policy->access & POLICY_CREATE_ACCOUNT)) return STATUS_ACCESS_DENIED;
    store::addRights(db, account, names);
    return STATUS_SUCCESS;
  });
}

NTSTATUS LsaRemoveAccountRights(const Policy& policy, const security::Sid& account, bool allRights, const QStringList& rights) {
  if (!account.isValid()) return STATUS_INVALID_SID;
  if (const NTSTATUS s = beginCall(policy, POLICY_LOOKUP_NAMES, "LsaRemoveAccountRights")) return s;
  QStringList names;
  // With allRights the given names are ignored, even unknown ones; the list read below is removed
  // instead.
  if (!allRights && !canonical(rights, names)) return STATUS_NO_SUCH_PRIVILEGE;
  return guarded([&]() -> NTSTATUS {
    const security::AccountDomain db = databaseOf(policy);
    const QStringList held = store::rights(db, account);
    if (held.isEmpty()) return STATUS_OBJECT_NAME_NOT_FOUND;
    store::removeRights(db, account, allRights ? held : names);
    return STATUS_SUCCESS;
  });
}

}  // namespace platform::lsa
