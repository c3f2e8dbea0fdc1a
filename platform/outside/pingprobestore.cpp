/*
 * Finds one computer by name or by address with a shared column list, so both lookups give the
 * same address for a row. With no world open they answer nullopt.
 */
#include "platform/outside/pingprobestore_p.h"

#include "platform/world/db.h"
#include "platform/world/internal.h"

namespace platform::outside::pingstore {

namespace {

// A computer without an address of its own gets one from its row: 10.<n>.<n>.<n>.
constexpr char kColumns[] =
    "SELECT name, netDelay, netHops, CASE WHEN address <> '' THEN address ELSE "
    "'10.' || ((id / 62500) % 250 + 1) || '.' || ((id / 250) % 250) || '.' || (id % 250 + 1) END AS addr FROM computers ";

std::optional<Host> one(world::Stmt& s) {
  if (!s.step()) return std::nullopt;
  return Host{s.text("name"), s.text("addr"), qint32(s.integer("netDelay")), qint32(s.integer("netHops"))};
}

}  // namespace

std::optional<Host> hostNamed(const QString& name) {
  if (!world::isOpen()) return std::nullopt;
  world::Stmt s(world::db(), (QByteArray(kColumns) + "WHERE name = ?1 OR dns = ?1 LIMIT 1").constData());
  s.bind(1, name);
  return one(s);
}

// Filters outside the inner select so that an address made from the row can be matched too: row
// 251 without its own has 251 / 250 = 1 and 251 % 250 + 1 = 2, so it is found as 10.1.1.2.
std::optional<Host> hostAt(const QString& address) {
  if (!world::isOpen()) return std::nullopt;
  world::Stmt s(world::db(), (QByteArray("SELECT * FROM (") + kColumns + ") WHERE addr = ?1 LIMIT 1").constData());
  s.bind(1, address);
  return one(s);
}

}  // namespace platform::outside::pingstore
