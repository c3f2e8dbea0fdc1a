/*
 * Answers lookups in the world database's publisher tables: a computer and a name give a
 * publisher's row id, and with that id callers fetch one text by kind and number, or the names of
 * a mask's keywords.
 */
#include "platform/wevt/publisherstore_p.h"

#include "platform/world/db.h"
#include "platform/world/internal.h"

#include <map>

namespace platform::wevt::store {

using world::Stmt;

std::optional<qint64> findPublisher(const world::Target& computer, const QString& name) {
  Stmt s(world::db(), "SELECT id FROM publishers WHERE computerId = ?1 AND name = ?2");
  s.bind(1, world::rowId(computer)).bind(2, name);
  if (!s.step()) return std::nullopt;
  return s.integer(0);
}

std::optional<QString> publisherText(qint64 publisherId, const char* kind, quint64 value) {
  Stmt s(world::db(), "SELECT text FROM publishertexts WHERE publisherId = ?1 AND kind = ?2 AND value = ?3");
  s.bind(1, publisherId).bind(2, QString::fromLatin1(kind)).bind(3, qint64(value));
  if (!s.step()) return std::nullopt;
  return s.text(0);
}

QStringList keywordNames(qint64 publisherId, quint64 mask) {
  std::map<quint64, QString> named;
  Stmt s(world::db(), "SELECT value, text FROM publishertexts WHERE publisherId = ?1 AND kind = 'keyword'");
  s.bind(1, publisherId);
  // A keyword of several bits needs them all: mask 5 takes keyword 4 but not 6. The map's unsigned
  // keys put the top bit last, though it is negative as a qint64.
  while (s.step())
    if (const quint64 bit = quint64(s.integer(0)); bit != 0 && (mask & bit) == bit) named.emplace(bit, s.text(1));
  QStringList out;
  for (const auto& [bit, name] : named) out << name;
  return out;
}

}  // namespace platform::wevt::store
