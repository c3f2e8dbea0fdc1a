#include "platform/lsa/rights.h"

#include "platform/lsa/policyhandle.h"
#include "platform/lsa/righttable.h"
#include "platform/security/securitystore.h"

namespace platform::lsa {

namespace {

using world::Stmt;

qint64 databaseOf(const Policy& policy) {
  const auto db = security::ownDatabase(policy->computerId);
  if (!db) throw world::DbError{QStringLiteral("computer without an account database")};
  return db->samId;
}

QStringList heldRights(qint64 samId, const security::Sid& account) {
  Stmt s(world::db(), "SELECT name FROM rights WHERE samId = ?1 AND sid = ?2 ORDER BY rowid");
  s.bind(1, samId).bind(2, account.toString());
  QStringList out;
  while (s.step()) out << s.text(0);
  return out;
}

// The platform's spelling of every name; false when one is unknown.
bool canonical(const QStringList& names, QStringList& out) {
  for (const QString& n : names) {
    const RightName* r = findRight(n);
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
    const QStringList held = heldRights(databaseOf(policy), account);
    if (held.isEmpty()) return STATUS_OBJECT_NAME_NOT_FOUND;
    rights = held;
    return STATUS_SUCCESS;
  });
}

NTSTATUS LsaAddAccountRights(const Policy& policy, const security::Sid& account, const QStringList& rights) {
  if (!account.isValid()) return STATUS_INVALID_SID;
  if (const NTSTATUS s = beginCall(policy, POLICY_LOOKUP_NAMES, "LsaAddAccountRights")) return s;
  QStringList names;
  if (!canonical(rights, names)) return STATUS_NO_SUCH_PRIVILEGE;
  return guarded([&]() -> NTSTATUS {
    const qint64 samId = databaseOf(policy);
    if (heldRights(samId, account).isEmpty() && !(policy->access & POLICY_CREATE_ACCOUNT)) return STATUS_ACCESS_DENIED;
    world::Transaction tx(world::db());
    Stmt ins(world::db(), "INSERT OR IGNORE INTO rights (samId, sid, name) VALUES (?1, ?2, ?3)");
    for (const QString& n : names) {
      ins.bind(1, samId).bind(2, account.toString()).bind(3, n).exec();
      ins.reset();
    }
    tx.commit();
    return STATUS_SUCCESS;
  });
}

NTSTATUS LsaRemoveAccountRights(const Policy& policy, const security::Sid& account, bool allRights, const QStringList& rights) {
  if (!account.isValid()) return STATUS_INVALID_SID;
  if (const NTSTATUS s = beginCall(policy, POLICY_LOOKUP_NAMES, "LsaRemoveAccountRights")) return s;
  QStringList names;
  if (!allRights && !canonical(rights, names)) return STATUS_NO_SUCH_PRIVILEGE;
  return guarded([&]() -> NTSTATUS {
    const qint64 samId = databaseOf(policy);
    const QStringList held = heldRights(samId, account);
    if (held.isEmpty()) return STATUS_OBJECT_NAME_NOT_FOUND;
    world::Transaction tx(world::db());
    Stmt del(world::db(), "DELETE FROM rights WHERE samId = ?1 AND sid = ?2 AND name = ?3 COLLATE NOCASE");
    for (const QString& n : allRights ? held : names) {
      del.bind(1, samId).bind(2, account.toString()).bind(3, n).exec();
      del.reset();
    }
    tx.commit();
    return STATUS_SUCCESS;
  });
}

}  // namespace platform::lsa
