// corvan [--world FILE] [CONFIG]: the console.
#include "console/accounts/accounttools.h"
#include "console/accounts/userwindows.h"
#include "console/ad-editors/registration.h"
#include "console/app/appwindows.h"
#include "console/app/modmain.h"
#include "console/core/consolecontext.h"
#include "console/directory/frmloadconfiguration.h"
#include "console/logs-reports-ui/registration.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvana"));
  ConsoleContext context;
  context.ShowLoadConfiguration = frmLoadConfiguration::ShowModal;
  accounts::registerToolWindows();
  accounts::registerUserWindows();
  adeditors::registerWindows();
  app::registerWindows();
  logsreports::registerWindows();
  if (!modMain::Main(QApplication::arguments().mid(1))) return 1;
  // For the start-up benchmark: end as soon as the main window is shown.
  if (qEnvironmentVariableIsSet("CORVANA_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return QApplication::exec();
}
