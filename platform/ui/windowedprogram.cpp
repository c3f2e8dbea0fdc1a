// Loading the windowed part of the platform on demand.
#include "platform/runtime/besideplatform_p.h"
#include "platform/ui/ui.h"

#include <dlfcn.h>

namespace platform::ui {

QCoreApplication* newWindowedProgram(int& argc, char** argv) {
  void* library = runtime::loadBesidePlatform("libcorvana-platform-gui.so");
  if (!library) return nullptr;
  using Make = QCoreApplication* (*)(int&, char**);
  const auto make = reinterpret_cast<Make>(dlsym(library, "corvanaNewWindowedProgram"));
  return make ? make(argc, argv) : nullptr;
}

}  // namespace platform::ui
