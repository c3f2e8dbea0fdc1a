// The directory's lookup table (dirlookup: the values of the attributes that
// searches look objects up by, ordered by attribute and value) written whole
// from dirattrs, for a world built in one go with the table's triggers off.
#pragma once

namespace platform::world {

class Db;

// Replaces dirlookup's rows with those dirlookup_rows selects from dirattrs, in one transaction.
// The rows are sorted on a few threads, in the table's key order, and written
// in that order, so each lands at the end of the table. Throws DbError.
void refillDirectoryLookup(Db& db);

}  // namespace platform::world
