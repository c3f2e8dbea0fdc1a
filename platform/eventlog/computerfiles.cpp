/*
 * Reads, copies and deletes files named by Windows-style paths on the world's computers, with
 * paths that start with a forward slash going to the host's own file system in copies and deletes.
 * A computer path is first resolved to a target and a plain drive path, and the store functions
 * then work on that pair. Writes and deletes in the store run inside world::guarded.
 */
#include "platform/eventlog/computerfiles.h"

#include "platform/eventlog/logstore_p.h"
#include "platform/world/internal.h"

#include <QFile>
#include <QSaveFile>

namespace platform::eventlog {

namespace {

// Joins folder and rest with one backslash and no doubled ones.
QString joined(const QString& folder, const QString& rest) {
  // "C:" and "\logs\\a" give "C:\logs\a". The size limit keeps the backslash of a bare root such
  // as "C:\".
  QString p = folder + QLatin1Char('\\') + rest;
  while (p.contains(QLatin1String("\\\\"))) p.replace(QLatin1String("\\\\"), QLatin1String("\\"));
  while (p.endsWith(QLatin1Char('\\')) && p.size() > 3) p.chop(1);
  return p;
}

struct ComputerFile {
  world::Target computer;
  QString path;   // on that computer: "C:\WINDOWS\System32\x.dll"
};

// Where path leads, or why it leads nowhere (the errors of readComputerFile
// but ERROR_FILE_NOT_FOUND).
Status resolveComputerFile(const QString& path, const char* call, ComputerFile& out) {
  if (path.isEmpty()) return ERROR_INVALID_NAME;
  // A network path: for "\\PC1\C$\logs\a.evtx", rest is "PC1\C$\logs\a.evtx", shareAt is 3 and
  // pathAt is 6, so the share is "C$" and the result is "C:\logs\a.evtx" on PC1.
  if (path.startsWith(QLatin1String("\\\\"))) {
    const QString rest = path.mid(2);
    const qsizetype shareAt = rest.indexOf(QLatin1Char('\\'));
    // Covers both a missing share (-1) and an empty computer name (0).
    if (shareAt <= 0) return ERROR_INVALID_NAME;
    const qsizetype pathAt = rest.indexOf(QLatin1Char('\\'), shareAt + 1);
    const QString share = rest.mid(shareAt + 1, pathAt < 0 ? -1 : pathAt - shareAt - 1);
    world::Target t;
    if (const Status s = world::reach(rest.left(shareAt), call, t); s != ERROR_SUCCESS) return s;
    QString base;
    // ADMIN$ stands for the system root of the computer reached, and a letter with $ for the root
    // of that drive. Other share names are refused.
    if (share.compare(QLatin1String("ADMIN$"), Qt::CaseInsensitive) == 0) base = store::systemRoot(t);
    else if (share.size() == 2 && share[0].isLetter() && share[1] == QLatin1Char('$')) base = share.left(1).toUpper() + QLatin1Char(':');
    else return ERROR_BAD_NET_NAME;
    out = {t, joined(base, pathAt < 0 ? QString() : rest.mid(pathAt + 1))};
    return ERROR_SUCCESS;
  }
  const world::Target local = world::localTarget();
  QString p = path;
  // The variables count only at the start of the path and expand to the local computer's system
  // root.
  for (const char* var : {"%SystemRoot%", "%windir%"})
    if (p.startsWith(QLatin1String(var), Qt::CaseInsensitive)) p = store::systemRoot(local) + p.mid(qsizetype(strlen(var)));
  // Relative paths end here. "C:x" is accepted and becomes "C:\x", because joined puts the
  // backslash in.
  if (p.size() < 2 || !p[0].isLetter() || p[1] != QLatin1Char(':')) return ERROR_INVALID_NAME;
  out = {local, joined(p.left(2), p.mid(2))};
  return ERROR_SUCCESS;
}

}  // namespace

Status readComputerFile(const QString& path, const char* call, QByteArray& out) {
  ComputerFile f;
  if (const Status s = resolveComputerFile(path, call, f); s != ERROR_SUCCESS) return s;
  const std::optional<QByteArray> data = store::readFile(f.computer, f.path);
  if (!data) return ERROR_FILE_NOT_FOUND;
  out = *data;
  return ERROR_SUCCESS;
}

namespace {

bool isHostPath(const QString& path) { return path.startsWith(QLatin1Char('/')); }

Status readAnyFile(const QString& path, const char* call, QByteArray& out) {
  if (!isHostPath(path)) return readComputerFile(path, call, out);
  QFile file(path);
  // A file that exists but cannot be opened is reported as access denied.
  if (!file.open(QIODevice::ReadOnly)) return file.exists() ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
  out = file.readAll();
  return ERROR_SUCCESS;
}

}  // namespace

Status CopyFile(const QString& existingFileName, const QString& newFileName, bool failIfExists) {
  QByteArray data;
  // The source is read whole before the target is touched, so a failed read leaves the target as
  // it was.
  if (const Status s = readAnyFile(existingFileName, "CopyFile", data); s != ERROR_SUCCESS) return s;
  if (isHostPath(newFileName)) {
    if (failIfExists && QFile::exists(newFileName)) return ERROR_FILE_EXISTS;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write does not leave a half-written copy.
    QSaveFile file(newFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
  }
  ComputerFile to;
  if (const Status s = resolveComputerFile(newFileName, "CopyFile", to); s != ERROR_SUCCESS) return s;
  // The existence check sits in the same guarded call as the write it decides on.
  return world::guarded([&] {
    if (failIfExists && store::fileExists(to.computer, to.path)) return ERROR_FILE_EXISTS;
    store::writeFile(to.computer, to.path, data);
    return ERROR_SUCCESS;
  });
}

Status DeleteFile(const QString& fileName) {
  if (isHostPath(fileName)) {
    if (!QFile::exists(fileName)) return ERROR_FILE_NOT_FOUND;
    return QFile::remove(fileName) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
  }
  ComputerFile f;
  if (const Status s = resolveComputerFile(fileName, "DeleteFile", f); s != ERROR_SUCCESS) return s;
  return world::guarded([&] { return store::deleteFile(f.computer, f.path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; });
}

}  // namespace platform::eventlog
