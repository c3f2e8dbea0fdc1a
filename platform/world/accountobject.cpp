/*
 * Places accounts in the directory tree and finds their objects again by SID. An account's kind
 * and flags choose its class chain and container, and its name gives the RDN; creation stores the
 * resulting DN, while a rename rebuilds only the RDN and keeps the stored container. The accountId
 * column ties an object to its account, so rename, delete and SID lookup follow that link rather
 * than the DN. Nothing here opens a transaction, so a caller that wants several writes to stand or
 * fall together must hold one.
 */
#include "platform/world/accountobject_p.h"

#include "platform/world/db.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace platform::world {

namespace {

// 0 stands for no row; callers test it as false or pass it on as "no parent".
qint64 objectId(Db& db, const QString& dn) {
  Stmt s(db, "SELECT id FROM dirobjects WHERE dn = ?1");
  s.bind(1, dn);
  return s.step() ? s.integer(0) : 0;
}

// classes: the object's class chain, from "top" to its own class.
qint64 insertObject(Db& db, qint64 domainId, const QString& dn, qint64 parentId, const QStringList& classes, qint64 now) {
  Stmt s(db, "INSERT INTO dirobjects (domainId, dn, parentId, objectClass, guid, created, changed) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)");
  s.bind(1, domainId).bind(2, dn);
  // A parent of 0 becomes NULL, so an object whose parent was not found refers to no row.
  if (parentId) s.bind(3, parentId); else s.bindNull(3);
  s.bind(4, classes.last()).bind(5, directoryGuid(dn)).bind(6, now).exec();
  const qint64 id = db.lastInsertId();
  Stmt a(db, "INSERT INTO dirattrs (objectId, name, ord, value) VALUES (?1, 'objectClass', ?2, ?3)");
  // ord is the place in the chain, counted from 0: for a group, "top" gets 0 and "group" gets 1.
  for (qsizetype i = 0; i < classes.size(); ++i) {
    a.bind(1, id).bind(2, i).bind(3, classes[i]).exec();
    a.reset();
  }
  return id;
}

// 0x1000 marks a workstation trust, 0x2000 a server trust. A trust account of another domain
// (0x0800) has neither and stays a plain user.
bool isComputer(const AccountRef& a) { return a.kind == QLatin1String("user") && (a.flags & (0x1000 | 0x2000)); }

// Users (trust accounts of other domains among them) and computers are people
// to the directory, as their class chain says.
QStringList classChain(const AccountRef& a) {
  if (a.kind != QLatin1String("user")) return {QStringLiteral("top"), QStringLiteral("group")};
  QStringList chain{QStringLiteral("top"), QStringLiteral("person"), QStringLiteral("organizationalPerson"), QStringLiteral("user")};
  if (isComputer(a)) chain << QStringLiteral("computer");
  return chain;
}

QString rdnOf(const AccountRef& a) {
  QString cn = a.name;
  if (isComputer(a) && cn.endsWith(QLatin1Char('$'))) cn.chop(1);
  // Backslashes go first. The other way round, "a,b" would become "a\,b" and then "a\\,b", where
  // parentDn takes the comma for a separator.
  cn.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(','), QLatin1String("\\,"));
  return QStringLiteral("CN=") + cn;
}

}  // namespace

QString accountObjectDn(const QString& domainDn, const AccountRef& a) {
  QString container = QStringLiteral("CN=Users,");
  // The built-in flag wins over kind and flags, and a server trust is tested before a workstation
  // trust.
  if (a.builtin) container = QStringLiteral("CN=Builtin,");
  else if (a.kind == QLatin1String("user") && (a.flags & 0x2000)) container = QStringLiteral("OU=Domain Controllers,");
  else if (a.kind == QLatin1String("user") && (a.flags & 0x1000)) container = QStringLiteral("CN=Computers,");
  return rdnOf(a) + QLatin1Char(',') + container + domainDn;
}

qint64 createAccountObject(Db& db, qint64 domainId, const QString& domainDn, const AccountRef& a, qint64 now) {
  const QString dn = accountObjectDn(domainDn, a);
  // Checked before any write, so a taken DN does not leave a new container behind.
  if (objectId(db, dn)) return 0;
  const QString container = parentDn(dn);
  qint64 containerId = objectId(db, container);
  if (!containerId) {
    const QString cls = container.startsWith(QLatin1String("OU=")) ? QStringLiteral("organizationalUnit")
                        : a.builtin                                ? QStringLiteral("builtinDomain")
                                                                   : QStringLiteral("container");
    // If the domain's own object is missing, objectId answers 0 and the container is stored
    // without a parent.
    containerId = insertObject(db, domainId, container, objectId(db, domainDn), {QStringLiteral("top"), cls}, now);
  }
  const qint64 id = insertObject(db, domainId, dn, containerId, classChain(a), now);
  Stmt u(db, "UPDATE dirobjects SET accountId = ?1 WHERE id = ?2");
  u.bind(1, a.id).bind(2, id).exec();
  return id;
}

