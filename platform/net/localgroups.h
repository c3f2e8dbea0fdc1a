// Local groups (aliases) of a computer's account database: NetLocalGroupAdd,
// NetLocalGroupDel, NetLocalGroupSetInfo, NetLocalGroupAddMembers,
// NetLocalGroupDelMembers and NetLocalGroupEnum. Built-in groups
// (Administrators ...) are local groups of the BUILTIN domain. Computers are
// named as in users.h; the same common failures apply, plus
// NERR_GroupNotFound for a local group that does not exist.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::net {

// Fields by level: 0 name; 1 name, comment.
struct CORVANA_PLATFORM_EXPORT LocalGroupInfo {
  QString name;
  QString comment;
};

// Adds a local group (level 0 or 1). ERROR_ALIAS_EXISTS, NERR_GroupExists,
// NERR_UserExists, ERROR_INVALID_ACCOUNT_NAME, ERROR_INVALID_LEVEL.
CORVANA_PLATFORM_EXPORT Status NetLocalGroupAdd(const QString& server, quint32 level, const LocalGroupInfo& group);
// Deletes a local group; built-in groups cannot be deleted (NERR_SpeGroupOp).
CORVANA_PLATFORM_EXPORT Status NetLocalGroupDel(const QString& server, const QString& group);
// Writes level 0 (rename) and 1002 (comment).
CORVANA_PLATFORM_EXPORT Status NetLocalGroupSetInfo(const QString& server, const QString& group, quint32 level, const LocalGroupInfo& in);
// Members of level 3: "DOMAIN\name" or a bare name (looked up in the
// computer's own database, then its domain's). The whole list is added or
// nothing: ERROR_NO_SUCH_MEMBER for a name that names no account,
// ERROR_MEMBER_IN_ALIAS / ERROR_MEMBER_NOT_IN_ALIAS for a member already
// there / not there.
CORVANA_PLATFORM_EXPORT Status NetLocalGroupAddMembers(const QString& server, const QString& group, const QStringList& members);
CORVANA_PLATFORM_EXPORT Status NetLocalGroupDelMembers(const QString& server, const QString& group, const QStringList& members);
// Lists local group names (level 0) in creation order, in batches of about prefMaxLen bytes with the resume handle
// and total as NetUserEnum does.
CORVANA_PLATFORM_EXPORT Status NetLocalGroupEnum(const QString& server, quint32 prefMaxLen, std::vector<QString>& names,
                         quint32& totalEntries, quint32& resumeHandle);

}  // namespace platform::net
