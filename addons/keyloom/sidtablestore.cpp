/*
 * Builds the export table's SQL by splicing the name in unchanged, so callers must quote it first.
 */
#include "addons/keyloom/sidtablestore.h"

namespace keyloom::sidtablestore {

QString tableTest(const QString& quotedTable) { return QStringLiteral("SELECT * FROM ") + quotedTable + QStringLiteral(" WHERE 1=0"); }

QString createTable(const QString& quotedTable) {
  return QStringLiteral("CREATE TABLE ") + quotedTable + QStringLiteral(" (AccountName TEXT,  SID TEXT);");
}

// The markers bind by position: account name first, then SID.
QString insertRow(const QString& quotedTable) {
  return QStringLiteral("INSERT INTO ") + quotedTable + QStringLiteral("(AccountName,SID) VALUES (?, ?);");
}

}  // namespace keyloom::sidtablestore
