// The directory providers: binding an object by its ADsPath. The LDAP
// provider serves the directory tree of the world's Active Directory domains,
// the WinNT provider the domains, computers and accounts of the network (and
// the services, shares, sessions, open resources and print queues of a
// computer). A directory object and its account are one thing: a user made by
// the network calls on a controller is the object the LDAP provider binds,
// and a user created through the LDAP provider is an account of the domain.
//
// com::GetObject("LDAP://...") and com::GetObject("WinNT://...") reach these
// providers too; paths are described in adspath.h, objects in objects.h and
// network.h. A fault injected into the world for the call "ldap" (on a
// directory server) or "winnt" (on a computer) answers binds and reads.
#pragma once

#include "platform/export.h"
#include "platform/com/object.h"
#include "platform/status.h"

#include <QString>

namespace platform::adsi {

// Binds the object at path. Raises com::Error:
//   MK_E_SYNTAX                      not an LDAP or WinNT path
//   E_ADS_BAD_PATHNAME (0x80005000)  a malformed path or DN
//   HRESULT_NO_SUCH_OBJECT           no object at the DN (LDAP)
//   HRESULT_SERVER_NOT_OPERATIONAL   the server is unknown, unreachable or no directory server (LDAP)
//   HRESULT_REFERRAL                 the DN is not in the server's domain (LDAP)
//   HRESULT_BAD_NETPATH (0x80070035) the domain or computer is unknown or cannot be reached (WinNT)
//   HRESULT_FROM_WIN32(NERR_UserNotFound / NERR_GroupNotFound)  no such account (WinNT)
//   E_ADS_UNKNOWN_OBJECT             no service or print queue of that name (WinNT)
//   HRESULT_ACCESS_DENIED            the computer refuses remote administration
CORVANA_PLATFORM_EXPORT com::Object GetObject(const QString& path);

// The same without raising: S_OK and the object, or the number above.
CORVANA_PLATFORM_EXPORT HRESULT TryGetObject(const QString& path, com::Object& out);

// Property-cache control codes of PutEx.
inline constexpr qint32 ADS_PROPERTY_CLEAR = 1;
inline constexpr qint32 ADS_PROPERTY_UPDATE = 2;
inline constexpr qint32 ADS_PROPERTY_APPEND = 3;
inline constexpr qint32 ADS_PROPERTY_DELETE = 4;

// groupType bits of a directory group.
inline constexpr qint32 ADS_GROUP_TYPE_GLOBAL_GROUP = 0x2;
inline constexpr qint32 ADS_GROUP_TYPE_DOMAIN_LOCAL_GROUP = 0x4;
inline constexpr qint32 ADS_GROUP_TYPE_UNIVERSAL_GROUP = 0x8;
inline constexpr qint32 ADS_GROUP_TYPE_SECURITY_ENABLED = qint32(0x80000000);

// userAccountControl / UserFlags bits the objects' typed properties use.
inline constexpr quint32 ADS_UF_ACCOUNTDISABLE = 0x2;
inline constexpr quint32 ADS_UF_LOCKOUT = 0x10;
inline constexpr quint32 ADS_UF_PASSWD_NOTREQD = 0x20;
inline constexpr quint32 ADS_UF_NORMAL_ACCOUNT = 0x200;
inline constexpr quint32 ADS_UF_WORKSTATION_TRUST_ACCOUNT = 0x1000;
inline constexpr quint32 ADS_UF_SERVER_TRUST_ACCOUNT = 0x2000;

}  // namespace platform::adsi
