// corvan [--world FILE] [CONFIG]: the console.
#include "directory/frmloadconfiguration.h"
#include "startup-settings/consolecontext.h"
#include "startup-settings/modmain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvana"));
  // Must exist before modMain::Main, which reaches it through console(). Declared after app, it is
  // destroyed first, so its main window goes while the QApplication still lives.
  ConsoleContext context;
  context.ShowLoadConfiguration = frmLoadConfiguration::ShowModal;
  if (!modMain::Main(QApplication::arguments().mid(1))) return 1;
  return QApplication::exec();
}
