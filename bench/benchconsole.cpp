#include "benchconsole.h"

#include "directory/domaincontext.h"
#include "directory/domainmode.h"
#include "main-window/frmmain.h"
#include "main-window/viewchooser.h"
#include "netcontrol/dispatchtable.h"
#include "platform/com/loader.h"
#include "platform/outside/dirbridge.h"
#include "platform/world/world.h"

#include <QComboBox>
#include <QCoreApplication>

#include <cstdio>

bool BenchConsole::openWorld(const QString& path) {
  QString error;
  if (!platform::world::open(path, &error)) {
    std::fprintf(stderr, "cannot open the world: %s\n", qPrintable(error));
    return false;
  }
  // The directory query provider, registered in this world as an install registers it.
  const platform::com::LoadedModule provider = platform::com::loadModule(QStringLiteral(MSADO_MODULE));
  if (!provider.module || provider.module->registerServer(provider.path) != platform::S_OK) {
    std::fprintf(stderr, "cannot register the directory query provider: %s\n", qPrintable(provider.error));
    return false;
  }
  return true;
}

namespace {

ConsoleContext& prepared(ConsoleContext& context) {
  context.host.NetX = lanbridge::newControlObject();
  context.settings.ViewOnlyTrusted = false;
  // A Windows 2000 or later console asks the directory-services component for the domain's names.
  context.host.HostIsWin2000OrLater = true;
  context.host.DirbridgeObject = platform::outside::CreateDirbridge();
  return context;
}

}  // namespace

BenchConsole::BenchConsole(const QString& domain) : window_(prepared(context_).MainWindow()) {
  window_.resize(1000, 700);
  window_.show();
  DomainContext& d = console().domain;
  window_.lstDomains->clear();
  window_.lstDomains->addItem(domain);
  window_.lstDomains->setCurrentIndex(0);
  d.IsDomainSelected = modMain::SelectDomain(modMain::GetCurrentDomainName());
  viewchooser::FillCategoryCombo(*window_.lstCompCategories, 0xFFFFF, d.IsDomainSelected, d.ConsoleDomainType);
  QCoreApplication::processEvents();
}
