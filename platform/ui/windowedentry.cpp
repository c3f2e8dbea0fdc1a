// What the platform's core calls to make a windowed program once it has
// loaded this library (platform::ui::newWindowedProgram).
#include "platform/export.h"

#include <QApplication>

extern "C" CORVANA_PLATFORM_EXPORT QCoreApplication* corvanaNewWindowedProgram(int& argc, char** argv);

QCoreApplication* corvanaNewWindowedProgram(int& argc, char** argv) {
  return new QApplication(argc, argv);
}
