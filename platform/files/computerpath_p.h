// Where a UNC path leads on the world's computers: the computer it names,
// reached as every platform call reaches it, and the path there. The files
// family reads and deletes files through it; the system family finds the
// volume behind a share's root with it.
#pragma once

#include "platform/private.h"
#include "platform/files/folders.h"
#include "platform/status.h"
#include "platform/world/internal.h"

#include <QString>

namespace platform::files {

struct ComputerPath {
  world::Target computer;
  QString path;   // on that computer: "C:\x\y", or "C:\" for a drive's root
};

// A drive's administrative share ("C$") leads to its root and ADMIN$ to the
// system root, listed or not; any other share must be a disk share of the
// computer. ERROR_SUCCESS, ERROR_INVALID_NAME (not a path parseUncPath
// takes), ERROR_BAD_NET_NAME, the errors of reaching the server.
CORVANA_PLATFORM_INTERNAL_EXPORT Status locate(const QString& path, const char* call, ComputerPath& out);
CORVANA_PLATFORM_INTERNAL_EXPORT Status locate(const UncPath& path, const char* call, ComputerPath& out);

}  // namespace platform::files
