// A small report database for the query tool's tests: two runs of users
// (CORP and HR) and three computers with their services (two in CORP, one
// in HR).
#pragma once

#include <QString>

namespace querytest {

// Writes the database into folder and returns its path. Without computers
// the ComputerServices table holds rows but the Computer table none.
QString buildReportDatabase(const QString& folder, bool withComputers = true);

// The same database as an Access file (report.mdb), as the report writer of
// Windows leaves one; "" when it cannot be written.
QString buildAccessReportDatabase(const QString& folder);

}  // namespace querytest
