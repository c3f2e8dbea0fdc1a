#include "platform/net/getdc.h"

#include "platform/net/computercall_p.h"
#include "platform/world/db.h"

namespace platform::net {

namespace {

using world::Stmt;

// Controllers of the domain asked (or of server's own), the primary first.
Status findController(const QString& server, const char* call, const QString& domain, quint32 typeBits, QString& dcName) {
  return onComputer(server, call, [&](const world::Target& t) -> Status {
    QString asked = domain;
    if (asked.isEmpty()) {
      Stmt d(world::db(), "SELECT domain FROM computers WHERE id = ?1");
      d.bind(1, t.computerId);
      if (d.step()) asked = d.text(0);
    }
    Stmt s(world::db(), "SELECT name FROM computers WHERE domain = ?1 AND (serverType & ?2) <> 0 AND reachable = 1 "
                        "ORDER BY (serverType & 8) = 0, name LIMIT 1");
    s.bind(1, asked).bind(2, qint64(typeBits));
    if (asked.isEmpty() || !s.step()) return NERR_DCNotFound;
    dcName = QStringLiteral("\\\\") + s.text(0);
    return NERR_Success;
  });
}

}  // namespace

Status NetGetDCName(const QString& server, const QString& domain, QString& dcName) {
  return findController(server, "NetGetDCName", domain, 0x8, dcName);
}

Status NetGetAnyDCName(const QString& server, const QString& domain, QString& dcName) {
  return findController(server, "NetGetAnyDCName", domain, 0x8 | 0x10, dcName);
}

}  // namespace platform::net
