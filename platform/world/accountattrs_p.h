// Directory attributes of users, groups and computers that live in the account
// database rather than in the directory's own attribute table, so the network
// management calls and the directory always agree.
#pragma once

#include "platform/private.h"

#include <QString>
#include <QStringView>

namespace platform::world {

struct CORVANA_PLATFORM_INTERNAL_EXPORT AccountAttribute {
  const char* attribute;   // LDAP display name
  const char* column;      // column of the accounts table
};

inline constexpr AccountAttribute kAccountAttributes[] = {
    {"sAMAccountName", "name"},
    {"description", "comment"},
    {"displayName", "fullName"},
    {"userAccountControl", "flags"},
    {"homeDirectory", "homeDir"},
    {"homeDrive", "homeDrive"},
    {"scriptPath", "scriptPath"},
    {"profilePath", "profile"},
    {"userWorkstations", "workstations"},
    {"logonHours", "logonHours"},
    {"accountExpires", "accountExpires"},
    {"primaryGroupID", "primaryGroup"},
    {"badPwdCount", "badPasswordCount"},
    {"logonCount", "logonCount"},
};

// True for a name the account database accepts, on every path that names an
// account: 1 to maxLength characters, none of " / \ [ ] : ; | = , + * ? < >
// nor a control character, not only dots and spaces.
inline bool validAccountName(const QString& name, int maxLength) {
  if (name.isEmpty() || name.size() > maxLength) return false;
  bool onlyDotsAndSpaces = true;
  for (const QChar c : name) {
    if (QStringView(u"\"/\\[]:;|=,+*?<>").contains(c) || c.unicode() < 0x20) return false;
    if (c != QLatin1Char('.') && c != QLatin1Char(' ')) onlyDotsAndSpaces = false;
  }
  return !onlyDotsAndSpaces;
}
// The longest names the account database gives users and groups.
inline constexpr int kMaxUserName = 20;
inline constexpr int kMaxGroupName = 256;

// The directory's operational values of an account and a domain, worked out
// from what the world keeps.

// sAMAccountType: a user, a machine (workstation or server trust), a trust
// account of another domain, a global or a local group. kind is the account
// table's ("user", "global", "local"), flags its account control bits.
inline qint32 samAccountType(bool group, bool localGroup, qint64 flags) {
  if (localGroup) return 0x20000000;
  if (group) return 0x10000000;
  if (flags & 0x0800) return 0x30000002;
  if (flags & 0x3000) return 0x30000001;
  return 0x30000000;
}

// Seconds since 1970 as 100-nanosecond intervals since 1601; 0 (never) stays 0.
inline qint64 fileTimeOfSeconds(qint64 seconds) {
  return seconds <= 0 ? 0 : (seconds + 11644473600LL) * 10000000LL;
}

// msDS-Behavior-Version of a domain of a functional mode code (1, 2, 4, 8,
// 16); -1 when the domain has none (NT 4 and Windows 2000 modes).
inline qint32 behaviorVersion(qint64 mode) {
  if (mode < 8) return -1;
  return mode == 8 ? 1 : mode == 16 ? 2 : mode == 32 ? 3 : 4;
}
// ntMixedDomain: 1 while NT 4 controllers may still serve the domain.
inline qint32 ntMixedDomain(qint64 mode) { return mode == 2 || mode == 8 ? 1 : 0; }

}  // namespace platform::world
