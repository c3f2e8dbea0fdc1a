// corvana-reporter: the local server of the reporting engine's Reporter.
#include "reporter/dispatchtable.h"
#include "reporter/engine.h"
#include "reporter/reporter.h"

#include "platform/com/localserver/server.h"
#include "platform/runtime/runtimefolder.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Without a display the engine still serves reports, silently.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    reporter::setDisplayAvailable(false);
  }
  platform::runtime::ensureRuntimeFolder();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvana Reporter"));
  QApplication::setQuitOnLastWindowClosed(false);
  static const platform::com::ClassFactory classes[] = {platform::com::factoryOf<reporter::Reporter>(reporter::reporterDispatch())};
  const int result = platform::com::runLocalServer(argc, argv, classes);
  // A Reporter whose run ended the process is let go while the application,
  // which its progress window needs, still stands.
  qDeleteAll(app.findChildren<reporter::Reporter*>(Qt::FindDirectChildrenOnly));
  return result;
}
