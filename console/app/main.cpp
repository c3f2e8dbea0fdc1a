// corvan [--world FILE] [CONFIG]: the console.
#include "console/accounts/accounttools.h"
#include "console/accounts/userwindows.h"
#include "console/ad-editors/registration.h"
#include "console/app/appwindows.h"
#include "console/app/commandline.h"
#include "console/app/modmain.h"
#include "console/computer-admin/adminwindows.h"
#include "console/computer-admin/inventorywindows.h"
#include "console/core/consolecontext.h"
#include "console/core/contextids.h"
#include "console/directory/frmloadconfiguration.h"
#include "console/logs-reports-ui/frmquerytool.h"
#include "console/logs-reports-ui/frmreporter.h"
#include "console/logs-reports-ui/registration.h"

#include "platform/runtime/runtimefolder.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (parseCommandLine(arguments).help) {
    std::fputs(qPrintable(kHelp), stdout);
    return 0;
  }
  platform::runtime::ensureRuntimeFolder();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvana"));
  // corvan --query-tool FILE: the report database query tool alone, on FILE
  // (the reporting engine offers it when a database report is done).
  if (const QStringList args = QApplication::arguments(); args.size() == 3 && args[1] == QLatin1String("--query-tool")) {
    ContextIDs::InitHelp();   // F1 in the query tool opens its page
    return frmQueryTool::runAlone(args[2]);
  }
  ConsoleContext context;
  context.ShowLoadConfiguration = frmLoadConfiguration::showModal;
  accounts::registerToolWindows();
  accounts::registerUserWindows();
  adeditors::registerWindows();
  app::registerWindows();
  logsreports::registerWindows();
  logsreports::registerQueryToolWindow();
  computeradmin::registerInventoryWindows();
  computeradmin::registerAdminWindows();
  logsreports::registerReporterWindow();
  if (!modMain::Main(QApplication::arguments().mid(1))) return 1;
  // For the start-up benchmark: end as soon as the main window is shown.
  if (qEnvironmentVariableIsSet("CORVANA_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return QApplication::exec();
}
