/*
 * Writes fixtures to world files, opens them and supplies common fixture pieces. The two file
 * functions report a failure on stderr and return false, leaving the decision to the caller.
 * TemporaryWorld joins them and ends the process on failure, so a benchmark holding one has an
 * open world.
 */
#include "bench/benchworld.h"

#include "platform/fixtures/fixtures.h"
#include "platform/world/world.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

bool writeWorld(const QString& path, const QJsonObject& fixture) {
  QString error;
  if (!platform::fixtures::createFromFixture(path, fixture, &error)) {
    std::fprintf(stderr, "cannot build %s: %s\n", qPrintable(QFileInfo(path).fileName()), qPrintable(error));
    return false;
  }
  return true;
}

bool openWorld(const QString& path) {
  QString error;
  if (!platform::world::open(path, &error)) {
    std::fprintf(stderr, "cannot open the world: %s\n", qPrintable(error));
    return false;
  }
  return true;
}

TemporaryWorld::TemporaryWorld(const QJsonObject& fixture) {
  const QString path = dir_.filePath(QStringLiteral("world.db"));
  // The open is tried only after a successful write.
  if (!writeWorld(path, fixture) || !openWorld(path)) std::exit(1);
}

// This body runs before dir_ is destroyed, so the world is closed before its folder is removed.
TemporaryWorld::~TemporaryWorld() { platform::world::close(); }

QJsonObject bigDirectoryDomain(const QJsonObject& contents) {
  QJsonObject domain{{"netbios", "BIG"}, {"dns", "big.test"}, {"dn", "DC=big,DC=test"},
                     {"kind", "ad"},     {"mode", 16},        {"controllers", QJsonArray{"DC1"}}};
  // insert replaces a key that is already there, so contents can override a default such as "mode"
  // as well as add "directory".
  for (auto it = contents.begin(); it != contents.end(); ++it) domain.insert(it.key(), it.value());
  return domain;
}

QJsonObject organizationalUnit(const QString& dn) {
  return QJsonObject{{"dn", dn}, {"objectClass", QJsonArray{"top", "organizationalUnit"}}};
}

// Only the classes and the account name are set; the DN must be unique within the directory, and
// callers insert further attributes into the returned object.
QJsonObject directoryUser(const QString& dn, const QString& accountName) {
  return QJsonObject{{"dn", dn},
                     {"objectClass", QJsonArray{"top", "person", "organizationalPerson", "user"}},
                     {"sAMAccountName", accountName}};
}
