/*
 * Builds the simulated network a test runs on and the console context on top of it. Opening a
 * world ends in a restart, which a test can also call alone to get a new context on the same
 * world. The CORP tests assemble their JSON first, then open it and make that domain current. The
 * context is released before the world it runs on.
 */
#include "console/main-window/tests/mainwindowtest.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "netcontrol/dispatchtable.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/outside/dirbridge.h"

#include <QLabel>

namespace test {

void MainWindowTest::open(const char* fixture) {
  world_ = worldFromJson(fixture);
  restart();
}

void MainWindowTest::restart() {
  // Ends the old context before the new one is built; the assignment alone would let both exist
  // for a moment.
  context_.reset();
  context_ = std::make_unique<ConsoleContext>();
  context_->host.NetX = lanbridge::newControlObject();
  configure(context_->settings);
}

void MainWindowTest::TearDown() {
  context_.reset();
  world_.reset();
}

std::string corpDirectoryWorld(const char* directoryEntries, const char* moreComputers) {
  std::string world = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "kind": "ad", "mode": 16, "controllers": ["DC1"],
    "directory": [ )";
  world += directoryEntries;
  world += R"( ] } ],
  "computers": [ { "name": "DC1", "os": "5.2", "domain": "CORP", "roles": ["pdc", "serverNT"] })";
  // The comma is added only with a further computer, because JSON allows none after the last
  // entry.
  if (*moreComputers) world += std::string(", ") + moreComputers;
  return world + " ] }";
}

void MainWindowTest::openCorpDirectory(const std::string& world) {
  open(world.c_str());
  useCorpDirectory();
}

void MainWindowTest::useCorpDirectory() {
  registerModule(QStringLiteral(MSADO_MODULE));
  // 9570 / 15 gives a width of 638.
  window().resize(9570 / 15, 600);
  useDomain(QStringLiteral("CORP"), DomainType::Native, QStringLiteral("DC=corp,DC=test"));
  context().host.HostIsWin2000OrLater = true;
  context().host.DirbridgeObject = platform::outside::CreateDirbridge();
}

QStringList MainWindowTest::texts() {
  QStringList out;
  for (int row = 0; row < test::inside(window()).lstViewNetItems->count(); ++row) out << test::inside(window()).lstViewNetItems->item(row).text;
  return out;
}

bool MainWindowTest::exists(const QString& path) {
  try {
    platform::com::GetObject(path);
    return true;
  } catch (const platform::com::Error&) {
    return false;
  }
}

QString MainWindowTest::panel(int n) { return test::inside(window()).statusPanel(n)->text(); }

}  // namespace test
