#include "startup-settings/modmain.h"

#include "startup-settings/commandline.h"
#include "startup-settings/consoleworld.h"

#include "platform/ui/ui.h"

namespace ui = platform::ui;

namespace modMain {

std::unique_ptr<frmMain> Main(const QStringList& arguments) {
  const CommandLine line = parseCommandLine(arguments);
  if (!line.error.isEmpty()) {
    ui::MsgBox(line.error + QStringLiteral("\n\n") + kUsage, ui::vbCritical);
    return nullptr;
  }
  QString error;
  if (!openConsoleWorld(line.worldPath, OwnWorld{}, error)) {
    ui::MsgBox(QStringLiteral("Corvana cannot start.\n\n") + error, ui::vbCritical);
    return nullptr;
  }
  auto window = std::make_unique<frmMain>();
  ui::show(*window);
  return window;
}

}  // namespace modMain
