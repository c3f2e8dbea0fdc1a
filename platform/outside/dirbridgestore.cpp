/*
 * Reads domains, trusts and directory objects from the world's database, one prepared statement
 * per function with its values bound. The single-domain look-ups share one row reader.
 */
#include "platform/outside/dirbridgestore_p.h"

#include "platform/world/db.h"
#include "platform/world/internal.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform::outside::dirbridgestore {

namespace {

using world::Stmt;

// Relies on the column order id, netbios, dns, dn, kind, which each domain query must keep. Only
// the first row is read; no row gives an empty result.
std::optional<Domain> one(Stmt& s) {
  if (!s.step()) return std::nullopt;
  return Domain{s.integer(0), s.text(1), s.text(2), s.text(3), s.text(4)};
}

}  // namespace

std::optional<Domain> domainByName(const QString& name) {
  // The comparison in ORDER BY yields 1 for a NetBIOS match and 0 otherwise, so a NetBIOS match
  // beats another domain's DNS match.
  Stmt s(world::db(), "SELECT id, netbios, dns, dn, kind FROM domains WHERE netbios = ?1 OR (dns <> '' AND dns = ?1) "
                      "ORDER BY netbios = ?1 DESC LIMIT 1");
  s.bind(1, name);
  return one(s);
}

std::optional<Domain> domainByDn(const QString& dn) {
  Stmt s(world::db(), "SELECT id, netbios, dns, dn, kind FROM domains WHERE dn <> '' AND dn = ?1 LIMIT 1");
  s.bind(1, dn);
  return one(s);
}

std::optional<Domain> domainOfComputer(const world::Target& computer) {
  Stmt s(world::db(), "SELECT d.id, d.netbios, d.dns, d.dn, d.kind FROM computers c JOIN domains d ON d.netbios = c.domain "
                      "WHERE c.id = ?1 AND d.kind <> 'workgroup'");
  s.bind(1, world::rowId(computer));
  return one(s);
}

std::map<QString, QString> namesByGuid(qint64 domainId, const QStringList& guids) {
  std::map<QString, QString> out;
  // Stored GUIDs are normalised here, but the given ones must arrive in that form. json_each
  // unpacks the list from one bound JSON array, whatever its length.
  Stmt s(world::db(), "SELECT lower(trim(guid, '{}')), dn FROM dirobjects "
                      "WHERE domainId = ?1 AND lower(trim(guid, '{}')) IN (SELECT value FROM json_each(?2))");
  s.bind(1, domainId).bind(2, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(guids)).toJson(QJsonDocument::Compact)));
  while (s.step()) out.emplace(s.text(0), s.text(1));
  return out;
}

std::vector<Trust> trusts(qint64 domainId) {
  std::vector<Trust> out;
  // The order by partner keeps trust indexes steady between calls on unchanged data.
  Stmt s(world::db(), "SELECT partner, partnerDns, direction, type FROM trusts WHERE domainId = ?1 ORDER BY partner");
  s.bind(1, domainId);
  while (s.step()) out.push_back({s.text(0), s.text(1), qint32(s.integer(2)), qint32(s.integer(3))});
  return out;
}

}  // namespace platform::outside::dirbridgestore
