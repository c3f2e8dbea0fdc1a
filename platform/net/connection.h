// Network connections: WNetAddConnection2, WNetCancelConnection2 and
// MultinetGetConnectionPerformance. Connections live as long as the process
// (none is remembered across logons) and never keep a password.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

namespace platform::net {

// A deviceless resource of any type: "\\SERVER" or "\\SERVER\share".
struct CORVANA_PLATFORM_EXPORT NetResource {
  QString remoteName;
};

// Connects to the resource. An empty userName means the logged-on user: with
// an empty password too, the logon's own credentials; otherwise the password
// is checked against the account ("DOMAIN\name" or a name of the server's
// account database, or of its domain's). NO_ERROR, ERROR_BAD_NET_NAME,
// ERROR_BAD_NETPATH, ERROR_LOGON_FAILURE, ERROR_ACCOUNT_DISABLED,
// ERROR_ACCOUNT_LOCKED_OUT, ERROR_SESSION_CREDENTIAL_CONFLICT (the server is
// connected under another user).
CORVANA_PLATFORM_EXPORT Status WNetAddConnection2(const NetResource& resource, const QString& password, const QString& userName, quint32 flags);
// Ends the connection. NO_ERROR, ERROR_NOT_CONNECTED.
CORVANA_PLATFORM_EXPORT Status WNetCancelConnection2(const QString& name, quint32 flags, bool force);

// Link figures of a connection.
struct CORVANA_PLATFORM_EXPORT NetConnectInfo {
  quint32 structureSize = 20;
  quint32 flags = 0;         // 0x1 network card, 0x2 not routed, 0x4 slow link, 0x8 dynamic
  quint32 speed = 0;         // 100 bits per second units
  quint32 delay = 0;         // milliseconds
  quint32 optDataSize = 0;
};
inline constexpr quint32 WNCON_FORNETCARD = 0x1;
inline constexpr quint32 WNCON_NOTROUTED = 0x2;
inline constexpr quint32 WNCON_SLOWLINK = 0x4;
inline constexpr quint32 WNCON_DYNAMIC = 0x8;

// The performance of a connected resource. NO_ERROR, ERROR_NOT_CONNECTED,
// ERROR_BAD_NETPATH.
CORVANA_PLATFORM_EXPORT Status MultinetGetConnectionPerformance(const NetResource& resource, NetConnectInfo& out);

}  // namespace platform::net
