// corvana-regsvr: registers automation servers in the class registry of a
// world, or removes them (-u). A shared library is loaded and its module's
// registerServer / unregisterServer called; an executable is run with
// --regserver / --unregserver.
#include "platform/com/loader.h"
#include "platform/world/world.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>

#include <cstdio>

namespace {

namespace com = platform::com;

const char kUsage[] = R"(usage: corvana-regsvr [--world FILE] [-u] MODULE...

Registers each MODULE in the world's class registry (HKEY_CLASSES_ROOT), or
with -u removes its registration. A MODULE is an in-process server (a shared
library inside the plug-in folder) or a local-server executable inside the
program folder; nothing from elsewhere is loaded or run.
--world FILE   the world to change (default: the console's world).
Prints one line per module; the exit status is 1 when any module failed.
)";

constexpr int kServerTimeoutMs = 60000;

struct Outcome {
  bool ok = false;
  QString detail;
};

Outcome viaModule(const QString& path, bool unregister) {
  const com::LoadedModule m = com::loadModule(path);
  if (!m.module) return {false, m.error};
  const platform::HRESULT hr = unregister ? m.module->unregisterServer() : m.module->registerServer(m.path);
  return {hr == platform::S_OK, QStringLiteral("0x%1").arg(quint32(hr), 8, 16, QLatin1Char('0'))};
}

Outcome viaExecutable(const QString& path, bool unregister, const QString& world) {
  if (!com::isInProgramFolder(path))
    return {false, QStringLiteral("not inside the program folder (%1)").arg(com::programFolders().join(QStringLiteral(", ")))};
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(QFileInfo(path).canonicalFilePath(),
          {unregister ? QStringLiteral("--unregserver") : QStringLiteral("--regserver"), QStringLiteral("--world"), world});
  if (!p.waitForStarted()) return {false, p.errorString()};
  if (!p.waitForFinished(kServerTimeoutMs)) {
    p.kill();
    p.waitForFinished();
    return {false, QStringLiteral("did not finish")};
  }
  if (p.exitStatus() != QProcess::NormalExit) return {false, QStringLiteral("crashed")};
  return {p.exitCode() == 0, QStringLiteral("exit code %1").arg(p.exitCode())};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString world = platform::world::defaultWorldPath();
  bool unregister = false;
  QStringList modules;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--world") && i + 1 < args.size()) world = args[++i];
    else if (args[i] == QLatin1String("-u")) unregister = true;
    else if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    } else modules << args[i];
  }
  if (modules.isEmpty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  QString error;
  if (!platform::world::open(world, &error)) {
    std::fprintf(stderr, "corvana-regsvr: %s\n", qPrintable(error));
    return 2;
  }
  bool allOk = true;
  for (const QString& module : modules) {
    const QFileInfo info(module);
    Outcome o;
    if (!info.isFile()) o = {false, QStringLiteral("no such file")};
    else if (QLibrary::isLibrary(module)) o = viaModule(module, unregister);
    else if (info.isExecutable()) o = viaExecutable(module, unregister, world);
    else o = {false, QStringLiteral("neither a shared library nor an executable")};
    const char* done = unregister ? "unregistered" : "registered";
    if (o.ok) std::printf("%s: %s\n", qPrintable(module), done);
    else std::printf("%s: not %s: %s\n", qPrintable(module), done, qPrintable(o.detail));
    allOk = allOk && o.ok;
  }
  return allOk ? 0 : 1;
}
