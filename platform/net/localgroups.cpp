/*
 * Maps the local group calls onto the operations shared with global groups, fixing the kind to
 * local. Membership changes work on a whole list and pass in memberSid to resolve each name.
 */
#include "platform/net/localgroups.h"

#include "platform/net/accountops_p.h"

namespace platform::net {

namespace {

// Turns the empty SID of an unknown name into a status, the form changeMembers expects from a
// resolver. The inner call needs its sam:: prefix, or it would name this function itself.
Status memberSid(const sam::Database& db, const QString& name, QString& sid) {
  sid = sam::memberSid(db, name);
  return sid.isEmpty() ? ERROR_NO_SUCH_MEMBER : NERR_Success;
}

}  // namespace

Status NetLocalGroupAdd(const QString& server, quint32 level, const LocalGroupInfo& group) {
  if (level > 1) return ERROR_INVALID_LEVEL;
  // Level 0 carries a name only, so a comment left in the structure is not stored.
  return ops::addGroup(server, "NetLocalGroupAdd", sam::kLocal, group.name, level == 0 ? QString() : group.comment);
}

Status NetLocalGroupDel(const QString& server, const QString& group) {
  return ops::deleteGroup(server, "NetLocalGroupDel", sam::kLocal, group);
}

Status NetLocalGroupSetInfo(const QString& server, const QString& group, quint32 level, const LocalGroupInfo& in) {
  return ops::setGroupInfo(server, "NetLocalGroupSetInfo", sam::kLocal, group, level, in.name, in.comment);
}

Status NetLocalGroupAddMembers(const QString& server, const QString& group, const QStringList& members) {
  return ops::changeMembers(server, "NetLocalGroupAddMembers", sam::kLocal, group, members, memberSid, sam::addMember,
                            ERROR_MEMBER_IN_ALIAS);
}

// Uses the same resolver as adding, so a name resolves alike in both directions.
Status NetLocalGroupDelMembers(const QString& server, const QString& group, const QStringList& members) {
  return ops::changeMembers(server, "NetLocalGroupDelMembers", sam::kLocal, group, members, memberSid,
                            sam::removeMember, ERROR_MEMBER_NOT_IN_ALIAS);
}

Status NetLocalGroupEnum(const QString& server, quint32 prefMaxLen, std::vector<QString>& names,
                         quint32& totalEntries, quint32& resumeHandle) {
  return ops::enumNames(server, "NetLocalGroupEnum", {sam::kLocal}, prefMaxLen, names, totalEntries, resumeHandle);
}

}  // namespace platform::net
