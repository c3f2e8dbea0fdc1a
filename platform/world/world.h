// The simulated network ("the world") that backs every platform family.
// A process has one current world: the console, the reporting engine and the
// log reader each open the same file, so every change is one transaction.
// Worlds are created from fixtures with platform/fixtures/fixtures.h; the
// families reach the world through platform/world/internal.h.
#pragma once

#include "platform/export.h"

#include <QString>

#include <utility>
#include <vector>

namespace platform::world {

// Opens an existing world file and makes it the process's current world.
CORVANA_PLATFORM_EXPORT bool open(const QString& path, QString* error = nullptr);
// True when path holds a world this program can open; otherwise error says why
// (missing, not a world, written by a newer schema); such a file is not changed.
CORVANA_PLATFORM_EXPORT bool isWorldFile(const QString& path, QString* error = nullptr);
// Reads every page of the current world back (a damaged or half-copied file
// fails here long before a call meets the fault). False, with error naming
// the file and the first fault in one line, when one does not read sound.
CORVANA_PLATFORM_EXPORT bool checkPages(QString* error = nullptr);
// How many objects of each kind the current world holds ("users", "services"...),
// each counted by the database without loading the objects.
// A world that cannot be read gives no counts and error says what is wrong.
CORVANA_PLATFORM_EXPORT std::vector<std::pair<QString, qint64>> counts(QString* error = nullptr);
// Closes the current world.
CORVANA_PLATFORM_EXPORT void close();
CORVANA_PLATFORM_EXPORT bool isOpen();
// How many platform calls of this process have answered busy because another
// program held the world's write lock past the busy timeout (such a call
// reads as a plain failure: FALSE, an empty result). A tool compares the
// count before and after a call to tell the two apart.
CORVANA_PLATFORM_EXPORT quint64 busyAnswers();
// How many platform calls of this process have failed because the world's
// store could not do what they asked (a damaged world, a full disk), and the
// last one's reason: a tool tells such a failure from a plain answer the
// same way, and can say what failed.
CORVANA_PLATFORM_EXPORT quint64 storeFailures();
CORVANA_PLATFORM_EXPORT QString lastStoreFailure();
CORVANA_PLATFORM_EXPORT QString currentPath();
// The name of the computer the current world is seen from.
CORVANA_PLATFORM_EXPORT QString localComputerName();

// Where the console keeps its world: $XDG_DATA_HOME/corvana/world.db.
CORVANA_PLATFORM_EXPORT QString defaultWorldPath();
// The demo network's fixture that ships with the program.
CORVANA_PLATFORM_EXPORT QString demoFixturePath();

}  // namespace platform::world
