#include "platform/security/securitystore.h"

#include "platform/world/db.h"
#include "platform/world/internal.h"

#include <QHash>

#include <algorithm>

namespace platform::security {

namespace {

using world::Stmt;

// Columns: sam id, domain id (or NULL), name, SID text.
AccountDomain read(const Stmt& s) {
  return {s.integer(0), s.isNull(1) ? 0 : s.integer(1), s.text(2), Sid::parse(s.text(3)).value_or(Sid())};
}

std::optional<AccountDomain> first(Stmt& s) {
  if (!s.step()) return std::nullopt;
  return read(s);
}

std::optional<AccountDomain> domainOf(qint64 computerId, bool realDomainOnly) {
  Stmt s(world::db(),
         "SELECT s.id, d.id, d.netbios, d.sid FROM computers c JOIN domains d ON d.netbios = c.domain "
         "JOIN sams s ON s.domainId = d.id WHERE c.id = ?1 AND (?2 = 0 OR d.kind != 'workgroup')");
  s.bind(1, computerId).bind(2, int(realDomainOnly));
  return first(s);
}

}  // namespace

std::optional<AccountDomain> ownDatabase(qint64 computerId) {
  Stmt s(world::db(), "SELECT s.id, NULL, c.name, c.sid FROM sams s JOIN computers c ON c.id = s.computerId WHERE s.computerId = ?1");
  s.bind(1, computerId);
  if (auto own = first(s)) return own;
  return domainOf(computerId, false);
}

std::optional<AccountDomain> memberDomain(qint64 computerId) { return domainOf(computerId, true); }

std::vector<AccountDomain> searchedDomains(qint64 computerId) {
  // Every look-up asks this first; the answer holds while the world is unchanged.
  static quint64 counter = ~quint64(0);
  static QHash<qint64, std::vector<AccountDomain>> cache;
  const quint64 now = world::db().changeCounter();
  if (now != counter) {
    counter = now;
    cache.clear();
  }
  if (const auto it = cache.constFind(computerId); it != cache.constEnd()) return *it;
  // One query: the computer's own database, the database of its domain (the
  // same on a controller), then the domains its domain trusts, in that order.
  Stmt s(world::db(),
         "SELECT s.id, NULL, c.name, c.sid, 0 FROM sams s JOIN computers c ON c.id = s.computerId WHERE s.computerId = ?1 "
         "UNION ALL "
         "SELECT s.id, d.id, d.netbios, d.sid, 1 FROM computers c JOIN domains d ON d.netbios = c.domain "
         "JOIN sams s ON s.domainId = d.id WHERE c.id = ?1 "
         "UNION ALL "
         "SELECT s.id, d.id, d.netbios, d.sid, 2 + t.rowid FROM computers c JOIN domains m ON m.netbios = c.domain "
         "JOIN trusts t ON t.domainId = m.id AND (t.direction & 2) != 0 JOIN domains d ON d.netbios = t.partner "
         "JOIN sams s ON s.domainId = d.id WHERE c.id = ?1 "
         "ORDER BY 5");
  s.bind(1, computerId);
  std::vector<AccountDomain> out;
  while (s.step()) {
    const AccountDomain d = read(s);
    if (std::none_of(out.begin(), out.end(), [&](const AccountDomain& o) { return o.samId == d.samId; })) out.push_back(d);
  }
  cache.insert(computerId, out);
  return out;
}

}  // namespace platform::security
