#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "platform/net/shares.h"

using lanbridge::ansi;
using namespace platform;

namespace {

// Reads a share's level 2 record; false when the platform fails.
bool readShare(const QString& server, const QString& share, net::ShareInfo2& info) {
  return net::NetShareGetInfo(ansi(server), ansi(share), info) == NERR_Success;
}

}  // namespace

bool CLanbridgeCtrl::CheckForShare(const QString& ServerName, const QString& ShareName) {
  quint32 type = 0;
  return net::NetShareCheck(ansi(ServerName), ansi(ShareName), type) == NERR_Success;
}

bool CLanbridgeCtrl::GetSharePath(const QString& ServerName, const QString& ShareName, QString& ReceivesSharePath) {
  net::ShareInfo2 info;
  if (!readShare(ServerName, ShareName, info)) return false;
  ReceivesSharePath = info.path;
  return true;
}

bool CLanbridgeCtrl::DeleteShare(const QString& ServerName, const QString& ShareName) {
  return net::NetShareDel(ansi(ServerName), ansi(ShareName)) == NERR_Success;
}

bool CLanbridgeCtrl::SetSharePath(const QString& ServerName, const QString& ShareName, const QString& Path) {
  net::ShareInfo2 info;
  if (!readShare(ServerName, ShareName, info)) return false;
  info.path = ansi(Path);
  return net::NetShareSetInfo(ansi(ServerName), ansi(ShareName), info) == NERR_Success;
}

bool CLanbridgeCtrl::GetShareComment(const QString& ServerName, const QString& ShareName, QString& ReceivesShareComment) {
  net::ShareInfo2 info;
  if (!readShare(ServerName, ShareName, info)) return false;
  ReceivesShareComment = info.remark;
  return true;
}

bool CLanbridgeCtrl::SetShareComment(const QString& ServerName, const QString& ShareName, const QString& Comment) {
  return net::NetShareSetRemark(ansi(ServerName), ansi(ShareName), ansi(Comment)) == NERR_Success;
}

bool CLanbridgeCtrl::GetShareUserLimit(const QString& ServerName, const QString& ShareName, qint32& UserLimit) {
  net::ShareInfo2 info;
  if (!readShare(ServerName, ShareName, info)) return false;
  UserLimit = qint32(info.maxUses);
  return true;
}

bool CLanbridgeCtrl::SetShareUserLimit(const QString& ServerName, const QString& ShareName, qint32 UserLimit) {
  return net::NetShareSetMaxUses(ansi(ServerName), ansi(ShareName), quint32(UserLimit)) == NERR_Success;
}
