// The simulated network ("the world") that backs every platform family.
// A process has one current world: the console, the reporting engine and the
// log reader each open the same file, so every change is one transaction.
#pragma once

#include "platform/status.h"

#include <QString>
#include <QJsonObject>

#include <utility>
#include <vector>

namespace platform::world {

class Db;

// Opens an existing world file and makes it the process's current world.
bool open(const QString& path, QString* error = nullptr);
// True when path holds a world this program can open; otherwise error says why
// (missing, not a world, written by a newer schema); such a file is not changed.
bool isWorldFile(const QString& path, QString* error = nullptr);
// Creates a world file from a fixture document. The file appears only when
// the whole fixture was read; an existing file at path is replaced.
bool createFromFixture(const QString& path, const QJsonObject& fixture, QString* error = nullptr);
// Reads a fixture file (JSON); on a syntax error names the line and column.
bool readFixtureFile(const QString& fixturePath, QJsonObject& out, QString* error = nullptr);
// Adds a fixture's network to the current world in one transaction; on
// failure nothing is added and error names the place.
bool addFixture(const QJsonObject& fixture, QString* error = nullptr);
// The current world as a fixture document that imports back to the same world.
// A world that cannot be read whole (a table missing, a damaged page) gives an
// empty document and error says what is wrong.
QJsonObject exportWorld(QString* error = nullptr);
// How many objects of each kind the current world holds ("users", "services"...),
// each counted by the database without loading the objects.
// A world that cannot be read gives no counts and error says what is wrong.
std::vector<std::pair<QString, qint64>> counts(QString* error = nullptr);
// Closes the current world.
void close();
bool isOpen();
QString currentPath();

// The current world's connection. Only platform/ calls this.
Db& db();

// Where the console keeps its world: $XDG_DATA_HOME/corvana/world.db.
QString defaultWorldPath();
// The demo network's fixture that ships with the program.
QString demoFixturePath();

// A computer of the world as one platform call reaches it.
struct Target {
  qint64 computerId = 0;
  QString name;        // as the world spells it
  bool local = false;  // this machine
};

// Resolves the server argument of a platform call: "\\NAME", "NAME", or ""
// for this machine. Records the call, then answers
//   NERR_Success          and fills out,
//   ERROR_INVALID_NAME    for a malformed name ("\\" alone, "\" inside, too long),
//   ERROR_BAD_NETPATH     for an unknown or unreachable computer,
//   ERROR_ACCESS_DENIED   for a computer that refuses remote administration,
//   the injected code     when a fault is set for this call on that computer.
Status reach(const QString& server, const char* call, Target& out);
// The injected fault for call on computer (0 when none); consumes one use.
Status injectedFault(const char* call, const QString& computer);

qint64 localComputerId();
QString localComputerName();

// Strips leading backslashes from a computer name.
QString bareName(const QString& server);

// The record of platform calls made by this process, for tests.
struct CallRecord {
  QString call;
  QString server;
};
const std::vector<CallRecord>& calls();
void clearCalls();
void recordCall(const char* call, const QString& server);

}  // namespace platform::world
