/*
 * Maps the global group calls onto the operations shared with local groups, fixing the account
 * kind and the call name for each. Reading a group's details is done here directly, and membership
 * changes pass in userSid to turn a user name into a SID.
 */
#include "platform/net/groups.h"

#include "platform/net/accountops_p.h"

namespace platform::net {

namespace {

// A global group holds users of its own database, named without a domain.
Status userSid(const sam::Database& db, const QString& name, QString& sid) {
  // The look-up can find an account of another kind, so a group's name given as a member answers
  // NERR_UserNotFound.
  const auto u = sam::find(db, name);
  if (!u || u->kind != QLatin1String(sam::kUser)) return NERR_UserNotFound;
  sid = sam::sidOf(db, *u);
  return NERR_Success;
}

}  // namespace

Status NetGroupAdd(const QString& server, quint32 level, const GroupInfo& group) {
  if (level > 2) return ERROR_INVALID_LEVEL;
  // Only name and comment are passed on, so level 2 adds the same group as level 1, and level 0
  // drops any comment in the structure.
  return ops::addGroup(server, "NetGroupAdd", sam::kGlobal, group.name, level == 0 ? QString() : group.comment);
}

Status NetGroupDel(const QString& server, const QString& group) {
  return ops::deleteGroup(server, "NetGroupDel", sam::kGlobal, group);
}

Status NetGroupGetInfo(const QString& server, const QString& group, quint32 level, GroupInfo& out) {
  sam::Database db;
  if (const Status st = sam::open(server, "NetGroupGetInfo", db)) return st;
  if (level > 2) return ERROR_INVALID_LEVEL;
  return sam::guarded([&]() -> Status {
    sam::Account g;
    if (const Status st = ops::findGroup(db, sam::kGlobal, group, g)) return st;
    // Fields above the level asked keep their defaults: level 1 answers groupId 0 and attributes
    // 0x7, whatever the group holds.
    GroupInfo r;
    r.name = g.name;
    if (level >= 1) r.comment = g.comment;
    if (level == 2) {
      r.groupId = g.rid;
      r.attributes = g.flags;
    }
    out = r;
    return NERR_Success;
  });
}

Status NetGroupSetInfo(const QString& server, const QString& group, quint32 level, const GroupInfo& in) {
  return ops::setGroupInfo(server, "NetGroupSetInfo", sam::kGlobal, group, level, in.name, in.comment);
}

// Passes the user as a list of one; NERR_UserInGroup is the answer when the membership already
// exists.
Status NetGroupAddUser(const QString& server, const QString& group, const QString& user) {
  return ops::changeMembers(server, "NetGroupAddUser", sam::kGlobal, group, {user}, userSid, sam::addMember,
                            NERR_UserInGroup);
}

Status NetGroupDelUser(const QString& server, const QString& group, const QString& user) {
  return ops::changeMembers(server, "NetGroupDelUser", sam::kGlobal, group, {user}, userSid, sam::removeMember,
                            NERR_UserNotInGroup);
}

Status NetGroupEnum(const QString& server, quint32 prefMaxLen, std::vector<QString>& names, quint32& totalEntries,
                    quint32& resumeHandle) {
  return ops::enumNames(server, "NetGroupEnum", {sam::kGlobal}, prefMaxLen, names, totalEntries, resumeHandle);
}

}  // namespace platform::net
