// Sessions, open files and the logged-on user.
#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "platform/net/sessions.h"

using lanbridge::ansi;

bool CLanbridgeCtrl::DeleteSession(const QString& HostServer, const QString& ClientComputer, const QString& UserName) {
  return platform::net::NetSessionDel(ansi(HostServer), ansi(ClientComputer), ansi(UserName)) == platform::NERR_Success;
}

bool CLanbridgeCtrl::DeleteResource(const QString& ServerName, qint32 FileId) {
  return platform::net::NetFileClose(ansi(ServerName), quint32(FileId)) == platform::NERR_Success;
}

// Answers TRUE and leaves UserName as the caller passed it.
bool CLanbridgeCtrl::GetLoggedOnUser(const QString&, QString&) { return true; }
