// corvana-reporter: the local server of the reporting engine's Reporter.
#include "reporter/dispatchtable.h"
#include "reporter/reporter.h"

#include "platform/com/localserver/server.h"
#include "platform/runtime/runtimefolder.h"

#include <QApplication>

int main(int argc, char** argv) {
  // The engine shows windows only in verbose mode; without a display it
  // still serves silent reports.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::runtime::ensureRuntimeFolder();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvana Reporter"));
  QApplication::setQuitOnLastWindowClosed(false);
  static const platform::com::ClassFactory classes[] = {platform::com::factoryOf<reporter::Reporter>(reporter::reporterDispatch())};
  return platform::com::runLocalServer(argc, argv, classes);
}
