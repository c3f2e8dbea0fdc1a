// Loading the windowed part of the platform on demand.
#include "platform/ui/ui.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>

namespace platform::ui {

QCoreApplication* newWindowedProgram(int& argc, char** argv) {
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&newWindowedProgram), &self) == 0 || !self.dli_fname) return nullptr;
  const QByteArray gui =
      QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath().toLocal8Bit() + "/libcorvana-platform-gui.so";
  void* library = dlopen(gui.constData(), RTLD_NOW | RTLD_GLOBAL);
  if (!library) return nullptr;
  using Make = QCoreApplication* (*)(int&, char**);
  const auto make = reinterpret_cast<Make>(dlsym(library, "corvanaNewWindowedProgram"));
  return make ? make(argc, argv) : nullptr;
}

}  // namespace platform::ui
