#include "platform/world/accountobject_p.h"

#include "platform/world/db.h"

#include <QUuid>

namespace platform::world {

namespace {

qint64 objectId(Db& db, const QString& dn) {
  Stmt s(db, "SELECT id FROM dirobjects WHERE dn = ?1");
  s.bind(1, dn);
  return s.step() ? s.integer(0) : 0;
}

qint64 insertObject(Db& db, qint64 domainId, const QString& dn, qint64 parentId, const QString& cls) {
  Stmt s(db, "INSERT INTO dirobjects (domainId, dn, parentId, objectClass, guid) VALUES (?1, ?2, ?3, ?4, ?5)");
  s.bind(1, domainId).bind(2, dn);
  if (parentId) s.bind(3, parentId); else s.bindNull(3);
  s.bind(4, cls).bind(5, directoryGuid(dn)).exec();
  const qint64 id = db.lastInsertId();
  Stmt a(db, "INSERT INTO dirattrs (objectId, name, ord, value) VALUES (?1, 'objectClass', ?2, ?3)");
  a.bind(1, id).bind(2, 0).bind(3, QStringLiteral("top")).exec();
  a.reset();
  a.bind(1, id).bind(2, 1).bind(3, cls).exec();
  return id;
}

bool isComputer(const AccountRef& a) { return a.kind == QLatin1String("user") && (a.flags & (0x1000 | 0x2000)); }

QString rdnOf(const AccountRef& a) {
  QString cn = a.name;
  if (isComputer(a) && cn.endsWith(QLatin1Char('$'))) cn.chop(1);
  cn.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(','), QLatin1String("\\,"));
  return QStringLiteral("CN=") + cn;
}

}  // namespace

QString accountObjectDn(const QString& domainDn, const AccountRef& a) {
  QString container = QStringLiteral("CN=Users,");
  if (a.builtin) container = QStringLiteral("CN=Builtin,");
  else if (a.kind == QLatin1String("user") && (a.flags & 0x2000)) container = QStringLiteral("OU=Domain Controllers,");
  else if (a.kind == QLatin1String("user") && (a.flags & 0x1000)) container = QStringLiteral("CN=Computers,");
  return rdnOf(a) + QLatin1Char(',') + container + domainDn;
}

qint64 createAccountObject(Db& db, qint64 domainId, const QString& domainDn, const AccountRef& a) {
  const QString dn = accountObjectDn(domainDn, a);
  if (objectId(db, dn)) return 0;
  const QString container = parentDn(dn);
  qint64 containerId = objectId(db, container);
  if (!containerId) {
    const QString cls = container.startsWith(QLatin1String("OU=")) ? QStringLiteral("organizationalUnit")
                        : a.builtin                                ? QStringLiteral("builtinDomain")
                                                                   : QStringLiteral("container");
    containerId = insertObject(db, domainId, container, objectId(db, domainDn), cls);
  }
  const qint64 id = insertObject(db, domainId, dn, containerId,
                                 a.kind != QLatin1String("user") ? QStringLiteral("group")
                                 : isComputer(a)                 ? QStringLiteral("computer")
                                                                 : QStringLiteral("user"));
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
  if (taken && taken != id) return;
  Stmt u(db, "UPDATE dirobjects SET dn = ?1 WHERE id = ?2");
  u.bind(1, dn).bind(2, id).exec();
}

void deleteAccountObject(Db& db, qint64 accountId) {
  Stmt d(db, "DELETE FROM dirobjects WHERE accountId = ?1");
  d.bind(1, accountId).exec();
}

QString directoryGuid(const QString& dn) {
  return QUuid::createUuidV5(QUuid(), dn.toLower()).toString(QUuid::WithoutBraces);
}

QString parentDn(const QString& dn) {
  for (qsizetype i = 0; i < dn.size(); ++i) {
    if (dn[i] == QLatin1Char('\\')) ++i;
    else if (dn[i] == QLatin1Char(',')) return dn.mid(i + 1).trimmed();
  }
  return QString();
}

}  // namespace platform::world
