/*
 * Registers or removes a server according to what kind of file it is, and lists the server files
 * the class registry names. A library is loaded and called in this process; any other executable
 * file runs as a child process, which is why only that path needs the world's file name. Both
 * answer with a SelfRegistration whose detail carries the HRESULT or the exit code once the server
 * has answered.
 */
#include "platform/com/selfregistration.h"

#include "platform/com/loader.h"
#include "platform/registry/regtools.h"

#include <QFileInfo>
#include <QLibrary>
#include <QProcess>

namespace platform::com {

namespace {

namespace reg = platform::registry;

constexpr int kServerTimeoutMs = 60000;

SelfRegistration viaModule(const QString& path, bool unregister) {
  const LoadedModule m = loadModule(path);
  if (!m.module) return {false, m.error};
  const HRESULT hr = unregister ? m.module->unregisterServer() : m.module->registerServer(m.path);
  // Only S_OK counts as success. The unsigned cast keeps a failure code, negative as a signed
  // number, at eight hex digits: E_FAIL reads 0x80004005.
  return {hr == S_OK, QStringLiteral("0x%1").arg(quint32(hr), 8, 16, QLatin1Char('0'))};
}

SelfRegistration viaExecutable(const QString& path, bool unregister, const QString& worldPath) {
  if (!isInProgramFolder(path))
    return {false, QStringLiteral("not inside the program folder (%1)").arg(programFolders().join(QStringLiteral(", ")))};
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(QFileInfo(path).canonicalFilePath(),
          {unregister ? QStringLiteral("--unregserver") : QStringLiteral("--regserver"), QStringLiteral("--world"), worldPath});
  if (!p.waitForStarted()) return {false, p.errorString()};
  if (!p.waitForFinished(kServerTimeoutMs)) {
    p.kill();
    // Collects the killed process before p is destroyed.
    p.waitForFinished();
    return {false, QStringLiteral("did not finish")};
  }
  // Has to come before the exit code is used, which means something only after a normal exit.
  if (p.exitStatus() != QProcess::NormalExit) return {false, QStringLiteral("crashed")};
  return {p.exitCode() == 0, QStringLiteral("exit code %1").arg(p.exitCode())};
}

}  // namespace

SelfRegistration registerServerFile(const QString& path, bool unregister, const QString& worldPath) {
  const QFileInfo info(path);
  if (!info.isFile()) return {false, QStringLiteral("no such file")};
  // Tested before isExecutable because shared libraries often carry the execute permission too and
  // would otherwise be started as programs.
  if (QLibrary::isLibrary(path)) return viaModule(path, unregister);
  if (info.isExecutable()) return viaExecutable(path, unregister, worldPath);
  return {false, QStringLiteral("neither a shared library nor an executable")};
}

QStringList registeredServerFiles() {
  QStringList classes, files;
  reg::enumSubkeys(reg::HKEY_CLASSES_ROOT, QStringLiteral("CLSID"), classes);
  for (const QString& clsid : classes) {
    for (const char* server : {"InprocServer32", "LocalServer32"}) {
      QString file;
      const QString key = QStringLiteral("CLSID\\%1\\%2").arg(clsid, QLatin1String(server));
      // The empty value name reads the key's default value, which holds the server path. A class
      // without one of the two keys fails the read and adds nothing for it.
      if (reg::readString(reg::HKEY_CLASSES_ROOT, key, QString(), file) == ERROR_SUCCESS && !file.isEmpty() &&
          (isInPluginFolder(file) || isInProgramFolder(file)) && !files.contains(file))
        files << file;
    }
  }
  return files;
}

}  // namespace platform::com
