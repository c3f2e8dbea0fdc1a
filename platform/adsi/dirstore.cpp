/*
 * Runs the SQL behind the LDAP provider's objects, each function binding its values to a statement
 * and copying rows into plain structs. An Entry comes from dirobjects, its attribute values are
 * rows of dirattrs under its id, and its accountId leads to the account and its group members.
 * Several writers run more than one statement and none opens a transaction, so making them atomic
 * is up to the caller. Moving an object or writing its attributes leaves its change time alone;
 * touch sets it.
 */
#include "platform/adsi/dirstore_p.h"

#include "platform/security/wellknown_p.h"
#include "platform/world/accountattrs_p.h"
#include "platform/world/accountobject_p.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "platform/world/unchangedcache_p.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace platform::adsi::dirstore {

using world::Stmt;

namespace {

world::Db& db() { return world::db(); }

// Reads by position, so the columns of ENTRY_SELECT must keep this order. A NULL parent or account
// arrives as 0.
void readEntry(const Stmt& s, Entry& e) {
  e.id = s.integer(0);
  e.domainId = s.integer(1);
  e.parentId = s.integer(2);
  e.accountId = s.integer(3);
  e.dn = s.text(4);
  e.objectClass = s.text(5);
  e.guid = s.text(6);
  e.created = s.integer(7);
  e.changed = s.integer(8);
}

// Reads the first matching row; on a miss out is left as it was.
bool findBy(const char* sql, const QVariant& key, Entry& out) {
  Stmt s(db(), sql);
  s.bind(1, key);
  if (!s.step()) return false;
  readEntry(s, out);
  return true;
}

#define ENTRY_SELECT "SELECT id, domainId, ifnull(parentId, 0), ifnull(accountId, 0), dn, objectClass, guid, created, changed FROM dirobjects "

// Takes the step itself: callers bind their values and must not step first, or the first row would
// be lost.
bool readDomain(Stmt& s, Domain& out) {
  if (!s.step()) return false;
  out.id = s.integer(0);
  out.netbios = s.text(1);
  out.dns = s.text(2);
  out.dn = s.text(3);
  out.sid = s.text(4);
  out.kind = s.text(5);
  out.forest = s.text(6);
  out.mode = s.integer(7);
  return true;
}

#define DOMAIN_SELECT "SELECT id, netbios, dns, dn, sid, kind, forest, mode FROM domains "

// The controller of a directory domain that answers for it: the first by name.
bool controllerOf(qint64 domainId, const QString& netbios, Server& out) {
  // Sorting by name makes the choice repeatable: the same controller answers while the domain's
  // computers stay the same.
  Stmt s(db(), "SELECT name FROM computers WHERE domain = ?1 AND productType = 2 ORDER BY name LIMIT 1");
  s.bind(1, netbios);
  if (!s.step()) return false;
  out.computer = s.text(0);
  out.domainId = domainId;
  return true;
}

}  // namespace

bool find(const QString& dn, Entry& out) { return findBy(ENTRY_SELECT "WHERE dn = ?1", dn, out); }
bool findById(qint64 id, Entry& out) { return findBy(ENTRY_SELECT "WHERE id = ?1", id, out); }
bool findByAccount(qint64 accountId, Entry& out) { return findBy(ENTRY_SELECT "WHERE accountId = ?1", accountId, out); }

bool domain(qint64 id, Domain& out) {
  // Every load of a directory object asks for its domain.
  static world::UnchangedCache<qint64, std::optional<Domain>> kept;
  // An empty optional stands for a domain that does not exist, which keeps it apart from a Domain
  // with default fields.
  const std::optional<Domain> found = kept.get(id, [&]() -> std::optional<Domain> {
    Domain d;
    Stmt s(db(), DOMAIN_SELECT "WHERE id = ?1");
    s.bind(1, id);
    if (!readDomain(s, d)) return std::nullopt;
    return d;
  });
  if (found) out = *found;
  return found.has_value();
}

