// Access lists of named objects: reading and writing an object's discretionary
// access list (GetNamedSecurityInfo, SetNamedSecurityInfo) and building a new
// list from explicit entries (SetEntriesInAcl).
//
// The world keeps access lists for network shares (SE_LMSHARE), named
// "\\server\share" or "share" (this computer). Other object types answer
// ERROR_NOT_SUPPORTED.
#pragma once

#include "platform/export.h"
#include "platform/security/sid.h"
#include "platform/status.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::security {

enum SeObjectType : int {
  SE_UNKNOWN_OBJECT_TYPE = 0,
  SE_FILE_OBJECT = 1,
  SE_SERVICE = 2,
  SE_PRINTER = 3,
  SE_REGISTRY_KEY = 4,
  SE_LMSHARE = 5,
  SE_KERNEL_OBJECT = 6,
  SE_WINDOW_OBJECT = 7,
  SE_DS_OBJECT = 8,
};

enum AccessMode : int {
  NOT_USED_ACCESS = 0,
  GRANT_ACCESS = 1,
  SET_ACCESS = 2,
  DENY_ACCESS = 3,
  REVOKE_ACCESS = 4,
  SET_AUDIT_SUCCESS = 5,
  SET_AUDIT_FAILURE = 6,
};

inline constexpr quint32 DACL_SECURITY_INFORMATION = 0x4;
inline constexpr quint8 ACCESS_ALLOWED_ACE_TYPE = 0;
inline constexpr quint8 ACCESS_DENIED_ACE_TYPE = 1;
inline constexpr quint32 GENERIC_ALL = 0x10000000;

struct CORVANA_PLATFORM_EXPORT Ace {
  quint8 type = ACCESS_ALLOWED_ACE_TYPE;
  quint8 flags = 0;   // inheritance flags
  quint32 mask = 0;
  Sid sid;
};

// A discretionary access list. An object without one (std::nullopt where an
// optional list is taken) grants everyone full access; an empty list grants nothing.
struct CORVANA_PLATFORM_EXPORT Acl {
  std::vector<Ace> aces;
};

// Who an explicit entry is for: an identifier, or a name looked up on this computer.
struct CORVANA_PLATFORM_EXPORT Trustee {
  Sid sid;
  QString name;
};

struct CORVANA_PLATFORM_EXPORT ExplicitAccess {
  quint32 permissions = 0;
  AccessMode mode = NOT_USED_ACCESS;
  quint32 inheritance = 0;   // ACE flags of the new entry
  Trustee trustee;
};

// Reads the object's discretionary access list (securityInfo must ask for
// DACL_SECURITY_INFORMATION). ERROR_SUCCESS, NERR_NetNameNotFound (no such share),
// ERROR_NOT_SUPPORTED, ERROR_INVALID_PARAMETER, and the errors of reaching the server.
CORVANA_PLATFORM_EXPORT Status GetNamedSecurityInfo(const QString& objectName, SeObjectType type, quint32 securityInfo, std::optional<Acl>& dacl);

// Writes the object's discretionary access list; std::nullopt removes it.
CORVANA_PLATFORM_EXPORT Status SetNamedSecurityInfo(const QString& objectName, SeObjectType type, quint32 securityInfo, const std::optional<Acl>& dacl);

// A new list: oldAcl (nothing for none) merged with the entries. GRANT_ACCESS adds
// the permissions to the trustee's allowed access, SET_ACCESS replaces every entry
// of the trustee by one allowing exactly the permissions, DENY_ACCESS adds a denying
// entry, REVOKE_ACCESS removes the trustee's entries, NOT_USED_ACCESS is skipped.
// Denying entries come before allowing ones. ERROR_SUCCESS, ERROR_NONE_MAPPED (a
// trustee name that does not resolve), ERROR_INVALID_PARAMETER (audit modes and
// unknown modes, which a discretionary list cannot hold).
CORVANA_PLATFORM_EXPORT Status SetEntriesInAcl(const std::vector<ExplicitAccess>& entries, const std::optional<Acl>& oldAcl, Acl& newAcl);

}  // namespace platform::security
