// corvan [--world FILE] [CONFIG]: the console.
#include "startup-settings/modmain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvana"));
  const std::unique_ptr<frmMain> window = modMain::Main(QApplication::arguments().mid(1));
  if (!window) return 1;
  return QApplication::exec();
}
