// corvana-world [--world FILE] init [--force] [--from FIXTURE] | import FIXTURE | export [FILE] | show
#include "platform/world/world.h"
#include "tools/corvana-world/commands.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr const char* kUsage =
    "usage: corvana-world [--world FILE] COMMAND\n"
    "  init [--force] [--from FIXTURE]\n"
    "                         create the world from a fixture (default: the demo network);\n"
    "                         an existing world is replaced only with --force, keeping the\n"
    "                         components registered in it\n"
    "  import FIXTURE         add a fixture's network to the world\n"
    "  export [FILE]          write the world as fixture JSON to FILE or standard output\n"
    "  show                   print the world's object counts as JSON\n"
    "The world defaults to the console's (%1).\n";

// The default of 2 is for a wrong command line; a request for help passes 0 and the output stream
// instead.
int usage(QTextStream& stream, int exitCode = 2) {
  stream << QString::fromLatin1(kUsage).arg(platform::world::defaultWorldPath());
  return exitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout), err(stderr);
  QStringList args = app.arguments().mid(1);

  // value(0) gives an empty string when there are no arguments, so this and the tests below need
  // no size check of their own.
  if (args.value(0) == QLatin1String("--help") || args.value(0) == QLatin1String("-h")) return usage(out, 0);
  QString worldPath = platform::world::defaultWorldPath();
  // Accepted only ahead of the command; after it, --world counts as one of the command's own
  // arguments.
  if (args.value(0) == QLatin1String("--world")) {
    if (args.size() < 2) return usage(err);
    worldPath = args[1];
    args = args.mid(2);
  }
  const QString command = args.value(0);
  args = args.mid(1);

  if (command == QLatin1String("init")) {
    // Removing the flag first lets it stand anywhere after init: "--from f.json --force" leaves
    // the same two arguments as "--force --from f.json".
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    if (args.isEmpty()) return corvana_world::init(worldPath, platform::world::demoFixturePath(), force, err);
    // Any other arguments fall out of the chain to the usage text at the end.
    if (args.size() == 2 && args[0] == QLatin1String("--from")) return corvana_world::init(worldPath, args[1], force, err);
  } else if (command == QLatin1String("import") && args.size() == 1) {
    return corvana_world::import(worldPath, args[0], err);
  } else if (command == QLatin1String("export") && args.size() <= 1) {
    // Without a FILE the path is empty, which exportTo takes as standard output.
    return corvana_world::exportTo(worldPath, args.value(0), out, err);
  } else if (command == QLatin1String("show") && args.isEmpty()) {
    return corvana_world::show(worldPath, out, err);
  }
  // Reached for a missing or unknown command and for a known one with the wrong number of
  // arguments, such as import without a fixture; no world has been opened by then.
  return usage(err);
}
