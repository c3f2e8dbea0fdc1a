// Global and local groups and their enumerations: IsLocal (any nonzero value)
// picks the local-group calls.
#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "netcontrol/cursor.h"
#include "platform/net/groups.h"
#include "platform/net/localgroups.h"
#include "platform/net/users.h"

using lanbridge::ansi;
using lanbridge::truth;
using namespace platform;

namespace {

lanbridge::NameCursor& globalGroups() {
  static lanbridge::NameCursor state;
  return state;
}
lanbridge::NameCursor& localGroups() {
  static lanbridge::NameCursor state;
  return state;
}

}  // namespace

qint32 CLanbridgeCtrl::GetGroupID(const QString& PDCName, const QString& GroupName) {
  net::GroupInfo g;
  if (net::NetGroupGetInfo(ansi(PDCName), ansi(GroupName), 2, g) != NERR_Success) return 0;
  return qint32(g.groupId);
}

bool CLanbridgeCtrl::DeleteGroup(const QString& ServerName, const QString& GroupName, qint32 IsLocal) {
  const QString server = ansi(ServerName), group = ansi(GroupName);
  const Status st = truth(IsLocal) ? net::NetLocalGroupDel(server, group) : net::NetGroupDel(server, group);
  return st == NERR_Success;
}

bool CLanbridgeCtrl::AddGroup(const QString& ServerName, const QString& GroupName, const QString& Description,
                              qint32 IsLocal) {
  const QString server = ansi(ServerName);
  const Status st = truth(IsLocal) ? net::NetLocalGroupAdd(server, 1, {ansi(GroupName), ansi(Description)})
                                   : net::NetGroupAdd(server, 1, {ansi(GroupName), ansi(Description)});
  return st == NERR_Success;
}

bool CLanbridgeCtrl::AddUserToGroup(const QString& ServerName, const QString& GroupName, const QString& UserName,
                                    qint32 IsLocal) {
  const QString server = ansi(ServerName), group = ansi(GroupName), user = ansi(UserName);
  const Status st = truth(IsLocal) ? net::NetLocalGroupAddMembers(server, group, {user})
                                   : net::NetGroupAddUser(server, group, user);
  return st == NERR_Success;
}

bool CLanbridgeCtrl::DelUserFromGroup(const QString& ServerName, const QString& GroupName, const QString& UserName,
                                      qint32 IsLocal) {
  const QString server = ansi(ServerName), group = ansi(GroupName), user = ansi(UserName);
  const Status st = truth(IsLocal) ? net::NetLocalGroupDelMembers(server, group, {user})
                                   : net::NetGroupDelUser(server, group, user);
  return st == NERR_Success;
}

bool CLanbridgeCtrl::ChangeGroupName(const QString& PDCName, const QString& OldGroupName, const QString& NewGroupName,
                                     qint32 IsLocal) {
  const QString server = ansi(PDCName), group = ansi(OldGroupName), name = ansi(NewGroupName);
  const Status st = truth(IsLocal) ? net::NetLocalGroupSetInfo(server, group, 0, {name, QString()})
                                   : net::NetGroupSetInfo(server, group, 0, {name, QString()});
  return st == NERR_Success;
}

bool CLanbridgeCtrl::EnumGlobalGroups(const QString& ComputerName, QString& CurrentGroupName, qint32 StartResume) {
  const lanbridge::NameFetch fetch = [](const QString& c, std::vector<QString>& n, quint32& total, quint32& resume) {
    return net::NetGroupEnum(c, net::MAX_PREFERRED_LENGTH, n, total, resume);
  };
  return lanbridge::nextName(globalGroups(), fetch, ansi(ComputerName), CurrentGroupName, StartResume);
}

bool CLanbridgeCtrl::EnumLocalGroups(const QString& ComputerName, QString& CurrentGroupName, qint32 StartResume) {
  const lanbridge::NameFetch fetch = [](const QString& c, std::vector<QString>& n, quint32& total, quint32& resume) {
    return net::NetLocalGroupEnum(c, net::MAX_PREFERRED_LENGTH, n, total, resume);
  };
  return lanbridge::nextName(localGroups(), fetch, ansi(ComputerName), CurrentGroupName, StartResume);
}
