// The SID export run's shared procedure: the source computer's users and
// groups, bound for the writers.
#pragma once

#include "addons/keyloom/exportrows.h"

class frmKeyloom;

namespace keyloom {

// Binds "WinNT://" + SourceServer twice, filtered to "user" and to "group",
// after showing "Retrieving Users and Groups..." on the window. False when
// either binding or filtering fails (what was bound before stays in source).
bool RetrieveUsersAndGroups(frmKeyloom& window, QString SourceServer, SourceAccounts& source);

}  // namespace keyloom
