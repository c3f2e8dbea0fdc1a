// World fixtures: JSON documents that describe a network. Import fills an
// empty world inside one transaction; export writes a document that imports
// back to the same world.
#pragma once

#include <QJsonObject>
#include <QString>

namespace platform::world {

class Db;

// Adds the fixture's network to db. On failure nothing is added and error
// names the place ("computers[3].services[2].state: expected a number").
bool importFixture(Db& db, const QJsonObject& fixture, QString* error);

QJsonObject exportFixture(Db& db);

}  // namespace platform::world
