/*
 * Turns an entry's WinNT path into the LDAP path of the same computer: a bind to learn its name,
 * then one directory search for that name. Each step that fails, or throws a com::Error inside the
 * try, falls back to the path the entry came with.
 */
#include "reporter/modmain/computerpath.h"

#include "reporter/engine.h"

#include "platform/adsi/adsi.h"
#include "platform/ado/ado.h"
#include "platform/com/error.h"

namespace reporter::modMain {

QString GetComputerLDAPPath(const ReportableObject& entry) {
  platform::com::Object computer;
  if (platform::adsi::TryGetObject(entry.DirectoryPath, computer) != platform::S_OK || computer.isNull()) return entry.DirectoryPath;
  try {
    const ReportSettings& s = engine().settings;
    // An LDAP path takes a bare host name, so the first two characters are dropped: \\SRV1 becomes
    // SRV1.
    const QString server = s.MachineName.mid(2);
    const QString name = computer.get(QStringLiteral("Name")).toString();
    platform::ado::DirectoryQuery query;
    const QString command = QStringLiteral("<LDAP://") + server + QLatin1Char('/') + s.DomainDistinguishedName +
                            QStringLiteral(">;(&(objectClass=computer)(name=") + platform::ado::EscapeFilterValue(name) +
                            QStringLiteral("));name,cn,distinguishedName;subtree");
    if (query.execute(command, platform::ado::SearchPreferences{}) != platform::S_OK) return entry.DirectoryPath;
    std::vector<QVariantList> rows;
    if (!query.nextPage(rows) || rows.empty()) return entry.DirectoryPath;
    // A missing column gives index -1, for which value() returns an invalid QVariant; dn is then
    // empty and the entry's own path is returned.
    const qsizetype column = query.columns().indexOf(QStringLiteral("distinguishedName"));
    const QString dn = rows.front().value(column).toString();
    return dn.isEmpty() ? entry.DirectoryPath : QStringLiteral("LDAP://") + server + QLatin1Char('/') + dn;
  } catch (const platform::com::Error&) {
    return entry.DirectoryPath;
  }
}

}  // namespace reporter::modMain
