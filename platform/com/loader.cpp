/*
 * Loads automation modules from the plug-in folders and decides whether a path lies in the plug-in
 * or program folders. loadModule() resolves the path, checks its folder, creates the plug-in's
 * root object and declares its dispatch tables, in that order. A failure at any step but the last
 * returns a number and a text instead of a module.
 */
#include "platform/com/loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <map>
#include <memory>

namespace platform::com {

QStringList pluginFolders() {
  QStringList folders{QStringLiteral(CORVANA_PLUGIN_DIR)};
  // applicationDirPath() needs an application object; without one only the built-in folder counts.
  // The ".." stays in the joined path until isInside() resolves it.
  if (QCoreApplication::instance())
    folders << QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../lib/corvana"));
  return folders;
}

namespace {

bool isInside(const QString& path, const QStringList& folders) {
  // The canonical path has links and ".." resolved, so a link inside a folder that points outside
  // it does not count as inside. It is empty for a file that does not exist.
  const QString file = QFileInfo(path).canonicalFilePath();
  if (file.isEmpty()) return false;
  for (const QString& folder : folders) {
    const QString dir = QFileInfo(folder).canonicalFilePath();
    // The added slash keeps a sibling out: "/lib/corvana-old/a.so" starts with "/lib/corvana" but
    // not with "/lib/corvana/".
    if (!dir.isEmpty() && file.startsWith(dir + QLatin1Char('/'))) return true;
  }
  return false;
}

}  // namespace

bool isInPluginFolder(const QString& path) { return isInside(path, pluginFolders()); }

QStringList programFolders() {
  QStringList folders{QStringLiteral(CORVANA_PROGRAM_DIR)};
  if (QCoreApplication::instance())
    folders << QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin"));
  return folders;
}

bool isInProgramFolder(const QString& path) { return isInside(path, programFolders()); }

LoadedModule loadModule(const QString& path) {
  LoadedModule out;
  out.path = QFileInfo(path).canonicalFilePath();
  if (out.path.isEmpty()) {
    out.number = CO_E_SERVER_EXEC_FAILURE;
    out.error = QStringLiteral("%1: no such module").arg(path);
    return out;
  }
  // This must precede instance(), because loading a library already runs its initialisers.
  if (!isInPluginFolder(path)) {
    out.number = E_ACCESSDENIED;
    out.error = QStringLiteral("%1 is not inside the plug-in folder (%2)").arg(path, pluginFolders().join(QStringLiteral(", ")));
    return out;
  }
  // Modules stay loaded: objects and dispatch tables of a module live as long as the process.
  struct Loaded {
    std::unique_ptr<QPluginLoader> loader;
    bool tablesDeclared = false;
  };
  static std::map<QString, Loaded> loaded;
  // Keyed by canonical path, so different spellings of one file share a loader. The entry stays
  // after a failed load, and the next call tries again with it.
  Loaded& l = loaded[out.path];
  if (!l.loader) l.loader = std::make_unique<QPluginLoader>(out.path);
  QObject* root = l.loader->instance();
  out.module = qobject_cast<Module*>(root);
  if (!out.module) {
    out.number = CO_E_SERVER_EXEC_FAILURE;
    out.error = root ? QStringLiteral("%1 is not an automation module").arg(path) : l.loader->errorString();
    return out;
  }
  if (!l.tablesDeclared) {
    declareDispatchTables(out.module->dispatchTables());
    l.tablesDeclared = true;
  }
  return out;
}

}  // namespace platform::com
