// Registering servers as an installer does: an in-process server (a shared
// library in the plug-in folder) is loaded and its module's registerServer /
// unregisterServer called; a local server (an executable in the program
// folder) is run with --regserver / --unregserver. Nothing from elsewhere is
// loaded or run. The world must be open.
#pragma once

#include "platform/export.h"

#include <QStringList>

namespace platform::com {

struct CORVANA_PLATFORM_EXPORT SelfRegistration {
  bool ok = false;
  QString detail;   // why it failed, or the server's answer
};

// Registers (or with unregister removes) the server file at path in the open
// world, whose file is worldPath (a local server is told it on its command line).
CORVANA_PLATFORM_EXPORT SelfRegistration registerServerFile(const QString& path, bool unregister, const QString& worldPath);

// The server files of this installation (in the plug-in or program folder)
// that the open world's class registry names (InprocServer32 and
// LocalServer32 of every CLSID), each once, in registry order. Classes the
// world's own computers carry (a fixture's HKCR entries) are not among them.
CORVANA_PLATFORM_EXPORT QStringList registeredServerFiles();

}  // namespace platform::com
