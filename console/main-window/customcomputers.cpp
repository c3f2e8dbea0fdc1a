/*
 * Stores the custom computer list in a small INI file and reads it back. Callers take the path
 * from filePath, let ensureFile create the file, then use read for the entries or save to replace
 * them all. Neither save nor parseValue applies the naming rules, so a new name has to pass
 * checkName before it is saved.
 */
#include "console/main-window/customcomputers.h"

#include "common/profilefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <map>

namespace customcomputers {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kComputers = QStringLiteral("Computers");
const QString kCount = QStringLiteral("NumComputers");
// In capitals because keys are compared after toUpper; save writes the same key as "Computer".
const QLatin1String kEntryKey("COMPUTER");

// The number of an entry key "Computer<n>" (any case, n written without
// leading zeros, as the writer writes it); 0 for any other key.
qint64 entryNumber(const QString& key) {
  if (!key.toUpper().startsWith(kEntryKey)) return 0;
  const QString digits = key.mid(kEntryKey.size());
  // At most ten digits are taken, which cannot overflow a qint64. "Computer12" gives 12, while
  // "Computer012" and "Computer0" give 0 and are ignored.
  if (digits.isEmpty() || digits.startsWith(QLatin1Char('0')) || digits.size() > 10) return 0;
  for (const QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  return digits.toLongLong();
}

}  // namespace

QString filePath() {
  QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
  return base + QStringLiteral("/corvana/cc.dat");
}

bool ensureFile(const QString& path) {
  const QFileInfo info(path);
  // A file with any content is left alone, even if that content holds no usable entries.
  if (info.exists() && info.size() > 0) return true;
  if (!QDir().mkpath(info.absolutePath())) return false;
  profile::ProfileDocument document(path);
  document.Clear();
  document.WriteString(kGeneral, kCount, QStringLiteral("0"));
  return document.Save();
}

std::optional<Entry> parseValue(const QString& value) {
  if (value.isEmpty() || value.size() > kLongestValue) return std::nullopt;
  const QStringList parts = value.split(QLatin1Char('|'));
  // Starts as Windows 95/98/ME, which stands when there is no "|".
  Entry entry{parts.first(), true};
  if (entry.name.isEmpty()) return std::nullopt;
  if (parts.size() > 1) {
    bool number = false;
    const qint64 type = parts.at(1).trimmed().toLongLong(&number);
    // "PC1|1" and "PC1|x" give true, "PC1|2" gives false, and so does any other number. Parts
    // after a second "|" are ignored.
    entry.win9x = !number || type == 1;
  }
  return entry;
}

Content read(const QString& path) {
  Content content;
  const profile::ProfileDocument document(path);
  content.declaredCount = document.GetInt(kGeneral, kCount, 0);
  // The entries 1..NumComputers, by number; the first of a repeated key counts.
  std::map<qint64, QString> values;
  // The map puts the entries in number order whatever their order in the file, and emplace keeps
  // the first value of a repeated number. With NumComputers 2, a Computer3 is passed over.
  for (const auto& [key, value] : document.Entries(kComputers)) {
    const qint64 n = entryNumber(key);
    if (n >= 1 && n <= content.declaredCount) values.emplace(n, value);
  }
  for (const auto& [n, value] : values)
    if (const std::optional<Entry> entry = parseValue(value)) content.entries.push_back(*entry);
  return content;
}

bool save(const QString& path, const std::vector<Entry>& entries) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  profile::ProfileDocument document(path);
  document.Clear();
  bool written = document.WriteString(kGeneral, kCount, QString::number(entries.size()));
  int i = 0;
  // WriteString stands before "&& written", so each entry is still attempted after a failure, and
  // one failure is enough to prevent the Save below. An NT machine PC1 in first place is stored as
  // Computer1 with the value "PC1|2".
  for (const Entry& e : entries)
    written = document.WriteString(kComputers, QStringLiteral("Computer") + QString::number(++i),
                                   e.name + (e.win9x ? QStringLiteral("|1") : QStringLiteral("|2"))) &&
              written;
  return written && document.Save();
}

QString checkName(const QString& name) {
  if (name.trimmed().isEmpty()) return QStringLiteral("Please enter a computer name or IP address.");
  if (name.contains(QLatin1Char('|')))
    return QStringLiteral("A computer name cannot contain the character \"|\".  Please correct the name and try again.");
  // The limit of 255 leaves room for the two-character type suffix: 257 characters stay well below
  // kLongestValue, so an accepted name can be read back. The message quotes only the first 64
  // characters.
  if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }) || name.size() > 255)
    return QStringLiteral("\"") + name.left(64) + QStringLiteral("\" is not a valid computer name or IP address.");
  return {};
}

}  // namespace customcomputers
