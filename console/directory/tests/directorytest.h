// A console context on a small network for the directory tests: the world
// from a fixture, a Lanbridge control as the main window's, Dirbridge when
// the console's machine is to count as Windows 2000 or later.
#pragma once

#include "console/core/consolecontext.h"

#include "testsupport/testsupport.h"

#include <QTemporaryDir>

#include <memory>

namespace directorytest {

class Console {
public:
  explicit Console(const QString& fixture = QStringLiteral("directory-domains.json"), bool win2000Host = true);
  ~Console();

  // Registers the directory query classes ("ADODB.Connection", ...) in the
  // world, as the install does.
  void registerDirectoryQueries() const;
  // Chooses the domain entry, as the main window's domain chooser does.
  void choose(const QString& entry);
  QString domainsFile() const;
  // Writes "domains.dat" from its text.
  void writeDomainsFile(const QByteArray& text) const;

  std::unique_ptr<test::World> world;
  std::unique_ptr<ConsoleContext> context;
  QTemporaryDir folder;
};

}  // namespace directorytest
