// Private to platform/jet: reading an Access (Jet) file through mdbtools'
// libmdb. Reads only; the rows go into the private copy that answers for the file.
#pragma once

#include "platform/private.h"
#include "platform/jet/jet.h"

namespace platform::jet::mdb {

struct Table {
  TableDef def;
  std::vector<QVariantList> rows;
};

// True when the file's first page names a Jet or ACE database.
bool looksLikeAccessFile(const QString& path);

// Every user table of the file with its rows (system tables left out).
// False, with mdbtools' word for it, when the file cannot be read.
bool readAccessFile(const QString& path, std::vector<Table>& out, QString& error);

// The reading itself is done in libcorvana-platform-mdb, which the platform
// loads the first time a process reads an Access file (mdbloader.cpp), so
// that no other process loads mdbtools. It installs its reader as it loads.
using AccessFileReader = bool (*)(const QString& path, std::vector<Table>& out, QString& error);
CORVANA_PLATFORM_EXPORT void installAccessFileReader(AccessFileReader reader);

}  // namespace platform::jet::mdb
