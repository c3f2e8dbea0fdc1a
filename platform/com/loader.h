// In-process servers: shared libraries loaded with QPluginLoader. Only modules
// inside the install's plug-in folders are loaded: the build's lib/corvana
// folder and lib/corvana beside the running executable's folder. Local
// servers likewise start only from the install's program folders: the
// build's bin folder and the bin folder beside that plug-in folder.
#pragma once

#include "platform/export.h"
#include "platform/com/module.h"

#include <QStringList>

namespace platform::com {

CORVANA_PLATFORM_EXPORT QStringList pluginFolders();
// True when path (symbolic links resolved) lies inside a plug-in folder.
CORVANA_PLATFORM_EXPORT bool isInPluginFolder(const QString& path);
CORVANA_PLATFORM_EXPORT QStringList programFolders();
CORVANA_PLATFORM_EXPORT bool isInProgramFolder(const QString& path);

struct CORVANA_PLATFORM_EXPORT LoadedModule {
  Module* module = nullptr;
  QString path;      // canonical
  HRESULT number = S_OK;
  QString error;
};
// Loads the module at path once per process (it stays loaded) and declares
// the dispatch tables it hands over. number is E_ACCESSDENIED outside the
// plug-in folders, CO_E_SERVER_EXEC_FAILURE when the library cannot be loaded
// or is not an automation module.
CORVANA_PLATFORM_EXPORT LoadedModule loadModule(const QString& path);

}  // namespace platform::com
