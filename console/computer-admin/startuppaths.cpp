#include "console/computer-admin/startuppaths.h"

#include "console/core/texthelpers.h"

#include "platform/files/computerfiles.h"
#include "platform/files/folders.h"

namespace startuppaths {

namespace files = platform::files;

QString FilePathOf(const QString& computer, const QString& commandLine) {
  const QString path = modMain::ExePathFromCommandLine(commandLine).remove(QLatin1Char('"'));
  if (!path.contains(QLatin1Char('\\'))) return LocateFileOnComputer(computer, path);
  if (path.startsWith(QLatin1String("\\\\"))) return path;
  return QStringLiteral("\\\\") + computer + QLatin1Char('\\') + QString(path).replace(QLatin1Char(':'), QLatin1Char('$'));
}

QString LocateFileOnComputer(const QString& computer, const QString& name) {
  const QString admin = QStringLiteral("\\\\") + computer + QStringLiteral("\\ADMIN$\\");
  for (const QString& candidate : {admin + name, admin + QStringLiteral("system32\\") + name}) {
    files::FindData data;
    if (files::GetFileAttributesEx(candidate, data) == platform::ERROR_SUCCESS && data.size > 0) return candidate;
  }
  return QStringLiteral("<File ") + name + QStringLiteral(" could not be located in standard path directories.>");
}

bool IsDeletableFile(const QString& computer, const QString& path) {
  const auto unc = files::parseUncPath(path);
  if (!unc || unc->folder.isEmpty() || unc->server.compare(computer, Qt::CaseInsensitive) != 0) return false;
  const QString& share = unc->share;
  const bool driveShare = share.size() == 2 && share[0].isLetter() && share[0].unicode() < 0x80 && share[1] == QLatin1Char('$');
  return driveShare || share.compare(QLatin1String("ADMIN$"), Qt::CaseInsensitive) == 0;
}

}  // namespace startuppaths
