// The programs of this system that stand in for the Tools menu's Windows
// consoles. The table is kept here so that it can be read in one place:
//
//   "Computer Management MMC"            none (a Windows console)
//   "Component Services MMC"             none (COM+ has no counterpart)
//   "Data Sources (ODBC) Administrator"  ODBCManageDataSourcesQ5 or ODBCManageDataSourcesQ4 (unixODBC's data source administrator)
//   "Custom-Built MMC (Corvan.msc)"      none (a Windows console file)
#pragma once

#include <QString>

namespace linuxtools {

// The path of the installed program that does the tool's job; "" when the
// tool has no counterpart or none is installed.
QString programFor(const QString& toolCaption);

}  // namespace linuxtools
