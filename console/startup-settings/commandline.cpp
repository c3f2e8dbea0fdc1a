/*
 * Reads the arguments from left to right into a CommandLine and stops at the first error, so
 * callers must test error before using the other fields. A repeated --world leaves the last path
 * in force.
 */
#include "startup-settings/commandline.h"

namespace {

const QString kWorldOption = QStringLiteral("--world");

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine line;
  for (qsizetype i = 0; i < arguments.size() && line.error.isEmpty(); ++i) {
    const QString& arg = arguments.at(i);
    QString world;
    if (arg == kWorldOption) {
      if (i + 1 >= arguments.size()) {
        line.error = QStringLiteral("The option --world needs the path of a world file.");
        break;
      }
      world = arguments.at(++i);
    } else if (arg.startsWith(kWorldOption + QLatin1Char('='))) {
      world = arg.mid(kWorldOption.size() + 1);
    } else if (arg.startsWith(QLatin1String("--"))) {
      line.error = QStringLiteral("Unknown option %1.").arg(arg);
      break;
    } else {
      // Matched anywhere in the argument and in either case, so /config works too; --config does
      // not get here, as the branch above takes it for an unknown option.
      line.showConfiguration |= arg.contains(QLatin1String("CONFIG"), Qt::CaseInsensitive);
      continue;
    }
    if (world.isEmpty()) line.error = QStringLiteral("The option --world needs the path of a world file.");
    line.worldPath = world;
  }
  return line;
}
