/*
 * Keeps account rights, audit settings and trusts in the world database, one short statement per
 * question. Rights are found by account database and SID together, computers by their row id.
 * Changes to several rights run in a transaction, so a list of names goes in or out as a whole.
 */
#include "platform/lsa/lsastore_p.h"

#include "platform/world/db.h"

namespace platform::lsa::store {

using world::Stmt;

QStringList rights(const security::AccountDomain& db, const security::Sid& account) {
  Stmt s(world::db(), "SELECT name FROM rights WHERE samId = ?1 AND sid = ?2 ORDER BY rowid");
  s.bind(1, db.samId).bind(2, account.toString());
  QStringList out;
  while (s.step()) out << s.text("name");
  return out;
}

void addRights(const security::AccountDomain& db, const security::Sid& account, const QStringList& names) {
  world::Transaction tx(world::db());
  // A name that the table's constraints refuse is skipped without failing the rest.
  Stmt ins(world::db(), "INSERT OR IGNORE INTO rights (samId, sid, name) VALUES (?1, ?2, ?3)");
  for (const QString& n : names) {
    ins.bind(1, db.samId).bind(2, account.toString()).bind(3, n).exec();
    // A stepped SQLite statement must be reset before it takes new values.
    ins.reset();
  }
  tx.commit();
}

void removeRights(const security::AccountDomain& db, const security::Sid& account, const QStringList& names) {
  world::Transaction tx(world::db());
  Stmt del(world::db(), "DELETE FROM rights WHERE samId = ?1 AND sid = ?2 AND name = ?3 COLLATE NOCASE");
  for (const QString& n : names) {
    del.bind(1, db.samId).bind(2, account.toString()).bind(3, n).exec();
    del.reset();
  }
  tx.commit();
}

std::optional<Audit> audit(const world::Target& computer) {
  Stmt s(world::db(), "SELECT auditingEnabled, auditPolicy, os FROM computers WHERE id = ?1");
  s.bind(1, world::rowId(computer));
  if (!s.step()) return std::nullopt;
  return Audit{s.integer("auditingEnabled") != 0, s.text("auditPolicy"), s.text("os")};
}

void setAudit(const world::Target& computer, bool enabled, const QString& options) {
  Stmt u(world::db(), "UPDATE computers SET auditingEnabled = ?2, auditPolicy = ?3 WHERE id = ?1");
  // For a computer that has no row this changes nothing and reports nothing.
  u.bind(1, world::rowId(computer)).bind(2, int(enabled)).bind(3, options).exec();
}

QString workgroupOf(const world::Target& computer) {
  Stmt s(world::db(), "SELECT domain FROM computers WHERE id = ?1");
  s.bind(1, world::rowId(computer));
  return s.step() ? s.text("domain") : QString();
}

std::vector<Trust> trustsOf(const security::AccountDomain& domain) {
  // The SID noted on the trust wins, then that of the domain with the partner's name. The LEFT
  // JOIN keeps partners that have no domain row; they get an empty SID. Directions 2 and 3 pass
  // the bit test, 1 does not.
  Stmt s(world::db(), "SELECT t.partner AS partner, "
                      "CASE WHEN t.partnerSid != '' THEN t.partnerSid ELSE ifnull(d.sid, '') END AS sid "
                      "FROM trusts t LEFT JOIN domains d ON d.netbios = t.partner "
                      "WHERE t.domainId = ?1 AND (t.direction & 2) != 0 ORDER BY t.rowid");
  s.bind(1, domain.domainId);
  std::vector<Trust> all;
  while (s.step()) all.push_back({s.text("partner"), s.text("sid")});
  return all;
}

}  // namespace platform::lsa::store
