/*
 * Reads the domain list from its INI file into rows and writes rows back as a complete new file,
 * and translates mode codes to and from their display texts. Reading checks the file size first,
 * then takes the numbered sections in order until the count, the section limit or a repeated name
 * stops it; what was read before a stop is still returned along with the error. Writing goes to a
 * neighbouring file that replaces the real one only after each step has succeeded.
 */
#include "console/directory/domainsfile.h"

#include "common/profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

namespace {

const QString kGeneral = QStringLiteral("General");

struct ModeName {
  qint32 code;
  const char* text;
};
// Searched in both directions, so codes and texts must each stay unique: 8 gives "2003 Interim",
// and that text gives 8 again. The configuration dialog holds a row's mode only as this text, so a
// code without an entry has no text there.
constexpr ModeName kModeNames[] = {
    {DomainModeCode::NT4, "NT 4.0"},
    {DomainModeCode::Win2000Mixed, "2000 Mixed"},
    {DomainModeCode::Win2000Native, "2000 Native"},
    {DomainModeCode::Win2003Interim, "2003 Interim"},
    {DomainModeCode::Win2003, "2003 Full"},
    {DomainModeCode::Win2008OrLater, "2008 or Later"},
};

QString sectionOf(qsizetype n) { return QStringLiteral("Domain") + QString::number(n); }

// A text value as the console reads it: through a buffer of 512 characters,
// where a value that fills it (510 characters or more) reads as empty.
QString readText(const profile::ProfileDocument& file, const QString& section, const QString& key) {
  QString value = file.GetString(section, key, QString());
  if (value.size() >= 510) value.clear();
  return value;
}

// A missing key reads as 0, which stands for no sections, caching off or no mode, depending on the
// key.
qint32 readInt(const profile::ProfileDocument& file, const QString& section, const QString& key) {
  return file.GetInt(section, key, 0);
}

}  // namespace

QString domainModeText(qint32 code) {
  for (const ModeName& m : kModeNames)
    if (m.code == code) return QString::fromLatin1(m.text);
  return {};
}

qint32 domainModeCodeOfText(const QString& text) {
  for (const ModeName& m : kModeNames)
    if (text.compare(QLatin1String(m.text), Qt::CaseInsensitive) == 0) return m.code;
  return DomainModeCode::None;
}

DomainsFileContent readDomainsFile(const QString& path) {
  DomainsFileContent content;
  const QFileInfo info(path);
  if (!info.exists()) return content;
  // Tested before the document is built, so an oversized file costs no parsing and returns no
  // rows.
  if (info.size() > kMaxDomainsFileBytes) {
    content.error = QStringLiteral("The file %1 is too large to be a domain list (%2 bytes).")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(info.size());
    return content;
  }
  const profile::ProfileDocument file(path);
  // A negative total counts as 0, which keeps the loop below from running.
  content.DomainTotal = std::max(0, readInt(file, kGeneral, QStringLiteral("DomainTotal")));
  content.UseCaching = readInt(file, kGeneral, QStringLiteral("UseCaching"));
  // DomainTotal itself stays as the file gave it: with 12000, 10000 sections are read and the
  // error at the end names both numbers.
  const qint32 sections = std::min(content.DomainTotal, kMaxDomainSections);
  QSet<QString> names;
  for (qint32 n = 1; n <= sections; ++n) {
    const QString section = sectionOf(n);
    DomainRow row;
    row.NetBIOSName = readText(file, section, QStringLiteral("NetBIOSName"));
    // Upper case makes "Sales" and "SALES" the same name. An empty name counts as a name too, so a
    // second section without one stops the reading.
    const QString key = row.NetBIOSName.toUpper();
    if (names.contains(key)) {
      content.error = QStringLiteral("The domain \"%1\" is listed twice (section %2).").arg(row.NetBIOSName, section);
      return content;
    }
    names.insert(key);
    row.PDCName = readText(file, section, QStringLiteral("PDCName"));
    row.DNSName = readText(file, section, QStringLiteral("DNSName"));
    row.DistinguishedName = readText(file, section, QStringLiteral("DistinguishedName"));
    row.Mode = readInt(file, section, QStringLiteral("Mode"));
    content.rows.push_back(row);
  }
  if (content.DomainTotal > kMaxDomainSections)
    content.error = QStringLiteral("The file lists %1 domains; only the first %2 were read.")
                        .arg(content.DomainTotal)
                        .arg(kMaxDomainSections);
  return content;
}

bool writeDomainsFile(const QString& path, qint32 useCaching, const std::vector<DomainRow>& rows, QString& error) {
  const QString fresh = path + QStringLiteral(".new");
  // A file left from an earlier attempt must go first, or its old sections could be carried into
  // the new document.
  QFile::remove(fresh);
  profile::ProfileDocument file(fresh);
  bool ok = true;
  auto write = [&](const QString& section, const QString& key, const QString& value) {
    // After the first failure ok stays false and the short circuit skips the remaining writes, so
    // a partly filled document never reaches Save.
    ok = ok && file.WriteString(section, key, value);
  };
  write(kGeneral, QStringLiteral("DomainTotal"), QString::number(rows.size()));
  write(kGeneral, QStringLiteral("UseCaching"), QString::number(useCaching));
  for (size_t i = 0; i < rows.size(); ++i) {
    const DomainRow& row = rows[i];
    const QString section = sectionOf(qsizetype(i) + 1);
    write(section, QStringLiteral("NetBIOSName"), row.NetBIOSName);
    write(section, QStringLiteral("PDCName"), row.PDCName);
    write(section, QStringLiteral("DNSName"), row.DNSName);
    write(section, QStringLiteral("DistinguishedName"), row.DistinguishedName);
    // A code this program does not know is kept as it was read.
    if (row.Mode != DomainModeCode::None) write(section, QStringLiteral("Mode"), QString::number(row.Mode));
  }
  ok = ok && file.Save();
  // rename returns 0 on success. The encoded names are temporaries that live until the whole
  // expression ends, so both pointers stay valid during the call.
  if (ok && std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0) return true;
  QFile::remove(fresh);
  // ok still true here means that only the rename failed; otherwise a write or Save did.
  error = ok ? QStringLiteral("The file %1 could not be replaced.").arg(QDir::toNativeSeparators(path))
             : QStringLiteral("The file %1 could not be written (a value holds a line break, or the folder cannot be "
                              "written).")
                   .arg(QDir::toNativeSeparators(fresh));
  return false;
}
