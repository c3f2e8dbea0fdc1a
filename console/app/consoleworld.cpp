/*
 * Decides which world file to use, creates the console's own one from the demo network if it is
 * missing, and leaves it open only if its pages pass the check. A path given by the user is never
 * created.
 */
#include "console/app/consoleworld.h"

#include "platform/fixtures/fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace fixtures = platform::fixtures;
namespace world = platform::world;

namespace {

bool createOwnWorld(const OwnWorld& own, QString& error) {
  if (own.seed.isEmpty() || !QFileInfo::exists(own.seed)) {
    error = QStringLiteral("The demo network that seeds a new world was not found.");
    return false;
  }
  QJsonObject fixture;
  QString why;
  // The seed is read completely before anything is created, so an unreadable one leaves no new
  // folder or world behind.
  if (!fixtures::readFixtureFile(own.seed, fixture, &why)) {
    // Both values go into one arg call, so a %2 within the path is not replaced by the reason.
    error = QStringLiteral("The demo network %1 cannot be read: %2").arg(own.seed, why);
    return false;
  }
  if (!QDir().mkpath(QFileInfo(own.path).absolutePath()) || !fixtures::createFromFixture(own.path, fixture, &why)) {
    error = QStringLiteral("The world %1 cannot be created: %2").arg(own.path, why);
    return false;
  }
  return true;
}

}  // namespace

bool openConsoleWorld(const QString& requestedPath, const OwnWorld& own, QString& error) {
  const QString path = requestedPath.isEmpty() ? own.path : requestedPath;
  if (!QFileInfo::exists(path)) {
    if (!requestedPath.isEmpty()) {
      error = QStringLiteral("The world file %1 does not exist.").arg(path);
      return false;
    }
    if (!createOwnWorld(own, error)) return false;
  }
  QString why;
  // A world whose pages fail the check is said to be damaged here, before its
  // settings read as missing and the start-up takes it for a first run.
  const bool opened = world::open(path, &why);
  if (opened && world::checkPages(&why)) return true;
  // Closed again after a failed check, so that a false result does not leave the damaged world
  // open.
  if (opened) world::close();
  const QString damaged = QStringLiteral("the world %1 is damaged").arg(path);
  // A reason that already names the damaged world becomes a sentence of its own instead of being
  // wrapped in a second message: "the world a.db is damaged" loses its first three letters, gets
  // "The" in front and a full stop at the end.
  error = why.startsWith(damaged) ? QStringLiteral("The") + why.mid(3) + QLatin1Char('.')
                                  : QStringLiteral("The world %1 cannot be opened: %2").arg(path, why);
  return false;
}
