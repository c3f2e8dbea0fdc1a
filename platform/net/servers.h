// Servers and the browse list: NetServerEnum, NetServerGetInfo, NetServerSetInfo.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

#include <vector>

namespace platform::net {

// Server-type bits of the browse list.
inline constexpr quint32 SV_TYPE_WORKSTATION = 0x1;
inline constexpr quint32 SV_TYPE_SERVER = 0x2;
inline constexpr quint32 SV_TYPE_DOMAIN_CTRL = 0x8;
inline constexpr quint32 SV_TYPE_DOMAIN_BAKCTRL = 0x10;
inline constexpr quint32 SV_TYPE_DOMAIN_ENUM = 0x80000000;
inline constexpr quint32 SV_TYPE_ALL = 0xFFFFFFFF;

struct CORVANA_PLATFORM_EXPORT ServerInfo100 {
  quint32 platformId = 0;   // 500 NT family, 400 Windows 95/98/ME
  QString name;
};

struct CORVANA_PLATFORM_EXPORT ServerInfo101 {
  quint32 platformId = 0;
  QString name;
  quint32 versionMajor = 0;
  quint32 versionMinor = 0;
  quint32 type = 0;         // server-type bits
  QString comment;
};

// The browse list that server (usually "" = this machine) keeps, in name order:
// the computers of domain ("" = server's own domain) having any of the bits
// serverType and not hidden (SV_TYPE_ALL: every one); with SV_TYPE_DOMAIN_ENUM the domains and
// workgroups of the network instead (domain is then ignored). Fills out with
// the entries that fit prefMaxLen bytes and answers ERROR_MORE_DATA when
// entries were left out; totalEntries counts them all.
// NERR_Success, ERROR_MORE_DATA, ERROR_NO_BROWSER_SERVERS_FOUND (unknown
// domain), ERROR_BAD_NETPATH, ERROR_ACCESS_DENIED, ERROR_INVALID_NAME.
CORVANA_PLATFORM_EXPORT Status NetServerEnum(const QString& server, quint32 prefMaxLen, quint32 serverType, const QString& domain,
                     std::vector<ServerInfo100>& out, quint32& totalEntries);

// Level 101 of a computer. NERR_Success, ERROR_BAD_NETPATH, ERROR_ACCESS_DENIED.
CORVANA_PLATFORM_EXPORT Status NetServerGetInfo(const QString& server, ServerInfo101& out);

// Level 1016: hides the computer from the browse list (or shows it again).
CORVANA_PLATFORM_EXPORT Status NetServerSetHidden(const QString& server, bool hidden);

}  // namespace platform::net
