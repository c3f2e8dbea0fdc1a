/*
 * Reads and deletes the files of the world's computers in the tables computers, shares and files.
 * Each query is narrowed to one computer by its row id, and paths are the computer's own, not UNC
 * ones. The listing and the lookup of a single file select the same columns, which fileRow turns
 * into a FileRow.
 */
#include "platform/files/filestore_p.h"

#include "platform/world/db.h"

#include <QTimeZone>

namespace platform::files::store {

using world::Stmt;

namespace {

// Bits above the low byte do not count: a type of 0x80000000 still gives 0, a disk share, while a
// type of 1 does not.
constexpr qint64 kShareTypeMask = 0xFF;
constexpr qint64 kDiskShare = 0;

FileRow fileRow(const Stmt& s) {
  return {s.text("path"), quint64(s.integer("size")), QDateTime::fromSecsSinceEpoch(s.integer("modified"), QTimeZone::utc())};
}

}  // namespace

QString systemRoot(const world::Target& computer) {
  Stmt s(world::db(), "SELECT systemRoot FROM computers WHERE id = ?1");
  s.bind(1, world::rowId(computer));
  return s.step() ? s.text("systemRoot") : QStringLiteral("C:\\WINDOWS");
}

std::optional<QString> diskSharePath(const world::Target& computer, const QString& share) {
  Stmt s(world::db(), "SELECT type, path FROM shares WHERE computerId = ?1 AND name = ?2");
  s.bind(1, world::rowId(computer)).bind(2, share);
  if (!s.step() || (s.integer("type") & kShareTypeMask) != kDiskShare) return std::nullopt;
  return s.text("path");
}

std::vector<FileRow> filesIn(const world::Target& computer, const QString& folder) {
  // The paths that begin with the folder sort between it and the folder
  // with its closing "\" replaced by the character after it.
  Stmt s(world::db(),
         "SELECT path, length(data) AS size, modified FROM files WHERE computerId = ?1 AND path > ?2 AND path < ?3 "
         "AND instr(substr(path, length(?2) + 1), '\\') = 0 ORDER BY path");
  // For "C:\Startup\" the end is "C:\Startup]", as "]" is the character after "\". The instr test
  // then drops deeper paths such as "C:\Startup\Sub\inner.lnk". The folder must not be empty,
  // since back() needs a character.
  QString end = folder;
  end.back() = QChar(end.back().unicode() + 1);
  s.bind(1, world::rowId(computer)).bind(2, folder).bind(3, end);
  std::vector<FileRow> out;
  while (s.step()) out.push_back(fileRow(s));
  return out;
}

std::optional<FileRow> file(const world::Target& computer, const QString& path) {
  Stmt s(world::db(), "SELECT path, length(data) AS size, modified FROM files WHERE computerId = ?1 AND path = ?2");
  s.bind(1, world::rowId(computer)).bind(2, path);
  if (!s.step()) return std::nullopt;
  return fileRow(s);
}

bool deleteFile(const world::Target& computer, const QString& path) {
  Stmt(world::db(), "DELETE FROM files WHERE computerId = ?1 AND path = ?2").bind(1, world::rowId(computer)).bind(2, path).exec();
  return world::db().changes() > 0;
}

}  // namespace platform::files::store