// For "CN=Ann,DC=corp,DC=test" and the domain "DC=corp,DC=test" (15 characters) the last 16 are
// compared with the domain's DN behind a comma. The comma keeps "DC=mycorp,DC=test" out of
// "corp,DC=test"-like partial matches, and the length order lets a child domain win over its
// parent.
bool domainOfDn(const QString& dn, Domain& out) {
  // The longest domain DN that ends the given DN at a separator.
  Stmt s(db(), DOMAIN_SELECT "WHERE kind = 'ad' AND dn <> '' AND (?1 = dn COLLATE NOCASE OR "
               "substr(?1, -length(dn) - 1) = ',' || dn COLLATE NOCASE) ORDER BY length(dn) DESC LIMIT 1");
  s.bind(1, dn);
  return readDomain(s, out);
}

// Tries the host as a controller first and as a domain second, so a controller wins over a domain
// of the same name. The port is cut off and plays no part in the choice. A domain without a
// controller answers false, and out is written only on success.
bool resolveServer(const QString& server, Server& out) {
  QString host = server;
  const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
  if (colon >= 0) host.truncate(colon);
  if (host.isEmpty()) {
    Stmt s(db(), "SELECT d.id, d.netbios FROM computers c JOIN domains d ON d.netbios = c.domain "
                 "WHERE c.id = ?1 AND d.kind = 'ad'");
    s.bind(1, world::localComputerId());
    return s.step() && controllerOf(s.integer(0), s.text(1), out);
  }
  {
    Stmt s(db(), "SELECT c.name, d.id FROM computers c JOIN domains d ON d.netbios = c.domain "
                 "WHERE (c.name = ?1 OR (c.dns <> '' AND c.dns = ?1)) AND c.productType = 2 AND d.kind = 'ad'");
    s.bind(1, host);
    // A computer that is no controller yields no row here, and its name is then still tried as a
    // domain.
    if (s.step()) {
      out.computer = s.text(0);
      out.domainId = s.integer(1);
      return true;
    }
  }
  Stmt d(db(), "SELECT id, netbios FROM domains WHERE kind = 'ad' AND (netbios = ?1 OR (dns <> '' AND dns = ?1))");
  d.bind(1, host);
  return d.step() && controllerOf(d.integer(0), d.text(1), out);
}

// With names given, the result follows their order and a name without stored rows gets no entry,
// so callers must look entries up by name and not by index.
std::vector<std::pair<QString, QVariantList>> attributes(qint64 objectId, const QStringList& names) {
  std::vector<std::pair<QString, QVariantList>> out;
  auto add = [&out](Stmt& s) {
    while (s.step()) {
      const QString name = s.text(0);
      // Rows of one attribute arrive next to each other, so comparing with the last entry is
      // enough to group them. The same name asked for twice in a row would have its values
      // appended twice to one entry.
      if (out.empty() || out.back().first.compare(name, Qt::CaseInsensitive) != 0) out.emplace_back(name, QVariantList());
      out.back().second.append(s.value(1));
    }
  };
  if (names.isEmpty()) {
    Stmt s(db(), "SELECT name, value FROM dirattrs WHERE objectId = ?1 ORDER BY name, ord");
    s.bind(1, objectId);
    add(s);
    return out;
  }
  Stmt s(db(), "SELECT name, value FROM dirattrs WHERE objectId = ?1 AND name = ?2 ORDER BY ord");
  for (const QString& n : names) {
    s.reset();
    s.bind(1, objectId).bind(2, n);
    add(s);
  }
  return out;
}

// The old rows go first because the new list may be shorter: three values replaced by one would
// otherwise leave those with ord 1 and 2 behind. ord counts from 0 and is what attributes sorts by
// to give the values back in order.
void writeAttribute(qint64 objectId, const QString& name, const QVariantList& values) {
  Stmt d(db(), "DELETE FROM dirattrs WHERE objectId = ?1 AND name = ?2");
  d.bind(1, objectId).bind(2, name).exec();
  Stmt s(db(), "INSERT INTO dirattrs (objectId, name, ord, value) VALUES (?1, ?2, ?3, ?4)");
  for (qsizetype i = 0; i < values.size(); ++i) {
    s.reset();
    s.bind(1, objectId).bind(2, name).bind(3, qint64(i)).bind(4, values[i]).exec();
  }
}

