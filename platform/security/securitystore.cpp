/*
 * Reads account databases, accounts, the local logon and share access lists from the world's SQL
 * database, and rewrites share lists. A look-up first obtains AccountDomain records for a
 * computer, then uses their samId to find account rows. The results of ownDatabase and
 * searchedDomains are kept in static caches keyed by the computer's row id. The share functions
 * turn computer and share name into a row id first, and stop there when no such share exists.
 */
#include "platform/security/securitystore_p.h"

#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "platform/world/unchangedcache_p.h"


#include <algorithm>

namespace platform::security {

namespace {

using world::Stmt;

// Columns: samId, domainId (or NULL), name, sid.
AccountDomain read(const Stmt& s) {
  // Columns are fetched by name, so each query passed here must produce these four names. A NULL
  // domainId becomes 0, and SID text that does not parse becomes the empty identifier instead of
  // failing the read.
  return {s.integer("samId"), s.isNull("domainId") ? 0 : s.integer("domainId"), s.text("name"),
          Sid::parse(s.text("sid")).value_or(Sid())};
}

std::optional<AccountDomain> first(Stmt& s) {
  if (!s.step()) return std::nullopt;
  return read(s);
}

// With realDomainOnly false, "?2 = 0" holds for each row and a workgroup counts as a domain too;
// with true, workgroup rows are dropped.
std::optional<AccountDomain> domainOf(qint64 computerId, bool realDomainOnly) {
  Stmt s(world::db(),
         "SELECT s.id AS samId, d.id AS domainId, d.netbios AS name, d.sid AS sid FROM computers c JOIN domains d ON d.netbios = c.domain "
         "JOIN sams s ON s.domainId = d.id WHERE c.id = ?1 AND (?2 = 0 OR d.kind != 'workgroup')");
  s.bind(1, computerId).bind(2, int(realDomainOnly));
  return first(s);
}

}  // namespace

std::optional<AccountDomain> ownDatabase(const world::Target& computer) {
  // Every call on a computer's policy asks for its database.
  static world::UnchangedCache<qint64, std::optional<AccountDomain>> kept;
  const qint64 computerId = world::rowId(computer);
  return kept.get(computerId, [&] {
    Stmt s(world::db(), "SELECT s.id AS samId, NULL AS domainId, c.name AS name, c.sid AS sid FROM sams s "
                        "JOIN computers c ON c.id = s.computerId WHERE s.computerId = ?1");
    s.bind(1, computerId);
    // A computer with a sams row of its own answers from it. One without, such as a controller,
    // falls back to the database of its domain.
    if (auto own = first(s)) return own;
    return domainOf(computerId, false);
  });
}

std::optional<AccountDomain> memberDomain(const world::Target& computer) { return domainOf(world::rowId(computer), true); }

std::vector<AccountDomain> searchedDomains(const world::Target& computer) {
  const qint64 computerId = world::rowId(computer);
  // Every look-up asks this first.
  static world::UnchangedCache<qint64, std::vector<AccountDomain>> kept;
  return kept.get(computerId, [&] {
    // One query: the computer's own database, the database of its domain (the
    // same on a controller), then the domains its domain trusts, in that order.
    Stmt s(world::db(),
           "SELECT s.id AS samId, NULL AS domainId, c.name AS name, c.sid AS sid, 0 FROM sams s "
           "JOIN computers c ON c.id = s.computerId WHERE s.computerId = ?1 "
           "UNION ALL "
           "SELECT s.id, d.id, d.netbios, d.sid, 1 FROM computers c JOIN domains d ON d.netbios = c.domain "
           "JOIN sams s ON s.domainId = d.id WHERE c.id = ?1 "
           "UNION ALL "
           "SELECT s.id, d.id, d.netbios, d.sid, 2 + t.rowid FROM computers c JOIN domains m ON m.netbios = c.domain "
           "JOIN trusts t ON t.domainId = m.id AND (t.direction & 2) != 0 JOIN domains d ON d.netbios = t.partner "
           "JOIN sams s ON s.domainId = d.id WHERE c.id = ?1 "
           "ORDER BY 5");
    // The fifth column sets the order: 0 for the computer's own database, 1 for its domain, 2 +
    // rowid for trusts, so the trust in row 4 sorts at 6. The column names of the first SELECT
    // apply to the whole union, which is what lets read find them in the later branches.
    s.bind(1, computerId);
    std::vector<AccountDomain> out;
    while (s.step()) {
      const AccountDomain d = read(s);
      // A database reached by two routes is kept once, at its earliest place. Callers depend on
      // the order: the first element is taken as the computer's own database.
      if (std::none_of(out.begin(), out.end(), [&](const AccountDomain& o) { return o.samId == d.samId; })) out.push_back(d);
    }
    return out;
  });
}

std::optional<AccountRow> accountByRid(const AccountDomain& db, bool builtin, quint32 rid) {
  Stmt s(world::db(), "SELECT name, rid, kind FROM accounts WHERE samId = ?1 AND builtin = ?2 AND rid = ?3");
  s.bind(1, db.samId).bind(2, int(builtin)).bind(3, rid);
  if (!s.step()) return std::nullopt;
  // The 0 is no search position: this function gets a single database and knows nothing of a list.
  return AccountRow{0, builtin, quint32(s.integer("rid")), s.text("name"), s.text("kind")};
}

std::vector<AccountRow> accountsNamed(const std::vector<AccountDomain>& searched, const QString& name) {
  // One index seek per database: there are few of them, and the statement is
  // prepared once per connection.
  Stmt s(world::db(), "SELECT builtin, rid, name, kind FROM accounts WHERE samId = ?1 AND name = ?2");
  std::vector<AccountRow> rows;
  for (size_t i = 0; i < searched.size(); ++i) {
    // The index i goes into each row as its database, which lets the caller rank rows by search
    // order and get back to the AccountDomain.
    s.bind(1, searched[i].samId).bind(2, name);
    while (s.step())
      rows.push_back({i, s.integer("builtin") != 0, quint32(s.integer("rid")), s.text("name"), s.text("kind")});
    // The statement must be reset before it can be bound and stepped for the next database.
    s.reset();
  }
  return rows;
}

std::optional<LocalLogon> localLogon() {
  Stmt s(world::db(), "SELECT user, domain FROM local WHERE id = 1");
  if (!s.step()) return std::nullopt;
  return LocalLogon{s.text("user"), s.text("domain")};
}

namespace {

std::optional<qint64> shareId(const world::Target& computer, const QString& share) {
  Stmt s(world::db(), "SELECT id FROM shares WHERE computerId = ?1 AND name = ?2");
  s.bind(1, world::rowId(computer)).bind(2, share);
  if (!s.step()) return std::nullopt;
  return s.integer("id");
}

}  // namespace

// The two levels of optional differ: an empty outer value means no such share, an empty inner one
// a share without a list. A list with no entries is a third case, and on the platform it grants
// nobody access, while a missing list grants everyone.
std::optional<StoredDacl> shareDacl(const world::Target& computer, const QString& share) {
  const auto id = shareId(computer, share);
  if (!id) return std::nullopt;
  Stmt has(world::db(), "SELECT hasDacl FROM shares WHERE id = ?1");
  has.bind(1, *id);
  if (!has.step() || !has.integer("hasDacl")) return StoredDacl();
  std::vector<StoredAce> aces;
  // The order of entries is part of a list's meaning, so it is restored from ord.
  Stmt s(world::db(), "SELECT type, flags, mask, sid FROM aces WHERE shareId = ?1 ORDER BY ord");
  s.bind(1, *id);
  while (s.step())
    aces.push_back({quint8(s.integer("type")), quint8(s.integer("flags")), quint32(s.integer("mask")), s.text("sid")});
  return StoredDacl(std::move(aces));
}

bool setShareDacl(const world::Target& computer, const QString& share, const StoredDacl& dacl) {
  const auto id = shareId(computer, share);
  if (!id) return false;
  // Deleting, flagging and inserting belong to one transaction, so that a reader does not meet a
  // share whose old entries are gone and whose new ones are still missing.
  world::Transaction tx(world::db());
  Stmt(world::db(), "DELETE FROM aces WHERE shareId = ?1").bind(1, *id).exec();
  // A missing list and an empty one both leave no rows in aces; hasDacl alone tells them apart
  // when read back.
  Stmt(world::db(), "UPDATE shares SET hasDacl = ?2 WHERE id = ?1").bind(1, *id).bind(2, int(dacl.has_value())).exec();
  if (dacl) {
    Stmt ins(world::db(), "INSERT INTO aces (shareId, ord, sid, type, flags, mask) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    int ord = 0;
    for (const StoredAce& a : *dacl) {
      ins.bind(1, *id).bind(2, ord++).bind(3, a.sid).bind(4, int(a.type)).bind(5, int(a.flags)).bind(6, a.mask);
      ins.exec();
      ins.reset();
    }
  }
  tx.commit();
  return true;
}

}  // namespace platform::security
