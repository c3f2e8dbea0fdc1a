// The custom computer list file "cc.dat": an INI file with the count in
// [General] NumComputers and the entries in [Computers] Computer1..n, each
// "<name or address>|<type>" (2 for the NT family, 1 for Windows 95/98/ME).
//
// The file lives in the user's data folder ($XDG_DATA_HOME/corvana, else
// ~/.local/share/corvana): the program's own folder is not writable by its
// users on Linux.
//
// Reading is tolerant: only the entries 1 to NumComputers count; a missing,
// empty or over-long entry is skipped; a value without "|" or with a type
// that is no number is a Windows 95/98/ME machine named by the whole first
// part. Saving replaces the whole file in one step, so no entry of an
// earlier, longer list stays behind.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace customcomputers {

struct Entry {
  QString name;
  bool win9x = false;
  bool operator==(const Entry&) const = default;
};

struct Content {
  qint32 declaredCount = 0;    // NumComputers as read
  std::vector<Entry> entries;  // the entries that could be read, by number
};

// Values of this length or more are not read back.
inline constexpr int kLongestValue = 509;

QString filePath();
// Creates the file with NumComputers 0 (and its folder) when it is missing or
// empty; false when it cannot be created.
bool ensureFile(const QString& path);
Content read(const QString& path);
// One stored value; nothing for an empty or over-long one.
std::optional<Entry> parseValue(const QString& value);
// False when the file could not be written; it is then left as it was.
bool save(const QString& path, const std::vector<Entry>& entries);
// Why a name cannot go into the list, or "" when it can: no empty name, no
// "|" (it ends the name in the file), no control characters, at most 255
// characters.
QString checkName(const QString& name);

}  // namespace customcomputers