void touch(qint64 objectId, qint64 now) {
  Stmt s(db(), "UPDATE dirobjects SET changed = ?2 WHERE id = ?1");
  s.bind(1, objectId).bind(2, now).exec();
}

namespace {

// An account database belongs to a domain or to a computer, hence the two LEFT JOINs and the SID
// taken from whichever is there. Further columns can be put between the two macros.
#define ACCOUNT_SELECT                                                                   \
  "SELECT a.id, a.samId, a.kind, a.name, a.rid, a.builtin, ifnull(d.sid, c.sid) "
#define ACCOUNT_FROM                                                                     \
  " FROM accounts a JOIN sams m ON m.id = a.samId LEFT JOIN domains d ON d.id = m.domainId " \
  "LEFT JOIN computers c ON c.id = m.computerId WHERE a.id = ?1"
// The number of columns in ACCOUNT_SELECT, and so the index of the first one added behind them. It
// must change together with that macro.
constexpr int kAccountColumns = 7;

void readAccount(const Stmt& s, Account& out) {
  out.id = s.integer(0);
  out.samId = s.integer(1);
  out.kind = s.text(2);
  out.name = s.text(3);
  out.builtin = s.integer(5) != 0;
  // The account's SID is not stored whole but made of a base and the relative ID: base
  // S-1-5-21-1-2-3 with 1105 gives S-1-5-21-1-2-3-1105. Builtin accounts take the shared builtin
  // base instead of that of their database.
  const QString base = out.builtin ? QString::fromLatin1(security::kBuiltinDomainSid) : s.text(6);
  out.sid = base + QLatin1Char('-') + QString::number(s.integer(4));
}

// The columns of the fixed table of account attributes, each behind a comma
// and the prefix (column names never come from callers' text).
QByteArray attributeColumns(const char* prefix) {
  // The prefix is needed where accounts is joined with other tables, since a bare column name
  // could then be ambiguous.
  QByteArray q;
  for (const auto& a : world::kAccountAttributes) q += QByteArray(", ") + prefix + "\"" + a.column + "\"";
  return q;
}

}  // namespace

bool account(qint64 accountId, Account& out) {
  Stmt s(db(), ACCOUNT_SELECT ACCOUNT_FROM);
  s.bind(1, accountId);
  if (!s.step()) return false;
  readAccount(s, out);
  return true;
}

QVariantList accountValues(qint64 accountId) {
  // Built once, as the attribute table is fixed. The id comes first because attributeColumns
  // starts with a comma; the loop below skips it by starting at 1. An unknown account gives an
  // empty list.
  static const QByteArray sql = "SELECT id" + attributeColumns("") + " FROM accounts WHERE id = ?1";
  Stmt s(db(), sql.constData());
  s.bind(1, accountId);
  QVariantList out;
  if (!s.step()) return out;
  for (int i = 1; i < s.columnCount(); ++i) out << s.value(i);
  return out;
}

bool accountWithValues(qint64 accountId, Account& out, QVariantList& values, AccountState& state) {
  static const QByteArray sql = ACCOUNT_SELECT ", a.passwordSet, a.passwordExpired, a.lastLogon" + attributeColumns("a.") + ACCOUNT_FROM;
  Stmt s(db(), sql.constData());
  s.bind(1, accountId);
  if (!s.step()) return false;
  readAccount(s, out);
  // The query has passwordSet at 7, passwordExpired at 8 and lastLogon at 9, while AccountState
  // holds the flag last, so the indexes run 7, 9, 8. The attribute values begin at 10.
  state = {s.integer(kAccountColumns), s.integer(kAccountColumns + 2), s.integer(kAccountColumns + 1) != 0};
  values.clear();
  for (int i = kAccountColumns + 3; i < s.columnCount(); ++i) values << s.value(i);
  return true;
}

