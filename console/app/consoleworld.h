// Opening the world the console administers.
#pragma once

#include "platform/world/world.h"

#include <QString>

// The console's own world and the fixture that seeds it on first start.
struct OwnWorld {
  QString path = platform::world::defaultWorldPath();
  QString seed = platform::world::demoFixturePath();
};

// Opens the world at requestedPath, which must exist; with no path, opens the
// console's own world, creating it from the seed fixture when it does not
// exist yet. False, with the reason in error, when no world could be opened
// or the world's pages fail the check (a damaged world is named as one).
bool openConsoleWorld(const QString& requestedPath, const OwnWorld& own, QString& error);
