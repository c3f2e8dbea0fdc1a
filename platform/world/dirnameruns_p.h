// The directory's name index (dirgrams: the runs of three characters of each
// object's names, which searches for a part of a name look up) written whole
// for a world built in one go with the index's triggers off.
#pragma once

#include "platform/private.h"

namespace platform::world {

class Db;

// Replaces dirgrams' rows with the runs of every object's names, as the view
// dirgram_rows gives them: worked out here from the names the view
// dirgram_names gives, sorted and written in the table's key order, so each
// lands at the end of the table. Throws DbError.
void refillDirectoryNameRuns(Db& db);

}  // namespace platform::world
