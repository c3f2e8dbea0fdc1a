/*
 * Brings the console from its command line to a visible main window. Main opens the world first,
 * then reads the domain cache and the settings, tests the host's Windows version, runs the
 * splash's start-up work and shows the main window. LoadSettings walks the settings table, and
 * afterReading acts on a few of the values, so the main window can come into being while settings
 * are still being read. A bad command line or a world that does not open ends the start with a
 * message and false.
 */
#include "console/app/modmain.h"

#include "console/app/addonmenus.h"
#include "console/app/commandline.h"
#include "console/app/consoleworld.h"
#include "console/app/frmstartup.h"
#include "console/core/consolecontext.h"
#include "console/core/datetime.h"
#include "console/core/ostests.h"
#include "console/core/settingsstore.h"

#include "common/didovov.h"
#include "console/directory/domainlookup.h"
#include "console/directory/outsidecalls.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "platform/runtime/clock.h"
#include "platform/ui/ui.h"

#include <QCoreApplication>

namespace com = platform::com;
namespace ui = platform::ui;

namespace modMain {

namespace {

// What reading a value sets off besides the setting itself.
void afterReading(const QString& name) {
  ConsoleContext& ctx = console();
  if (name == QLatin1String("NumAddOns")) {
    LoadAddOnMenus();   // the main window's first use: it loads here
    BuildToolsMenu();
  } else if (name == QLatin1String("IPTTL")) {
    // Keeps the low eight bits: 64 stays 64, while 300 would become 44.
    MainWindow().setPingTimeToLive(int(quint8(ctx.settings.IPTTL)));
  } else if (name == QLatin1String("HomeDir")) {
    ctx.domain.SingleComputerMode = false;   // the console starts on a domain or workgroup
  }
}

void showLoadConfiguration() {
  if (console().ShowLoadConfiguration) console().ShowLoadConfiguration();
}

// The Dirbridge object; none when it cannot be created (its calls are then skipped).
com::Object createDirbridge() { return dirbridge::create(); }

}  // namespace

void LoadSettings() {
  for (const settingsstore::Field& field : settingsstore::fields()) {
    settingsstore::read(field, console().settings);
    // Must follow the read, since afterReading takes the value from the settings and not from an
    // argument.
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
  // Depends on the version test above; on an older host no object is created.
  if (ctx.host.HostIsWin2000OrLater) ctx.host.DirbridgeObject = createDirbridge();
  // First start: unless Created reads 1, the configuration window is shown and the value is then
  // written, so later starts skip this block.
  if (Didovov::DeNullString(Didovov::GetKeyValue(kProductKey, QStringLiteral("Created"))) != QLatin1String("1")) {
    showLoadConfiguration();
    Didovov::SetKeyValue(kProductKey, QStringLiteral("Created"), QStringLiteral("1"), Didovov::REG_SZ);
    Didovov::SetKeyValue(kProductKey, QStringLiteral("LastUpgradeCheck"), DateToStamp(platform::runtime::now()),
                         Didovov::REG_SZ);
  }
  frmMain& main = MainWindow();
  SetToolbarButtonSize();
  {
    // The inner block destroys the splash before the main window is shown.
    frmStartup splash;
    ui::show(splash);
    QCoreApplication::processEvents();
    splash.StartupInitialization();
  }
  ui::show(main);
  return true;
}

}  // namespace modMain