qint64 accountNamed(qint64 domainId, const QString& name) {
  Stmt s(db(), "SELECT a.id FROM accounts a JOIN sams m ON m.id = a.samId WHERE m.domainId = ?1 AND a.name = ?2");
  s.bind(1, domainId).bind(2, name);
  return s.step() ? s.integer(0) : 0;
}

// A column name cannot be bound as a parameter and becomes part of the SQL text, so column must
// come from the code's own names, such as the attribute table, and not from input. The value is
// bound.
void setAccountColumn(qint64 accountId, const char* column, const QVariant& value) {
  const QByteArray sql = QByteArray("UPDATE accounts SET \"") + column + "\" = ?2 WHERE id = ?1";
  Stmt s(db(), sql.constData());
  s.bind(1, accountId).bind(2, value).exec();
}

bool nameTaken(qint64 samId, const QString& name, qint64 accountId) {
  // Leaving out accountId lets an account keep its own name, or be renamed to a spelling that
  // compares equal to it.
  Stmt s(db(), "SELECT 1 FROM accounts WHERE samId = ?1 AND name = ?2 AND id <> ?3");
  s.bind(1, samId).bind(2, name).bind(3, accountId);
  return s.step();
}

void setAccountKind(qint64 accountId, const QString& kind) {
  Stmt s(db(), "UPDATE accounts SET kind = ?2 WHERE id = ?1");
  s.bind(1, accountId).bind(2, kind).exec();
}

QStringList memberSids(qint64 groupAccountId) {
  Stmt s(db(), "SELECT sid FROM members WHERE groupId = ?1 ORDER BY rowid");
  s.bind(1, groupAccountId);
  QStringList out;
  while (s.step()) out << s.text(0);
  return out;
}

bool addMemberSid(qint64 groupAccountId, const QString& sid) {
  Stmt s(db(), "INSERT OR IGNORE INTO members (groupId, sid) VALUES (?1, ?2)");
  s.bind(1, groupAccountId).bind(2, sid).exec();
  // An insert that IGNORE skipped changes no row, so false means that nothing was added.
  return db().changes() > 0;
}

bool removeMemberSid(qint64 groupAccountId, const QString& sid) {
  Stmt s(db(), "DELETE FROM members WHERE groupId = ?1 AND sid = ?2");
  s.bind(1, groupAccountId).bind(2, sid).exec();
  return db().changes() > 0;
}

// Answers direct membership only; to follow nested groups a caller has to ask again with the SID
// of each group found.
std::vector<qint64> groupsHolding(const QString& sid) {
  Stmt s(db(), "SELECT groupId FROM members WHERE sid = ?1 ORDER BY groupId");
  s.bind(1, sid);
  std::vector<qint64> out;
  while (s.step()) out.push_back(s.integer(0));
  return out;
}

std::vector<std::pair<QString, QString>> memberDns(qint64 groupAccountId) {
  // The last group's members are kept while the world is unchanged: a group
  // is read whole and then asked for its members, thousands of them.
  struct Cache {
    quint64 counter = ~quint64(0);
    qint64 group = 0;
    std::vector<std::pair<QString, QString>> dns;
  };
  // One cache per thread, so no lock is needed. It holds a single group, and asking for another
  // replaces it.
  thread_local Cache cache;
  // Taken before the reads: if the world changes during them, the list is kept under the older
  // count and the next call reads afresh.
  const quint64 now = world::changeCounter();
  if (cache.counter == now && cache.group == groupAccountId) return cache.dns;
  const QStringList sids = memberSids(groupAccountId);
  const std::vector<world::SidObject> objects = world::objectsOfSids(db(), sids);
  std::vector<std::pair<QString, QString>> out;
  out.reserve(objects.size());
  // Pairs the two lists by index, relying on objectsOfSids to answer one object for each SID in
  // the order given.
  for (qsizetype i = 0; i < sids.size(); ++i) out.emplace_back(sids[i], objects[size_t(i)].dn);
  cache = {now, groupAccountId, out};
  return out;
}

