/*
 * Finds the Linux program for a tool by exact comparison of its menu caption, and gives the
 * program's full path.
 */
#include "console/main-window/linuxtools.h"

#include <QStandardPaths>

namespace linuxtools {

QString programFor(const QString& toolCaption) {
  if (toolCaption != QLatin1String("Data Sources (ODBC) Administrator")) return QString();
  // The order is the preference: the Q4 program is looked for only when Q5 is not found.
  for (const char* name : {"ODBCManageDataSourcesQ5", "ODBCManageDataSourcesQ4"}) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty()) return path;
  }
  return QString();
}

}  // namespace linuxtools
