// Starting the command lines of the Tools and add-on utility menus: the line
// is split into the program and its arguments (blanks separate, double
// quotation marks group), each placeholder ("%1", "%2", "%SystemRoot%") is
// replaced inside the argument that holds it, so a value with blanks or
// quotation marks stays one argument, and the program is started on its own,
// never through a shell.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace modMain {

using Placeholders = QList<QPair<QString, QString>>;   // (placeholder, value), replaced in this order

// The program and arguments of line after the replacements; empty when the
// line names no program.
QStringList splitCommandLine(const QString& line, const Placeholders& placeholders);
// Starts the program detached. False when the line names no program or the
// program cannot be started.
bool startCommandLine(const QString& line, const Placeholders& placeholders);

}  // namespace modMain
