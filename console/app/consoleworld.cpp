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
  if (!fixtures::readFixtureFile(own.seed, fixture, &why)) {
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
  if (!world::open(path, &why)) {
    error = QStringLiteral("The world %1 cannot be opened: %2").arg(path, why);
    return false;
  }
  return true;
}
