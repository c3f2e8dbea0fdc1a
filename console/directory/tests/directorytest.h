// A console context on a small network for the directory tests: the world
// from a fixture, a Lanbridge control as the main window's, Dirbridge when
// the console's machine is to count as Windows 2000 or later, and a domain
// chooser.
#pragma once

#include "console/core/consolecontext.h"

#include "testsupport/testsupport.h"

#include <QComboBox>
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
  // Chooses the entry of the domain chooser (adding it when missing).
  void choose(const QString& entry);
  QString domainsFile() const;
  // Writes "domains.dat" from its text.
  void writeDomainsFile(const QByteArray& text) const;

  std::unique_ptr<test::World> world;
  std::unique_ptr<ConsoleContext> context;
  std::unique_ptr<QComboBox> chooser;
  QTemporaryDir folder;
};

}  // namespace directorytest
