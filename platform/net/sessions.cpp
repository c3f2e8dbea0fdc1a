#include "platform/net/sessions.h"

#include "platform/net/computercall_p.h"
#include "platform/world/db.h"

namespace platform::net {

using world::Stmt;

Status NetSessionDel(const QString& server, const QString& client, const QString& user) {
  const QString clientName = world::bareName(client);
  return onComputer(server, "NetSessionDel", [&](const world::Target& t) -> Status {
    if (clientName.isEmpty() && user.isEmpty()) return ERROR_INVALID_PARAMETER;
    world::Transaction tx(world::db());
    QStringList ended;
    {
      Stmt del(world::db(), "DELETE FROM sessions WHERE computerId = ?1 AND (?2 = '' OR client = ?2) AND (?3 = '' OR user = ?3) "
                            "RETURNING user");
      del.bind(1, t.computerId).bind(2, clientName).bind(3, user);
      while (del.step()) ended << del.text(0);
    }
    if (ended.isEmpty()) return NERR_ClientNameNotFound;
    Stmt close(world::db(), "DELETE FROM openfiles WHERE computerId = ?1 AND user = ?2 AND "
                            "NOT EXISTS (SELECT 1 FROM sessions WHERE computerId = ?1 AND user = ?2)");
    for (const QString& u : ended) close.bind(1, t.computerId).bind(2, u).exec();
    tx.commit();
    return NERR_Success;
  });
}

Status NetFileClose(const QString& server, quint32 fileId) {
  return onComputer(server, "NetFileClose", [&](const world::Target& t) -> Status {
    world::Transaction tx(world::db());
    Stmt(world::db(), "DELETE FROM openfiles WHERE computerId = ?1 AND fileId = ?2").bind(1, t.computerId).bind(2, fileId).exec();
    if (world::db().changes() == 0) return NERR_FileIdNotFound;
    tx.commit();
    return NERR_Success;
  });
}

}  // namespace platform::net
