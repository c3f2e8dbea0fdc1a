/*
 * Runs a one-level directory search for an account name in a container and hands back the path
 * found.
 */
#include "console/accounts/renamedentry.h"

#include "console/directory/directorysearch.h"

#include "platform/ado/ado.h"

namespace renamedentry {

QString find(const QString& parentPath, const QString& category, const QString& name) {
  QString path;
  // The name is escaped because a parenthesis or asterisk in it would change the filter. With
  // several rows the last one's path remains.
  directorysearch::tryRun(QLatin1Char('<') + parentPath + QStringLiteral(">;(&(objectCategory=") + category +
                              QStringLiteral(")(sAMAccountName=") + platform::ado::EscapeFilterValue(name) +
                              QStringLiteral("));ADsPath;onelevel"),
                          [&](const directorysearch::Row& row) { path = row.text(QStringLiteral("ADsPath")); });
  return path;
}

}  // namespace renamedentry
