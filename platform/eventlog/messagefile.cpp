/*
 * Loads a message file from a computer of the world into a shared, read-only message table, and
 * releases it.
 */
#include "platform/eventlog/messagefile.h"

#include "platform/eventlog/computerfiles.h"
#include "platform/world/internal.h"

namespace platform::eventlog {

Status LoadLibraryEx(const QString& path, quint32 flags, MessageModule& out) {
  if (flags != LOAD_LIBRARY_AS_DATAFILE) return ERROR_INVALID_PARAMETER;
  QByteArray bytes;
  try {
    if (readComputerFile(path, "LoadLibraryEx", bytes) != ERROR_SUCCESS) return ERROR_MOD_NOT_FOUND;
  } catch (const world::DbError&) {
    return ERROR_MOD_NOT_FOUND;
  }
  // Parsing fills a table of its own, so a failed load leaves the module that out held before in
  // place.
  auto table = std::make_shared<MessageTable>();
  if (!table->parse(bytes)) return ERROR_BAD_FORMAT;
  out = std::move(table);
  return ERROR_SUCCESS;
}

void FreeLibrary(MessageModule& module) { module.reset(); }

}  // namespace platform::eventlog
