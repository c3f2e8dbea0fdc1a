/*
 * Finds icons by name through Qt's theme look-up. themed() runs the one-time set-up of search
 * folders and theme names itself, so callers need no order of calls.
 */
#include "console/core/themedicons.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace themedicons {

namespace {

const QString kTheme = QStringLiteral("breeze");
const QString kFallbackTheme = QStringLiteral("Adwaita");

QStringList iconFolders() {
  QStringList folders = QIcon::themeSearchPaths();
  QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  data << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
  for (const QString& d : data) {
    const QString icons = QDir(d).filePath(QStringLiteral("icons"));
    // Qt's own folders stay first and duplicates are left out.
    if (QDir(icons).exists() && !folders.contains(icons)) folders << icons;
  }
  return folders;
}

bool installed(const QStringList& folders, const QString& theme) {
  // A theme counts as installed only with its index.theme, the file that describes a theme to the
  // look-up.
  for (const QString& f : folders)
    if (QFileInfo::exists(QDir(f).filePath(theme + QStringLiteral("/index.theme")))) return true;
  return false;
}

}  // namespace

void useIconTheme() {
  // The static initialiser runs once, even with several threads; later calls change nothing.
  static const bool done = [] {
    const QStringList folders = iconFolders();
    QIcon::setThemeSearchPaths(folders);
    if (installed(folders, kTheme)) QIcon::setThemeName(kTheme);
    QIcon::setFallbackThemeName(kFallbackTheme);
    return true;
  }();
  (void)done;
}

QIcon themed(QStringView names) {
  useIconTheme();
  for (const QStringView name : names.split(u'|')) {
    // Names are tried from left to right, so the preferred one is written first.
    QIcon icon = QIcon::fromTheme(name.toString());
    if (!icon.isNull()) return icon;
  }
  return {};
}

}  // namespace themedicons
