// The worlds the benchmarks measure on: written from the fixtures they build,
// opened, and the pieces of those fixtures that several of them share.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

// Writes the world that fixture describes to path; false after saying why.
bool writeWorld(const QString& path, const QJsonObject& fixture);
// Opens the world file; false after saying why.
bool openWorld(const QString& path);

// A world written from a fixture into a folder of its own, open while this
// lives. The benchmark stops when it cannot be made.
class TemporaryWorld {
public:
  explicit TemporaryWorld(const QJsonObject& fixture);
  ~TemporaryWorld();
  TemporaryWorld(const TemporaryWorld&) = delete;
  TemporaryWorld& operator=(const TemporaryWorld&) = delete;

private:
  QTemporaryDir dir_;
};

// The directory domain BIG (big.test, DC=big,DC=test) in Windows Server 2003
// mode, served by DC1, with what contents adds: its accounts, its
// directory, its identifier.
QJsonObject bigDirectoryDomain(const QJsonObject& contents);

// A directory entry of an organizational unit.
QJsonObject organizationalUnit(const QString& dn);
// A directory entry of a user with its account name; callers add attributes.
QJsonObject directoryUser(const QString& dn, const QString& accountName);
