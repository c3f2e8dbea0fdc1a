#include "platform/files/folders.h"

#include <QRegularExpression>
#include <QStringList>

namespace platform::files {

namespace {

// A device name, with or without an extension ("NUL", "com1.txt"): it names
// the device wherever it stands, not a file.
bool deviceName(const QString& level) {
  static const QRegularExpression kDevice(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                          QRegularExpression::CaseInsensitiveOption);
  return kDevice.match(level.trimmed()).hasMatch();
}

// A level a file name can be: not empty, not "." or "..", no trailing dot
// or blank, none of the characters names cannot hold, no device name.
bool validLevel(const QString& level) {
  if (level.isEmpty() || level.endsWith(QLatin1Char('.')) || level.endsWith(QLatin1Char(' ')) || deviceName(level)) return false;
  for (const QChar c : level)
    if (c.unicode() < 0x20 || QStringLiteral("<>:\"/|?*").contains(c)) return false;
  return true;
}

}  // namespace

std::optional<UncPath> parseUncPath(const QString& path) {
  if (!path.startsWith(QLatin1String("\\\\")) || path.size() >= MAX_PATH) return std::nullopt;
  QStringList levels = path.mid(2).split(QLatin1Char('\\'));
  // One trailing "\" is allowed after the last level.
  if (levels.size() > 2 && levels.last().isEmpty()) levels.removeLast();
  if (levels.size() < 2) return std::nullopt;
  for (const QString& level : levels)
    if (!validLevel(level)) return std::nullopt;
  UncPath out;
  out.server = levels.takeFirst();
  out.share = levels.takeFirst();
  out.folder = levels.join(QLatin1Char('\\'));
  return out;
}

}  // namespace platform::files
