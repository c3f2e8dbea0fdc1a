// The console's command line: corvan [--world FILE] [CONFIG]; main() also
// takes "corvan --query-tool FILE" before it.
#pragma once

#include <QString>
#include <QStringList>

struct CommandLine {
  QString worldPath;               // --world FILE; empty: the console's own world
  bool showConfiguration = false;  // the word "CONFIG" (any case, also as "-config" or "/config")
  bool help = false;               // --help or -h
  QString error;                   // why the line cannot be used; empty when it can
};

inline const QString kUsage = QStringLiteral("Usage: corvan [--world FILE] [CONFIG]");
inline const QString kHelp = kUsage + QStringLiteral(
    "\nThe Corvana console.\n"
    "  --world FILE  work on the network of that world file instead of the console's own\n"
    "                ($XDG_DATA_HOME/corvana/world.db, made from the demo network at the first start)\n"
    "  CONFIG        choose a saved configuration before the main window opens\n"
    "  --help, -h    print this text\n"
    "corvan --query-tool FILE opens only the report database query tool, on the database FILE.\n");

// Reads the arguments that follow the program name. The world file's name is
// not searched for "CONFIG", so a world kept under ~/.config is just a path.
CommandLine parseCommandLine(const QStringList& arguments);