std::vector<Entry> children(qint64 parentId, const QStringList& classes) {
  std::vector<Entry> out;
  Stmt s(db(), ENTRY_SELECT "WHERE parentId = ?1 ORDER BY dn");
  s.bind(1, parentId);
  while (s.step()) {
    Entry e;
    readEntry(s, e);
    // Compares with the entry's own class, which insert and place set to the last of the chain. An
    // object stored with top, person, user is found by "user" but not by "person".
    if (classes.isEmpty() || classes.contains(e.objectClass, Qt::CaseInsensitive)) out.push_back(std::move(e));
  }
  return out;
}

bool hasChildren(qint64 id) {
  Stmt s(db(), "SELECT 1 FROM dirobjects WHERE parentId = ?1 LIMIT 1");
  s.bind(1, id);
  return s.step();
}

namespace {

void writeClasses(qint64 id, const QStringList& classes) {
  QVariantList values;
  for (const QString& c : classes) values << c;
  writeAttribute(id, QStringLiteral("objectClass"), values);
}

}  // namespace

// classes must not be empty and must end in the most specific class: the last one goes into the
// object's row, the whole chain into its objectClass attribute. Both times start as now.
qint64 insert(qint64 domainId, qint64 parentId, const QString& dn, const QStringList& classes, const QString& guid,
              qint64 accountId, qint64 now) {
  Stmt s(db(), "INSERT INTO dirobjects (domainId, dn, parentId, objectClass, guid, accountId, created, changed) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)");
  s.bind(1, domainId).bind(2, dn).bind(3, parentId).bind(4, classes.last()).bind(5, guid);
  // No account is stored as NULL, which ENTRY_SELECT turns back into 0.
  if (accountId) s.bind(6, accountId); else s.bindNull(6);
  s.bind(7, now).exec();
  // Must be read before writeClasses, whose own inserts would replace the last id.
  const qint64 id = db().lastInsertId();
  writeClasses(id, classes);
  return id;
}

// Keeps the object's id, guid and account. Unlike move it does not rewrite the DNs of objects
// below, so it suits an object that has none.
void place(qint64 id, qint64 parentId, const QString& dn, const QStringList& classes) {
  Stmt s(db(), "UPDATE dirobjects SET parentId = ?2, dn = ?3, objectClass = ?4 WHERE id = ?1");
  s.bind(1, id).bind(2, parentId).bind(3, dn).bind(4, classes.last()).exec();
  writeClasses(id, classes);
}

// entry.dn must be the DN now stored, as its length decides how much is cut: moving "OU=A,DC=x" to
// "OU=B,DC=x" keeps the first 14 - 9 = 5 characters of "CN=u,OU=A,DC=x" and gives
// "CN=u,OU=B,DC=x". newParentId must lie outside the moved subtree; a ring of parents would keep
// this recursive query from ending the next time.
void move(const Entry& entry, qint64 newParentId, const QString& newDn) {
  // Every DN below the object ends in the object's DN: swap that ending.
  Stmt below(db(), "WITH RECURSIVE sub(id) AS (SELECT id FROM dirobjects WHERE parentId = ?1 "
                   "UNION ALL SELECT o.id FROM dirobjects o JOIN sub ON o.parentId = sub.id) "
                   "UPDATE dirobjects SET dn = substr(dn, 1, length(dn) - length(?2)) || ?3 WHERE id IN (SELECT id FROM sub)");
  below.bind(1, entry.id).bind(2, entry.dn).bind(3, newDn).exec();
  Stmt s(db(), "UPDATE dirobjects SET parentId = ?2, dn = ?3 WHERE id = ?1");
  s.bind(1, entry.id).bind(2, newParentId).bind(3, newDn).exec();
}

// Names just the object's own row; what happens to its attributes and to objects below rests with
// the schema. hasChildren tells beforehand whether there are any below.
void remove(qint64 id) {
  Stmt s(db(), "DELETE FROM dirobjects WHERE id = ?1");
  s.bind(1, id).exec();
}

}  // namespace platform::adsi::dirstore
