// The account policy of an account database: NetUserModalsGet and
// NetUserModalsSet, levels 0 (passwords) and 3 (lockout). Computers are named
// as in users.h; a domain controller answers with its domain's policy.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

namespace platform::net {

// Level 0. Ages and the forced logoff in seconds; TIMEQ_FOREVER (users.h) for never.
struct CORVANA_PLATFORM_EXPORT UserModalsInfo0 {
  quint32 minPasswdLen = 0;
  quint32 maxPasswdAge = 0;
  quint32 minPasswdAge = 0;
  quint32 forceLogoff = 0;
  quint32 passwordHistLen = 0;
};

// Level 3. Durations in seconds; threshold 0 means never locked out.
struct CORVANA_PLATFORM_EXPORT UserModalsInfo3 {
  quint32 lockoutDuration = 0;
  quint32 lockoutObservationWindow = 0;
  quint32 lockoutThreshold = 0;
};

CORVANA_PLATFORM_EXPORT Status NetUserModalsGet(const QString& server, UserModalsInfo0& out);
CORVANA_PLATFORM_EXPORT Status NetUserModalsGet(const QString& server, UserModalsInfo3& out);
// ERROR_INVALID_PARAMETER, nothing written, for a minimum length over 14, a
// history over 24 or a minimum age above the maximum age.
CORVANA_PLATFORM_EXPORT Status NetUserModalsSet(const QString& server, const UserModalsInfo0& in);
// ERROR_INVALID_PARAMETER, nothing written, for an observation window longer
// than the lockout duration.
CORVANA_PLATFORM_EXPORT Status NetUserModalsSet(const QString& server, const UserModalsInfo3& in);

}  // namespace platform::net
