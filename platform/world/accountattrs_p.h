// Directory attributes of users, groups and computers that live in the account
// database rather than in the directory's own attribute table, so the network
// management calls and the directory always agree.
#pragma once

#include "platform/private.h"

namespace platform::world {

struct CORVANA_PLATFORM_INTERNAL_EXPORT AccountAttribute {
  const char* attribute;   // LDAP display name
  const char* column;      // column of the accounts table
};

inline constexpr AccountAttribute kAccountAttributes[] = {
    {"sAMAccountName", "name"},
    {"description", "comment"},
    {"displayName", "fullName"},
    {"userAccountControl", "flags"},
    {"homeDirectory", "homeDir"},
    {"homeDrive", "homeDrive"},
    {"scriptPath", "scriptPath"},
    {"profilePath", "profile"},
    {"userWorkstations", "workstations"},
    {"logonHours", "logonHours"},
    {"accountExpires", "accountExpires"},
    {"primaryGroupID", "primaryGroup"},
    {"badPwdCount", "badPasswordCount"},
    {"logonCount", "logonCount"},
};

}  // namespace platform::world
