/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. The first error
 * ends the pass and is left in the error field, which the caller has to look at before using the
 * rest.
 */
#include "console/app/commandline.h"

namespace {

const QString kWorldOption = QStringLiteral("--world");

// "CONFIG" in any case, alone or as a switch ("-config", "/config").
bool isConfigurationWord(const QString& arg) {
  QString word = arg;
  // Takes off one character only. A double dash such as "--config" does not get here, as the
  // parser reports it as an unknown option.
  if (word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('/'))) word.remove(0, 1);
  return word.compare(QLatin1String("CONFIG"), Qt::CaseInsensitive) == 0;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine line;
  for (qsizetype i = 0; i < arguments.size() && line.error.isEmpty(); ++i) {
    const QString& arg = arguments.at(i);
    QString world;
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      line.help = true;
      continue;
    }
    if (arg == kWorldOption) {
      if (i + 1 >= arguments.size()) {
        line.error = QStringLiteral("The option --world needs the path of a world file.");
        break;
      }
      // Moves past the value, so a world file named "config" is not taken for the configuration
      // word.
      world = arguments.at(++i);
    } else if (arg.startsWith(kWorldOption + QLatin1Char('='))) {
      // Skips the option and the equals sign: "--world=a.db" is cut after 8 characters and leaves
      // "a.db".
      world = arg.mid(kWorldOption.size() + 1);
    } else if (arg.startsWith(QLatin1String("--"))) {
      line.error = QStringLiteral("Unknown option %1.").arg(arg);
      break;
    } else {
      // Or-ed in, so a later argument that is not the word does not undo an earlier one.
      line.showConfiguration |= isConfigurationWord(arg);
      continue;
    }
    if (world.isEmpty()) line.error = QStringLiteral("The option --world needs the path of a world file.");
    line.worldPath = world;
  }
  return line;
}
