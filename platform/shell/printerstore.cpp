/*
 * Answers from the world's database whether a computer has a given printer.
 */
#include "platform/shell/printerstore_p.h"

#include "platform/world/db.h"

namespace platform::shell::store {

bool printerExists(const world::Target& computer, const QString& printer) {
  // The test for an empty shareName keeps an empty search text from matching printers that are not
  // shared.
  world::Stmt s(world::db(), "SELECT 1 FROM printers WHERE computerId = ?1 AND (name = ?2 OR (shareName <> '' AND shareName = ?2))");
  s.bind(1, world::rowId(computer)).bind(2, printer);
  return s.step();
}

}  // namespace platform::shell::store
