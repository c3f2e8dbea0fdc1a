// Private to platform/net: the operations global groups, local groups and
// users share, told once with the call's name and the kind of account.
#pragma once

#include "platform/private.h"
#include "platform/net/samdb_p.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::net::ops {

// Adds a group of kind (sam::kGlobal or sam::kLocal) named name.
CORVANA_PLATFORM_INTERNAL_EXPORT Status addGroup(const QString& server, const char* call, const char* kind, const QString& name, const QString& comment);
// Deletes a group of kind; the database's built-in groups (relative IDs
// below 1000) are refused with NERR_SpeGroupOp.
CORVANA_PLATFORM_INTERNAL_EXPORT Status deleteGroup(const QString& server, const char* call, const char* kind, const QString& name);
// Level 0 renames, level 1002 sets the comment.
CORVANA_PLATFORM_INTERNAL_EXPORT Status setGroupInfo(const QString& server, const char* call, const char* kind, const QString& name, quint32 level,
                    const QString& newName, const QString& comment);
// A group of kind, or NERR_GroupNotFound.
CORVANA_PLATFORM_INTERNAL_EXPORT Status findGroup(const sam::Database& db, const char* kind, const QString& name, sam::Account& out);

// Adds (change = sam::addMember) or removes (sam::removeMember) every member
// of a group of kind, or none: resolve answers a member's SID or its failure;
// `unchanged` answers a member that already was / was not there.
using MemberResolver = Status (*)(const sam::Database& db, const QString& name, QString& sid);
CORVANA_PLATFORM_INTERNAL_EXPORT Status changeMembers(const QString& server, const char* call, const char* kind, const QString& group,
                     const QStringList& members, MemberResolver resolve, bool (*change)(qint64, const QString&),
                     Status unchanged);

// Names of accounts of kind (and, for users, with one of flagsAny) in
// batches of about prefMaxLen bytes, level-0 records.
CORVANA_PLATFORM_INTERNAL_EXPORT Status enumNames(const QString& server, const char* call, const sam::PageFilter& filter, quint32 prefMaxLen,
                 std::vector<QString>& names, quint32& totalEntries, quint32& resumeHandle);

// Relative IDs below this are the database's built-in accounts.
inline constexpr quint32 kFirstUserRid = 1000;

}  // namespace platform::net::ops
