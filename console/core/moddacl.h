// Replacing the discretionary access list of a named object (a network
// share) in one step: the new list is built whole first and then set, so a
// grant that cannot be made never leaves the object with a list that locks
// everyone out.
#pragma once

#include "platform/security/acl.h"

#include <QString>

#include <vector>

namespace modDACL {

// Sets a new list made of exactly entries (GRANT_ACCESS and the like) as the
// object's list. False, leaving the object's list as it was, for an empty
// name, an entry that cannot be built (a name that does not resolve) or a
// list that cannot be set.
bool replaceDacl(const QString& objectName, qint32 objectType,
                 const std::vector<platform::security::ExplicitAccess>& entries);

// An empty list: nobody has access until entries are granted. Prefer
// replaceDacl with the grants, which never leaves the object locked.
bool SetEmptyDacl(const QString& objectName, qint32 objectType);

}  // namespace modDACL
