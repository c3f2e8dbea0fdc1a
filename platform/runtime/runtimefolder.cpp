/*
 * Makes a per-user folder, accepts what stands under that name only after checking type, owner and
 * mode, and exports its path last.
 */
#include "platform/runtime/runtimefolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::runtime {

void ensureRuntimeFolder() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/corvana-runtime-" + QByteArray::number(::getuid());
  ::mkdir(folder.constData(), 0700);
  struct stat st {};
  // lstat() describes a symbolic link itself, so a link under this name is not taken for a
  // directory.
  if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return;
  if ((st.st_mode & 0777) != 0700 && ::chmod(folder.constData(), 0700) != 0) return;
  qputenv("XDG_RUNTIME_DIR", folder);
}

}  // namespace platform::runtime
