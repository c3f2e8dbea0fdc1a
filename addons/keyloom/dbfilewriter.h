// The SID export into a table of a database file: the Access-style file of
// platform/jet (an SQLite file here), made with its table when missing.
#pragma once

#include "addons/keyloom/exportrows.h"

class frmKeyloom;

namespace platform::jet {
class Database;
}

namespace keyloom {

// Appends one row per user and then per group to tableName of the database
// at path, after logging on to the workspace with the window's user name and
// password. A missing file is made with the table, a missing table is made
// in the file, each at most once a run. True when every row is stored;
// false after the failure's message (number, tab, description), or without
// one when a creation yields nothing.
bool ExportToAccessTable(frmKeyloom& window, const QString& path, const QString& tableName, const QString& serverName,
                         const SourceAccounts& source);

// A new database file at path holding the export table.
bool CreateExportDatabase(const QString& path, const QString& tableName);
// The export table (AccountName and SID, both memo) in an open database.
bool CreateExportTable(platform::jet::Database& database, const QString& tableName);

// The workspace's log-on: the database files have no accounts of their own
// but the default one, "Admin" with no password (error 3029 for any other).
inline constexpr int kErrInvalidLogon = 3029;

}  // namespace keyloom
