#include "startup-settings/modmain.h"

#include "startup-settings/commandline.h"
#include "startup-settings/consolecontext.h"
#include "startup-settings/consoleworld.h"
#include "startup-settings/settingsstore.h"

#include "main-window/frmmain.h"
#include "platform/ui/ui.h"

namespace ui = platform::ui;

namespace modMain {

namespace {

// What reading a value sets off besides the setting itself.
void afterReading(const QString& name) {
  ConsoleContext& ctx = console();
  if (name == QLatin1String("IPTTL")) {
    if (QObject* icmp = ctx.MainWindow().findChild<QObject*>(QStringLiteral("ICMP")))
      icmp->setProperty("TTL", QVariant::fromValue(quint8(ctx.settings.IPTTL)));
  }
}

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
  LoadSettings();
  ui::show(console().MainWindow());
  return true;
}

}  // namespace modMain
