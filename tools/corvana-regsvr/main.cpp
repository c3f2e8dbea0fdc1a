// corvana-regsvr: registers automation servers in the class registry of a
// world, or removes them (-u). A shared library is loaded and its module's
// registerServer / unregisterServer called; an executable is run with
// --regserver / --unregserver.
#include "platform/com/selfregistration.h"
#include "platform/world/world.h"

#include <QCoreApplication>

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

}  // namespace

// Reads the whole command line before touching the world, so -u and --world hold for all modules
// wherever they stand among them. Exit status 2 means that nothing was attempted, 1 that at least
// one module failed.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString world = platform::world::defaultWorldPath();
  bool unregister = false;
  QStringList modules;
  for (int i = 0; i < args.size(); ++i) {
    // The bounds test keeps ++i inside the list; when --world is repeated, the last file wins.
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
  // Opened once, ahead of the loop, so an unusable world ends the run before any module is loaded
  // or run.
  if (!platform::world::open(world, &error)) {
    std::fprintf(stderr, "corvana-regsvr: %s\n", qPrintable(error));
    return 2;
  }
  bool allOk = true;
  for (const QString& module : modules) {
    // A failed module does not end the loop: those after it are still handled, and the failure
    // only shows in its line and in the exit status.
    const com::SelfRegistration o = com::registerServerFile(module, unregister, world);
    const char* done = unregister ? "unregistered" : "registered";
    if (o.ok) std::printf("%s: %s\n", qPrintable(module), done);
    else std::printf("%s: not %s: %s\n", qPrintable(module), done, qPrintable(o.detail));
    allOk = allOk && o.ok;
  }
  return allOk ? 0 : 1;
}
