// Global groups of a computer's account database: NetGroupAdd, NetGroupDel,
// NetGroupGetInfo, NetGroupSetInfo, NetGroupAddUser, NetGroupDelUser and
// NetGroupEnum. Computers are named as in users.h; the same common failures
// apply, plus NERR_GroupNotFound.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

#include <vector>

namespace platform::net {

// Group attributes a new group gets (mandatory, enabled by default, enabled).
inline constexpr quint32 SE_GROUP_DEFAULT_ATTRIBUTES = 0x7;

// Fields by level: 0 name; 1 name, comment; 2 name, comment, groupId, attributes.
struct CORVANA_PLATFORM_EXPORT GroupInfo {
  QString name;
  QString comment;
  quint32 groupId = 0;         // the relative ID (read only)
  quint32 attributes = SE_GROUP_DEFAULT_ATTRIBUTES;
};

// Adds a group (level 0, 1 or 2) with the next relative ID (and its directory
// object in an Active Directory domain). NERR_GroupExists, NERR_UserExists,
// ERROR_ALIAS_EXISTS, ERROR_INVALID_ACCOUNT_NAME, ERROR_INVALID_LEVEL.
CORVANA_PLATFORM_EXPORT Status NetGroupAdd(const QString& server, quint32 level, const GroupInfo& group);
// Deletes a group. NERR_SpeGroupOp for the domain's built-in groups.
CORVANA_PLATFORM_EXPORT Status NetGroupDel(const QString& server, const QString& group);
// Reads levels 0, 1 and 2.
CORVANA_PLATFORM_EXPORT Status NetGroupGetInfo(const QString& server, const QString& group, quint32 level, GroupInfo& out);
// Writes level 0 (rename) and 1002 (comment).
CORVANA_PLATFORM_EXPORT Status NetGroupSetInfo(const QString& server, const QString& group, quint32 level, const GroupInfo& in);
// Membership of a user of the same database. NERR_UserNotFound,
// NERR_UserInGroup, NERR_UserNotInGroup.
CORVANA_PLATFORM_EXPORT Status NetGroupAddUser(const QString& server, const QString& group, const QString& user);
CORVANA_PLATFORM_EXPORT Status NetGroupDelUser(const QString& server, const QString& group, const QString& user);
// Lists group names (level 0) in batches of about prefMaxLen bytes, with the
// resume handle and total as NetUserEnum does.
CORVANA_PLATFORM_EXPORT Status NetGroupEnum(const QString& server, quint32 prefMaxLen, std::vector<QString>& names, quint32& totalEntries,
                    quint32& resumeHandle);

}  // namespace platform::net
