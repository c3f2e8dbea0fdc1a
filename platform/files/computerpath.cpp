/*
 * Turns a UNC path into the computer it names and the local path its share leads to there. The
 * server is reached before the share is looked up, so an unreachable server's error comes ahead of
 * ERROR_BAD_NET_NAME. On that last error out.computer is already set, while out.path keeps its old
 * value.
 */
#include "platform/files/computerpath_p.h"

#include "platform/files/filestore_p.h"

namespace platform::files {

namespace {

bool driveShare(const QString& share) { return share.size() == 2 && share[0].isLetter() && share[1] == QLatin1Char('$'); }

// The local path a share's folder stands for; nothing for a share the computer does not have.
std::optional<QString> localPath(const world::Target& computer, const UncPath& unc) {
  QString base;
  if (unc.share.compare(QLatin1String("ADMIN$"), Qt::CaseInsensitive) == 0) base = store::systemRoot(computer);
  else if (driveShare(unc.share)) base = unc.share.left(1).toUpper() + QLatin1Char(':');
  else if (const auto shared = store::diskSharePath(computer, unc.share)) base = *shared;
  else return std::nullopt;
  while (base.endsWith(QLatin1Char('\\'))) base.chop(1);
  // base has lost its closing "\" by now: "C:" with an empty folder gives "C:\", and "D:\Shared"
  // with "report.doc" gives "D:\Shared\report.doc".
  return unc.folder.isEmpty() ? base + QLatin1Char('\\') : base + QLatin1Char('\\') + unc.folder;
}

}  // namespace

Status locate(const UncPath& unc, const char* call, ComputerPath& out) {
  if (const Status s = world::reach(unc.server, call, out.computer)) return s;
  const auto path = localPath(out.computer, unc);
  if (!path) return ERROR_BAD_NET_NAME;
  out.path = *path;
  return ERROR_SUCCESS;
}

Status locate(const QString& path, const char* call, ComputerPath& out) {
  const auto unc = parseUncPath(path);
  if (!unc) return ERROR_INVALID_NAME;
  return locate(*unc, call, out);
}

}  // namespace platform::files
