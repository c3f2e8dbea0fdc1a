// Account look-ups by name and by SID, answered by a computer as the platform's
// LookupAccountName and LookupAccountSid are.
//
// A computer searches, in order: the well-known identities (Everyone, NT
// AUTHORITY\SYSTEM...), the BUILTIN aliases, its own account database (its
// domain's on a controller), the domain it belongs to, and the domains that
// domain trusts. The domain text of an answer is the domain's NetBIOS name for
// a domain account, the computer's name for a local account of a member
// computer, "BUILTIN" for the built-in aliases, "NT AUTHORITY" for the NT
// identities and empty text for Everyone and the other universal identities.
#pragma once

#include "platform/export.h"
#include "platform/security/sid.h"
#include "platform/status.h"

#include <QString>

namespace platform::security {

enum SidNameUse : int {
  SidTypeUser = 1,
  SidTypeGroup = 2,
  SidTypeDomain = 3,
  SidTypeAlias = 4,
  SidTypeWellKnownGroup = 5,
  SidTypeDeletedAccount = 6,
  SidTypeInvalid = 7,
  SidTypeUnknown = 8,
  SidTypeComputer = 9,
  SidTypeLabel = 10,
};

struct CORVANA_PLATFORM_EXPORT AccountLookup {
  Sid sid;
  QString name;     // the account's name as its database spells it
  QString domain;   // the referenced domain's text (see above)
  SidNameUse use = SidTypeInvalid;
};

// Looks up "DOMAIN\name" or a bare name on system ("\\NAME", "NAME", "" = this
// computer). ERROR_SUCCESS, ERROR_NONE_MAPPED, ERROR_BAD_NETPATH, ERROR_ACCESS_DENIED,
// ERROR_INVALID_NAME (malformed computer name).
CORVANA_PLATFORM_EXPORT Status LookupAccountName(const QString& system, const QString& accountName, AccountLookup& out);

// Looks up an identifier on system. ERROR_SUCCESS, ERROR_NONE_MAPPED,
// ERROR_INVALID_SID (the empty identifier), and the errors of reaching system.
CORVANA_PLATFORM_EXPORT Status LookupAccountSid(const QString& system, const Sid& sid, AccountLookup& out);

}  // namespace platform::security
