// A small report database for the query tool's tests: two runs of users
// (CORP and HR) and two computers with their services.
#pragma once

#include <QString>

namespace querytest {

// Writes the database into folder and returns its path. Without computers
// the ComputerServices table holds rows but the Computer table none.
QString buildReportDatabase(const QString& folder, bool withComputers = true);

}  // namespace querytest
