/*
 * Sets up a console for benchmarks and runs their command line. A measuring step first opens the
 * world, then makes a console context, and may then choose a domain either through the console's
 * own selection or by writing the result of one into the context. The main window comes from
 * MainWindow() and is not held by the bench object. The world is closed once the step has
 * returned.
 */
#include "bench/benchconsole.h"
#include "bench/benchworld.h"

#include "console/directory/domainlookup.h"
#include "console/directory/domainmode.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "console/main-window/tests/mainwindowpeer.h"
#include "console/main-window/viewchooser.h"
#include "netcontrol/dispatchtable.h"
#include "platform/com/loader.h"
#include "platform/outside/dirbridge.h"
#include "platform/world/world.h"

#include <QApplication>
#include <QComboBox>

#include <cstdio>

bool BenchConsole::openWorld(const QString& path) {
  // The leading :: picks the free function; without it the name would mean this member and the
  // call would recurse.
  if (!::openWorld(path)) return false;
  // The directory query provider, registered in this world as an install registers it.
  const platform::com::LoadedModule provider = platform::com::loadModule(QStringLiteral(MSADO_MODULE));
  // The module is tested before it is used, since a failed load leaves it null.
  if (!provider.module || provider.module->registerServer(provider.path) != platform::S_OK) {
    std::fprintf(stderr, "cannot register the directory query provider: %s\n", qPrintable(provider.error));
    return false;
  }
  return true;
}

BenchConsole::BenchConsole() {
  context_.host.NetX = lanbridge::newControlObject();
  context_.settings.ViewOnlyTrusted = false;
  context_.host.HostIsWin2000OrLater = true;
  context_.host.DirbridgeObject = platform::outside::CreateDirbridge();
}

// The delegated constructor fills the context first, so the control and host settings are in place
// when the domain is selected.
BenchConsole::BenchConsole(const QString& domain) : BenchConsole() {
  showWithDomain(context_, domain);
  QCoreApplication::processEvents();
}

void showWithDomain(ConsoleContext& context, const QString& domain) {
  frmMain& w = MainWindow();
  w.resize(1000, 700);
  w.show();
  DomainContext& d = context.domain;
  test::inside(w).lstDomains->clear();
  test::inside(w).lstDomains->addItem(domain);
  test::inside(w).lstDomains->setCurrentIndex(0);
  // The chooser already holds the domain as its single, current entry when the current name is
  // asked for. The categories are filled afterwards because they depend on whether the selection
  // succeeded.
  d.IsDomainSelected = modMain::SelectDomain(modMain::GetCurrentDomainName());
  viewchooser::FillCategoryCombo(*test::inside(w).lstCompCategories, 0xFFFFF, d.IsDomainSelected, d.ConsoleDomainType);
}

void BenchConsole::useDirectoryDomain(const QString& domain, const QString& dn) {
  frmMain& w = window();
  test::inside(w).lstDomains->clear();
  test::inside(w).lstDomains->addItem(domain);
  test::inside(w).lstDomains->setCurrentIndex(0);
  DomainContext& d = context_.domain;
  // Written directly in place of a SelectDomain call; the category list is not refilled here.
  d.IsDomainSelected = true;
  d.ConsoleDomainType = DomainType::Native;
  d.CurrentDomainDN = dn;
}

int benchMain(int argc, char* argv[], const char* usage, const std::function<int(const QString& dir)>& build,
              const std::function<int(const QString& step, const QString& dir)>& measure) {
  // The application object has to exist before arguments() can be read. The three arguments
  // expected are the program, the step and the folder.
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return 2;
  }
  if (args[1] == QLatin1String("build")) return build(args[2]);
  // Step names are not checked here: whatever is not "build" goes to measure. Windows and contexts
  // local to measure are gone by the time the world is closed.
  const int result = measure(args[1], args[2]);
  platform::world::close();
  return result;
}
