// Well-known identities and the relative identifiers of built-in accounts.
#pragma once

#include "platform/private.h"

#include <QString>

namespace platform::security {

struct CORVANA_PLATFORM_INTERNAL_EXPORT WellKnownIdentity {
  const char* sid;
  const char* domain;   // the domain text the account look-up returns ("" for none)
  const char* name;
  int use;              // SID_NAME_USE: 5 well-known group, 4 alias, 3 domain, 10 label
};

// Identities with a fixed SID on every computer (Everyone, SYSTEM, BUILTIN\Administrators...).
CORVANA_PLATFORM_INTERNAL_EXPORT const WellKnownIdentity* wellKnownBySid(const QString& sid);
CORVANA_PLATFORM_INTERNAL_EXPORT const WellKnownIdentity* wellKnownByName(const QString& domain, const QString& name);

// The fixed relative identifier of a built-in account of a domain or computer
// ("Administrator" 500, "Domain Users" 513...), or 0 for none.
CORVANA_PLATFORM_INTERNAL_EXPORT quint32 builtinDomainRid(const QString& name);
// The relative identifier of a built-in local group (alias) of the BUILTIN domain
// ("Administrators" 544...), or 0 for none.
CORVANA_PLATFORM_INTERNAL_EXPORT quint32 builtinAliasRid(const QString& name);

inline constexpr const char* kBuiltinDomainSid = "S-1-5-32";

}  // namespace platform::security
