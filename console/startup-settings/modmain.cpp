/*
 * Brings the console up in a fixed order: command line, world, default settings, stored settings,
 * host facts, then the windows. The first two can fail; a message box then tells why and Main
 * returns false before any setting is read. Results go into the current ConsoleContext, which must
 * exist before Main is called and which owns the main window, so the window outlives this
 * function.
 */
#include "startup-settings/modmain.h"

#include "startup-settings/addonmenus.h"
#include "startup-settings/commandline.h"
#include "startup-settings/consolecontext.h"
#include "startup-settings/consoleworld.h"
#include "startup-settings/datetime.h"
#include "startup-settings/frmstartup.h"
#include "startup-settings/ostests.h"
#include "startup-settings/settingsstore.h"

#include "common/didovov.h"
#include "directory/domaincontext.h"
#include "directory/outsidecalls.h"
#include "main-window/frmmain.h"
#include "platform/runtime/clock.h"
#include "platform/ui/ui.h"

#include <QCoreApplication>

namespace com = platform::com;
namespace ui = platform::ui;

namespace modMain {

namespace {

// What reading a value sets off besides the setting itself.
void afterReading(const QString& name) {
  // Runs right after each field is read, so a branch can count only on its own setting and those
  // earlier in the field order.
  ConsoleContext& ctx = console();
  if (name == QLatin1String("NumAddOns")) {
    LoadAddOnMenus();   // the main window's first use: it loads here
    BuildToolsMenu();
  } else if (name == QLatin1String("IPTTL")) {
    // The cast keeps the low eight bits, so 300 would become 44; when the window has no such
    // child, nothing is set.
    if (QObject* icmp = ctx.MainWindow().findChild<QObject*>(QStringLiteral("ICMP")))
      icmp->setProperty("TTL", int(quint8(ctx.settings.IPTTL)));
  } else if (name == QLatin1String("HomeDir")) {
    ctx.domain.SingleComputerMode = false;   // the console starts on a domain or workgroup
  }
}

void showLoadConfiguration() {
  if (console().ShowLoadConfiguration) console().ShowLoadConfiguration();
}

// The Dirbridge object; none when it cannot be created (its calls are then skipped).
com::Object createDirbridge() { return dirbridge::Create(); }

}  // namespace

void LoadSettings() {
  for (const settingsstore::Field& field : settingsstore::fields()) {
    settingsstore::read(field, console().settings);
    afterReading(field.name);
  }
}

bool Main(const QStringList& arguments) {
  const CommandLine line = parseCommandLine(arguments);
  if (!line.error.isEmpty()) {
    ui::MsgBox(line.error + QStringLiteral("\n\n") + kUsage, ui::vbCritical);
    return false;
  }
  QString error;
  if (!openConsoleWorld(line.worldPath, OwnWorld{}, error)) {
    ui::MsgBox(QStringLiteral("Corvana cannot start.\n\n") + error, ui::vbCritical);
    return false;
  }
  settingsstore::installDefaults();
  ConsoleContext& ctx = console();
  if (line.showConfiguration) showLoadConfiguration();
  LoadDomainCache();
  LoadSettings();
  ctx.host.HostIsWin2000OrLater = IsWin2000OrLater();
  ctx.host.HostIsVistaOrLater = IsLocalVista();
  if (ctx.host.HostIsWin2000OrLater) ctx.host.DirbridgeObject = createDirbridge();
  // Created marks that the first start has been made: it is written once the configuration call
  // returns, so later starts skip this block.
  if (Didovov::DeNullString(Didovov::GetKeyValue(kProductKey, QStringLiteral("Created"))) != QLatin1String("1")) {
    showLoadConfiguration();
    Didovov::SetKeyValue(kProductKey, QStringLiteral("Created"), QStringLiteral("1"), Didovov::REG_SZ);
    Didovov::SetKeyValue(kProductKey, QStringLiteral("LastUpgradeCheck"), DateToStamp(platform::runtime::now()),
                         Didovov::REG_SZ);
  }
  frmMain& main = ctx.MainWindow();
  SetToolbarButtonSize();
  {
    // The block destroys the splash before the main window is shown. Events are processed once so
    // that the splash can paint before the initialization runs.
    frmStartup splash;
    ui::show(splash);
    QCoreApplication::processEvents();
    splash.StartupInitialization();
  }
  ui::show(main);
  return true;
}

}  // namespace modMain
