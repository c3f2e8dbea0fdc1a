// The SID export into a table of an ODBC data source: the connection that
// the "..." button opens through the data-source dialog and keeps for the
// exports that follow, and the writer.
#pragma once

#include "addons/keyloom/exportrows.h"
#include "platform/odbc/odbc.h"

#include <memory>

class frmKeyloom;

namespace keyloom {

// The open connection and the text the window shows for it.
struct OdbcSession {
  std::unique_ptr<platform::odbc::Connection> connection;
  QString connectText;   // the driver's completed connection string, its password masked
};

// The connection the last OpenOdbcConnection opened; nullptr before one
// succeeded and after one failed.
OdbcSession* OdbcConnection();
// Closes it (the add-on unloads).
void CloseOdbcConnection();

// Drops the current connection, lets the user choose a data source and log
// on in the data-source dialog (the window's user name and password fields
// fill its log-on fields), and keeps the connection it opens. True with
// ConnectText set to the connection's text, password masked; false when the
// user cancelled, without a message.
bool OpenOdbcConnection(frmKeyloom& window, QString& ConnectText);

// Writes one row per user and then per group into TableName, made when it
// is missing. The name is a quoted identifier of the data source and every
// value a bound parameter. Rows are committed in groups of kRowsPerCommit
// and whenever the writer ends. True when every row is written.
inline constexpr int kRowsPerCommit = 1000;
bool ExportToOdbcTable(frmKeyloom& window, OdbcSession& session, const QString& TableName, const QString& SourceServer,
                       const SourceAccounts& source);

// The export table, made by its CREATE TABLE statement; false when that fails.
bool CreateSidTable(platform::odbc::Connection& connection, const QString& TableName);

// The error numbers a failed ODBC call reports as: 3011 when the table is
// missing, 3146 for every other failure of the data source.
inline constexpr qint32 kObjectNotFound = 3011;
inline constexpr qint32 kOdbcCallFailed = 3146;
qint32 ErrorNumberOf(const platform::odbc::Failure& failure);

}  // namespace keyloom
