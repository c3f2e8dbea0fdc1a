#include "platform/net/shares.h"

#include "platform/net/computercall_p.h"
#include "platform/world/db.h"

#include <QRegularExpression>

namespace platform::net {

namespace {

using world::Stmt;

bool validMaxUses(quint32 maxUses) { return maxUses == SHI_USES_UNLIMITED || maxUses <= kMaxShareUses; }

QString withoutTrailingSlash(QString path) {
  while (path.size() > 3 && path.endsWith(QLatin1Char('\\'))) path.chop(1);
  return path;
}

// A local drive path on one of the computer's volumes (any drive when it lists none).
bool validSharePath(qint64 computerId, const QString& path) {
  static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:\\\\[^/:*?\"<>|]*$"));
  if (!drivePath.match(path).hasMatch()) return false;
  Stmt s(world::db(), "SELECT count(*), sum(upper(root) = upper(?2)) FROM volumes WHERE computerId = ?1");
  s.bind(1, computerId).bind(2, path.left(3));
  return !s.step() || s.integer(0) == 0 || s.integer(1) > 0;
}

// Runs an update of one share row; NERR_NetNameNotFound when there is none.
Status updateShare(const world::Target& t, const QString& share, const char* sql, const std::function<void(Stmt&)>& bind) {
  world::Transaction tx(world::db());
  Stmt s(world::db(), sql);
  s.bind(1, t.computerId).bind(2, share);
  bind(s);
  s.exec();
  if (world::db().changes() == 0) return NERR_NetNameNotFound;
  tx.commit();
  return NERR_Success;
}

}  // namespace

Status NetShareCheck(const QString& server, const QString& device, quint32& type) {
  return onComputer(server, "NetShareCheck", [&](const world::Target& t) -> Status {
    Stmt s(world::db(),
           "SELECT type FROM shares WHERE computerId = ?1 AND (name = ?2 OR (path <> '' AND upper(path) = upper(?3))) "
           "ORDER BY name = ?2 DESC LIMIT 1");
    s.bind(1, t.computerId).bind(2, device).bind(3, withoutTrailingSlash(device));
    if (device.isEmpty() || !s.step()) return NERR_DeviceNotShared;
    type = quint32(s.integer(0));
    return NERR_Success;
  });
}

Status NetShareGetInfo(const QString& server, const QString& share, ShareInfo2& out) {
  return onComputer(server, "NetShareGetInfo", [&](const world::Target& t) -> Status {
    Stmt s(world::db(),
           "SELECT name, type, comment, maxUses, currentUses, path FROM shares WHERE computerId = ?1 AND name = ?2");
    s.bind(1, t.computerId).bind(2, share);
    if (!s.step()) return NERR_NetNameNotFound;
    out = ShareInfo2{};
    out.name = s.text(0);
    out.type = quint32(s.integer(1));
    out.remark = s.text(2);
    out.maxUses = quint32(s.integer(3));
    out.currentUses = quint32(s.integer(4));
    out.path = s.text(5);
    return NERR_Success;
  });
}

Status NetShareSetInfo(const QString& server, const QString& share, const ShareInfo2& info) {
  return onComputer(server, "NetShareSetInfo", [&](const world::Target& t) -> Status {
    if (!validMaxUses(info.maxUses)) return ERROR_INVALID_PARAMETER;
    if (!validSharePath(t.computerId, info.path)) return NERR_UnknownDevDir;
    return updateShare(t, share, "UPDATE shares SET path = ?3, comment = ?4, maxUses = ?5 WHERE computerId = ?1 AND name = ?2",
                       [&](Stmt& s) { s.bind(3, info.path).bind(4, info.remark).bind(5, info.maxUses); });
  });
}

Status NetShareSetRemark(const QString& server, const QString& share, const QString& remark) {
  return onComputer(server, "NetShareSetInfo", [&](const world::Target& t) -> Status {
    return updateShare(t, share, "UPDATE shares SET comment = ?3 WHERE computerId = ?1 AND name = ?2",
                       [&](Stmt& s) { s.bind(3, remark); });
  });
}

Status NetShareSetMaxUses(const QString& server, const QString& share, quint32 maxUses) {
  return onComputer(server, "NetShareSetInfo", [&](const world::Target& t) -> Status {
    if (!validMaxUses(maxUses)) return ERROR_INVALID_PARAMETER;
    return updateShare(t, share, "UPDATE shares SET maxUses = ?3 WHERE computerId = ?1 AND name = ?2",
                       [&](Stmt& s) { s.bind(3, maxUses); });
  });
}

Status NetShareDel(const QString& server, const QString& share) {
  return onComputer(server, "NetShareDel", [&](const world::Target& t) -> Status {
    return updateShare(t, share, "DELETE FROM shares WHERE computerId = ?1 AND name = ?2", [](Stmt&) {});
  });
}

}  // namespace platform::net
