/*
 * Turns paths as a managed computer knows them into UNC paths through its administrative shares,
 * with an empty string for text that does not fit. executableFileOf picks the route by the form of
 * the text. driveShareOf and adminShareOf split a path into levels, check them and build it anew,
 * while isInsideAdminShare judges a finished UNC path. Only the lookup under ADMIN$ reads the file
 * system, so a path from the other routes need not exist.
 */
#include "console/computer-admin/adminpaths.h"

#include "platform/files/computerfiles.h"
#include "console/core/texthelpers.h"

#include <QRegularExpression>
#include <QStringList>

namespace adminpaths {

namespace {

// A level of a path that a file name may be: not empty, not "." or "..",
// no device name, no character Windows refuses in a name.
bool isPlainLevel(const QString& level) {
  // The colon also bars alternate streams, as in a.txt:b. The backslash is missing because callers
  // split on it.
  static const QRegularExpression bad(QStringLiteral("[<>:\"/|?*\\x00-\\x1f]"));
  // An extension does not help: nul.txt is refused, while console.exe passes because CON must be
  // followed by a dot or the end.
  static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9]|CLOCK\\$)(\\..*)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
  if (level.isEmpty() || level == QLatin1String(".") || level == QLatin1String("..")) return false;
  // Windows drops trailing dots and spaces, so such a level could end up as another name than the
  // one checked.
  if (level.endsWith(QLatin1Char(' ')) || level.endsWith(QLatin1Char('.'))) return false;
  return !bad.match(level).hasMatch() && !device.match(level.trimmed()).hasMatch();
}

// The levels of a relative path, each plain; false when one is not.
bool plainLevels(const QString& relative, QStringList& levels) {
  // Doubled and leading backslashes vanish here, and an empty path gives no levels and true.
  levels = relative.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  for (const QString& level : levels)
    if (!isPlainLevel(level)) return false;
  return true;
}

QString bare(const QString& computer) {
  QString name = computer;
  while (name.startsWith(QLatin1Char('\\'))) name.remove(0, 1);
  return name;
}

bool isAdminShareName(const QString& share) {
  if (share.compare(QLatin1String("ADMIN$"), Qt::CaseInsensitive) == 0) return true;
  // isLetter() also accepts letters such as é, hence the ASCII limit. C$ passes, IPC$ does not.
  return share.size() == 2 && share[0].isLetter() && share[0].unicode() < 128 && share[1] == QLatin1Char('$');
}

bool fileHasBytes(const QString& path) {
  platform::files::FindData found;
  return platform::files::GetFileAttributesEx(path, found) == platform::ERROR_SUCCESS && found.size > 0;
}

}  // namespace

QString driveShareOf(const QString& computer, const QString& localPath) {
  const QString name = bare(computer);
  if (name.isEmpty() || localPath.size() < 2 || !localPath[0].isLetter() || localPath[0].unicode() >= 128 ||
      localPath[1] != QLatin1Char(':'))
    return QString();
  const QString rest = localPath.mid(2);
  // X:name without a backslash depends on the drive's current folder, so it is refused; X: alone
  // gives the share's root.
  if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('\\'))) return QString();
  QStringList levels;
  if (!plainLevels(rest, levels)) return QString();
  QString path = QStringLiteral("\\\\") + name + QLatin1Char('\\') + localPath.left(1).toUpper() + QLatin1Char('$');
  for (const QString& level : levels) path += QLatin1Char('\\') + level;
  return path;
}

QString adminShareOf(const QString& computer, const QString& relative) {
  const QString name = bare(computer);
  QStringList levels;
  // A leading double backslash must be caught before the split, which would turn \\other\x into
  // the relative path other\x.
  if (name.isEmpty() || relative.contains(QLatin1Char(':')) || relative.startsWith(QLatin1String("\\\\")) ||
      !plainLevels(relative, levels) || levels.isEmpty())
    return QString();
  return QStringLiteral("\\\\") + name + QStringLiteral("\\ADMIN$\\") + levels.join(QLatin1Char('\\'));
}

bool isInsideAdminShare(const QString& computer, const QString& path) {
  if (!path.startsWith(QLatin1String("\\\\"))) return false;
  // Empty parts are kept here, so a doubled or trailing backslash makes an empty level and fails
  // below.
  const QStringList parts = path.mid(2).split(QLatin1Char('\\'));
  if (parts.size() < 2 || parts[0].compare(bare(computer), Qt::CaseInsensitive) != 0 || !isAdminShareName(parts[1]))
    return false;
  for (qsizetype i = 2; i < parts.size(); ++i)
    if (!isPlainLevel(parts[i])) return false;
  return true;
}

QString FindAdminShareFile(const QString& computer, const QString& name) {
  for (const QString& relative : {name, QStringLiteral("system32\\") + name}) {
    const QString path = adminShareOf(computer, relative);
    if (!path.isEmpty() && fileHasBytes(path)) return path;
  }
  return QString();
}

QString executableFileOf(const QString& computer, const QString& commandLine, bool relativeToWindows) {
  QString text = modMain::ExePathFromCommandLine(commandLine);
  text.remove(QLatin1Char('"'));
  if (text.startsWith(QLatin1String("\\\\"))) return isInsideAdminShare(computer, text) ? text : QString();
  // The order matters: C:a.exe has no backslash, so it goes to the ADMIN$ lookup, where the colon
  // is refused.
  if (!text.contains(QLatin1Char('\\'))) return FindAdminShareFile(computer, text);
  if (text.contains(QLatin1Char(':'))) return driveShareOf(computer, text);
  return relativeToWindows ? FindAdminShareFile(computer, text) : QString();
}

}  // namespace adminpaths
