/*
 * Turns a start-up item's command line into a path on the given computer, and judges separately
 * whether a path may be deleted. A command without a backslash is searched for by name, and a miss
 * yields a readable text instead of a path.
 */
#include "console/computer-admin/startuppaths.h"

#include "console/computer-admin/adminpaths.h"
#include "console/core/texthelpers.h"

#include <QStringList>

namespace startuppaths {

QString filePathOf(const QString& computer, const QString& commandLine) {
  const QString path = modMain::ExePathFromCommandLine(commandLine).remove(QLatin1Char('"'));
  if (!path.contains(QLatin1Char('\\'))) return LocateFileOnComputer(computer, path);
  if (path.startsWith(QLatin1String("\\\\"))) return path;
  return QStringLiteral("\\\\") + computer + QLatin1Char('\\') + QString(path).replace(QLatin1Char(':'), QLatin1Char('$'));
}

QString LocateFileOnComputer(const QString& computer, const QString& name) {
  const QString found = adminpaths::FindAdminShareFile(computer, name);
  if (!found.isEmpty()) return found;
  return QStringLiteral("<File ") + name + QStringLiteral(" could not be located in standard path directories.>");
}

// "\\SRV\C$" splits into two parts and is refused; "\\SRV\C$\x.exe" has three. Empty parts are
// skipped, so a trailing backslash adds none.
bool isDeletableFile(const QString& computer, const QString& path) {
  // A file below the share's root: more than "\\computer\share".
  return adminpaths::isInsideAdminShare(computer, path) && path.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts).size() > 2;
}

}  // namespace startuppaths
