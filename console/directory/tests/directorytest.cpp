/*
 * Builds the console state that the directory tests run against, and takes it down again. The
 * constructor loads the world first, then creates the context and its control objects. Setting
 * win2000Host to false leaves DirbridgeObject unset, which sends look-ups down the older route.
 */
#include "console/directory/tests/directorytest.h"

#include "netcontrol/dispatchtable.h"
#include "platform/outside/dirbridge.h"

#include <gtest/gtest.h>

#include <QFile>

namespace directorytest {

Console::Console(const QString& fixture, bool win2000Host) {
  test::ensureApplication();
  world = test::worldFrom(fixture);
  context = std::make_unique<ConsoleContext>();
  context->host.NetX = lanbridge::newControlObject();
  context->host.HostIsWin2000OrLater = win2000Host;
  if (win2000Host) context->host.DirbridgeObject = platform::outside::CreateDirbridge();
  // A temporary folder of its own keeps each console's domains.dat apart.
  context->domain.ProgramFolder = folder.path();
}

Console::~Console() {
  // The context goes before the world in which its control objects were created.
  context.reset();
  world.reset();
}

void Console::registerDirectoryQueries() const { test::registerModule(QStringLiteral(MSADO_MODULE)); }

void Console::choose(const QString& entry) { context->domain.setCurrentDomainEntry(entry); }

QString Console::domainsFile() const { return folder.filePath(QStringLiteral("domains.dat")); }

void Console::writeDomainsFile(const QByteArray& text) const {
  QFile f(domainsFile());
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text);
}

}  // namespace directorytest
