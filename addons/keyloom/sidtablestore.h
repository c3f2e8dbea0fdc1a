// The statements of the SID export table, for the ODBC data sources: the
// only SQL of the add-on. A table name always arrives as a quoted identifier,
// and values only through the insert's two markers.
#pragma once

#include <QString>

namespace keyloom::sidtablestore {

// Opens no row: fails when the table does not exist.
QString tableTest(const QString& quotedTable);
// The export table with its two text columns.
QString createTable(const QString& quotedTable);
// One export row: AccountName and SID bound to its two markers.
QString insertRow(const QString& quotedTable);

}  // namespace keyloom::sidtablestore
