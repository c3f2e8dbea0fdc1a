// The commands of corvana-world. Each answers the process's exit code and
// writes its complaints, naming the file and place, to err.
#pragma once

#include <QString>
#include <QTextStream>

namespace corvana_world {

// Creates the world at worldPath from a fixture. An existing world is
// replaced only when force is set, once the new one is complete, and the
// components it had registered are registered in the new one again. A file
// that is not a world is left alone.
int init(const QString& worldPath, const QString& fixturePath, bool force, QTextStream& err);
// Adds a fixture's network to an existing world in one transaction.
int import(const QString& worldPath, const QString& fixturePath, QTextStream& err);
// Writes the world as fixture JSON to outPath, or to out when outPath is empty.
int exportTo(const QString& worldPath, const QString& outPath, QTextStream& out, QTextStream& err);
// Prints the world's object counts as one JSON object.
int show(const QString& worldPath, QTextStream& out, QTextStream& err);

}  // namespace corvana_world