void renameAccountObject(Db& db, const AccountRef& renamed) {
  Stmt s(db, "SELECT id, dn FROM dirobjects WHERE accountId = ?1");
  s.bind(1, renamed.id);
  if (!s.step()) return;
  const qint64 id = s.integer(0);
  const QString dn = rdnOf(renamed) + QLatin1Char(',') + parentDn(s.text(1));
  const qint64 taken = objectId(db, dn);
  // Finding the account's own object is no conflict: the new name may give the DN it already has.
  if (taken && taken != id) return;
  // This statement leaves guid alone, so it still holds the value made from the DN at creation.
  Stmt u(db, "UPDATE dirobjects SET dn = ?1 WHERE id = ?2");
  u.bind(1, dn).bind(2, id).exec();
}

void deleteAccountObject(Db& db, qint64 accountId) {
  Stmt d(db, "DELETE FROM dirobjects WHERE accountId = ?1");
  d.bind(1, accountId).exec();
}

std::vector<SidObject> objectsOfSids(Db& db, const QStringList& sids) {
  // Entries start with id 0 and an empty DN, which is the answer for SIDs that are malformed or
  // not found.
  std::vector<SidObject> out(size_t(sids.size()));
  // The SIDs by the database they name: relative ID -> positions.
  QHash<QString, QHash<qint64, std::vector<size_t>>> byBase;
  for (qsizetype i = 0; i < sids.size(); ++i) {
    const QString& sid = sids[i];
    const qsizetype dash = sid.lastIndexOf(QLatin1Char('-'));
    bool ok = false;
    // "S-1-5-32-544" splits into base "S-1-5-32" and RID 544. A tail that is not a number leaves
    // ok false, and the SID is skipped.
    const qint64 rid = dash > 0 ? sid.mid(dash + 1).toLongLong(&ok) : 0;
    if (ok) byBase[sid.left(dash)][rid].push_back(size_t(i));
  }
  for (auto base = byBase.constBegin(); base != byBase.constEnd(); ++base) {
    QJsonArray rids;
    for (auto r = base->constBegin(); r != base->constEnd(); ++r) rids.append(r.key());
    // This base is the same in every domain, so the builtin query cannot match on a domain's SID.
    // Its test of ?1 only uses the parameter, letting both queries share one bind.
    const bool builtin = base.key() == QLatin1String("S-1-5-32");
    // Joined in the order written (CROSS JOIN): from the account database to
    // the accounts by RID, then to their objects. Left to itself, SQLite walks
    // every directory object in id order to spare the sort of a few rows.
    Stmt s(db, builtin ? "SELECT a.rid, o.id, o.dn FROM sams m CROSS JOIN accounts a CROSS JOIN dirobjects o "
                         "WHERE a.samId = m.id AND a.builtin = 1 AND m.domainId IS NOT NULL AND o.accountId = a.id "
                         "AND ?1 <> '' AND a.rid IN (SELECT value FROM json_each(?2)) ORDER BY o.id"
                       : "SELECT a.rid, o.id, o.dn FROM domains d CROSS JOIN sams m CROSS JOIN accounts a CROSS JOIN dirobjects o "
                         "WHERE m.domainId = d.id AND a.samId = m.id AND a.builtin = 0 AND o.accountId = a.id "
                         "AND d.sid = ?1 AND a.rid IN (SELECT value FROM json_each(?2)) ORDER BY o.id");
    // The RIDs travel as one JSON text, so the SQL stays the same for any number of them.
    s.bind(1, base.key()).bind(2, QString::fromUtf8(QJsonDocument(rids).toJson(QJsonDocument::Compact)));
    // A SID given twice has both positions filled. With rows in id order, the first one to reach a
    // position stays, so the lowest object id wins.
    while (s.step())
      for (const size_t at : base->value(s.integer(0)))
        if (!out[at].id) out[at] = {s.integer(1), s.text(2)};
  }
  return out;
}

// A name-based UUID: the same DN gives the same GUID in every run, and lower-casing makes DNs that
// differ only in case agree.
QString directoryGuid(const QString& dn) {
  return QUuid::createUuidV5(QUuid(), dn.toLower()).toString(QUuid::WithoutBraces);
}

QString parentDn(const QString& dn) {
  // A backslash skips the character after it: "CN=Smith\, J,CN=Users,DC=x" gives "CN=Users,DC=x".
  for (qsizetype i = 0; i < dn.size(); ++i) {
    if (dn[i] == QLatin1Char('\\')) ++i;
    else if (dn[i] == QLatin1Char(',')) return dn.mid(i + 1).trimmed();
  }
  return QString();
}

}  // namespace platform::world
