// The console's command line: corvan [--world FILE] [CONFIG].
#pragma once

#include <QString>
#include <QStringList>

struct CommandLine {
  QString worldPath;               // --world FILE; empty: the console's own world
  bool showConfiguration = false;  // the word "CONFIG" (any case, also as "-config" or "/config")
  QString error;                   // why the line cannot be used; empty when it can
};

inline const QString kUsage = QStringLiteral("Usage: corvan [--world FILE] [CONFIG]");

// Reads the arguments that follow the program name. The world file's name is
// not searched for "CONFIG", so a world kept under ~/.config is just a path.
CommandLine parseCommandLine(const QStringList& arguments);
