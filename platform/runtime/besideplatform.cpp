/*
 * Finds the folder of the library that holds this code and opens the named library from that same
 * folder.
 */
#include "platform/runtime/besideplatform_p.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

namespace platform::runtime {

void* loadBesidePlatform(const char* fileName) {
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&loadBesidePlatform), &self) == 0 || !self.dli_fname) return nullptr;
  const QByteArray path =
      QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath().toLocal8Bit() + '/' + fileName;
  // RTLD_GLOBAL lets libraries loaded later resolve against its symbols.
  return dlopen(path.constData(), RTLD_NOW | RTLD_GLOBAL);
}

}  // namespace platform::runtime
