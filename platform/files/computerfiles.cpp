/*
 * Finds, describes and deletes files on the computers of the world. Each public call runs its work
 * inside world::guarded, has locate turn the path into a computer and a path on it, then asks the
 * store for the rows there. A nonzero status from locate is returned as it is, and the caller's
 * output is written only on success.
 */
#include "platform/files/computerfiles.h"

#include "platform/files/computerpath_p.h"
#include "platform/files/filestore_p.h"

#include <QRegularExpression>

namespace platform::files {

namespace {

// With no backslash lastIndexOf gives -1, so mid(0) returns the whole path.
QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1); }

FindData findData(const store::FileRow& row) { return {nameOf(row.path), row.size, row.modified}; }

// The pattern's last level as a whole-name match, without regard to case;
// "*.*" takes names without a dot too.
QRegularExpression namePattern(const QString& pattern) {
  if (pattern == QLatin1String("*.*")) return QRegularExpression(QStringLiteral(".*"), QRegularExpression::DotMatchesEverythingOption);
  QString rx;
  // Other characters are escaped, so the dot in "*.tx?" matches only a dot: the pattern becomes
  // ".*\.tx.".
  for (const QChar c : pattern)
    rx += c == QLatin1Char('*') ? QStringLiteral(".*") : c == QLatin1Char('?') ? QStringLiteral(".") : QRegularExpression::escape(QString(c));
  return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

}  // namespace

Status FindFiles(const QString& pattern, std::vector<FindData>& out) {
  // The folder is read as any path is, the name as a level whose wildcards stand for letters.
  const qsizetype at = pattern.lastIndexOf(QLatin1Char('\\'));
  const QString name = pattern.mid(at + 1);
  const auto folder = parseUncPath(pattern.left(at));
  // The name is tested by parsing a made-up path with x for each wildcard: "a*.t?t" is tried as
  // \\x\x\ax.txt.
  if (at < 0 || name.isEmpty() || !folder ||
      !parseUncPath(QStringLiteral("\\\\x\\x\\") + QString(name).replace(QLatin1Char('*'), QLatin1Char('x')).replace(QLatin1Char('?'), QLatin1Char('x'))))
    return ERROR_INVALID_NAME;
  return world::guarded([&]() -> Status {
    ComputerPath place;
    if (const Status s = locate(*folder, "FindFirstFile", place)) return s;
    // Rows are asked for by a folder path that ends in a backslash; one already there is not
    // doubled.
    if (!place.path.endsWith(QLatin1Char('\\'))) place.path += QLatin1Char('\\');
    const QRegularExpression match = namePattern(name);
    std::vector<FindData> found;
    for (const store::FileRow& row : store::filesIn(place.computer, place.path))
      if (match.match(nameOf(row.path)).hasMatch()) found.push_back(findData(row));
    if (found.empty()) return ERROR_FILE_NOT_FOUND;
    out = std::move(found);
    return ERROR_SUCCESS;
  });
}

Status GetFileAttributesEx(const QString& path, FindData& out) {
  return world::guarded([&]() -> Status {
    ComputerPath place;
    if (const Status s = locate(path, "GetFileAttributesEx", place)) return s;
    const auto row = store::file(place.computer, place.path);
    if (!row) return ERROR_FILE_NOT_FOUND;
    out = findData(*row);
    return ERROR_SUCCESS;
  });
}

Status DeleteFile(const QString& path) {
  return world::guarded([&]() -> Status {
    ComputerPath place;
    if (const Status s = locate(path, "DeleteFile", place)) return s;
    if (place.path.endsWith(QLatin1Char('\\'))) return ERROR_INVALID_NAME;
    // The change is open before the delete and committed only after it succeeds; a missing file
    // returns without a commit.
    world::Change change;
    if (!store::deleteFile(place.computer, place.path)) return ERROR_FILE_NOT_FOUND;
    change.commit();
    return ERROR_SUCCESS;
  });
}

}  // namespace platform::files
