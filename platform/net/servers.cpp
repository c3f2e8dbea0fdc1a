#include "platform/net/servers.h"

#include "platform/net/computercall_p.h"
#include "platform/world/db.h"

namespace platform::net {

namespace {

using world::Stmt;

// Level 100 in a 32-bit buffer: platform id and the name's pointer.
constexpr quint32 kServerInfo100Bytes = 8;

// Fills out with the names the statement yields, as many as fit.
Status takeFitting(Stmt& s, quint32 prefMaxLen, std::vector<ServerInfo100>& out, quint32& totalEntries) {
  FittingBuffer<ServerInfo100> buffer(prefMaxLen, out);
  while (s.step()) {
    ServerInfo100 entry{quint32(s.integer(0)), s.text(1)};
    const quint32 bytes = sam::recordBytes(kServerInfo100Bytes, {&entry.name});
    buffer.offer(std::move(entry), bytes);
  }
  totalEntries = buffer.total();
  return buffer.full() ? ERROR_MORE_DATA : NERR_Success;
}

QString domainOf(qint64 computerId) {
  Stmt s(world::db(), "SELECT domain FROM computers WHERE id = ?1");
  s.bind(1, computerId);
  return s.step() ? s.text(0) : QString();
}

bool domainKnown(const QString& domain) {
  Stmt s(world::db(), "SELECT 1 FROM domains WHERE netbios = ?1 UNION ALL SELECT 1 FROM computers WHERE domain = ?1 LIMIT 1");
  s.bind(1, domain);
  return s.step();
}

}  // namespace

Status NetServerEnum(const QString& server, quint32 prefMaxLen, quint32 serverType, const QString& domain,
                     std::vector<ServerInfo100>& out, quint32& totalEntries) {
  return onComputer(server, "NetServerEnum", [&](const world::Target& t) -> Status {
    if (serverType != SV_TYPE_ALL && (serverType & SV_TYPE_DOMAIN_ENUM)) {
      Stmt s(world::db(),
             "SELECT 500, name FROM (SELECT netbios AS name FROM domains "
             "UNION SELECT domain FROM computers WHERE domain <> '') ORDER BY name COLLATE NOCASE");
      return takeFitting(s, prefMaxLen, out, totalEntries);
    }
    const QString listed = domain.isEmpty() ? domainOf(t.computerId) : domain;
    if (listed.isEmpty() || !domainKnown(listed)) return ERROR_NO_BROWSER_SERVERS_FOUND;
    Stmt s(world::db(),
           "SELECT platformId, name FROM computers WHERE domain = ?1 AND hidden = 0 AND (serverType & ?2) <> 0 "
           "ORDER BY name");
    s.bind(1, listed).bind(2, qint64(serverType));
    return takeFitting(s, prefMaxLen, out, totalEntries);
  });
}

Status NetServerGetInfo(const QString& server, ServerInfo101& out) {
  return onComputer(server, "NetServerGetInfo", [&](const world::Target& t) -> Status {
    Stmt s(world::db(), "SELECT platformId, name, os, serverType, comment FROM computers WHERE id = ?1");
    s.bind(1, t.computerId);
    if (!s.step()) return ERROR_BAD_NETPATH;
    const QStringList version = s.text(2).split(QLatin1Char('.'));
    out.platformId = quint32(s.integer(0));
    out.name = s.text(1);
    out.versionMajor = version.value(0).toUInt();
    out.versionMinor = version.value(1).toUInt();
    out.type = quint32(s.integer(3));
    out.comment = s.text(4);
    return NERR_Success;
  });
}

Status NetServerSetHidden(const QString& server, bool hidden) {
  return onComputer(server, "NetServerSetInfo", [&](const world::Target& t) -> Status {
    world::Transaction tx(world::db());
    Stmt(world::db(), "UPDATE computers SET hidden = ?2 WHERE id = ?1").bind(1, t.computerId).bind(2, int(hidden)).exec();
    tx.commit();
    return NERR_Success;
  });
}

}  // namespace platform::net
