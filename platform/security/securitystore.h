// Private to the platform: the account databases a computer's look-ups and
// policy reach in the world. Not part of the security family's interface.
#pragma once

#include "platform/private.h"
#include "platform/security/sid.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::security {

// One account database: a domain's (shared by its controllers) or one computer's.
struct CORVANA_PLATFORM_INTERNAL_EXPORT AccountDomain {
  qint64 samId = 0;
  qint64 domainId = 0;   // 0 for a computer's own database
  QString name;          // the domain's NetBIOS name, or the computer's name
  Sid sid;
};

// The computer's own database: its domain's on a controller, else its own.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<AccountDomain> ownDatabase(qint64 computerId);
// The domain the computer belongs to; nothing for a workgroup member.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<AccountDomain> memberDomain(qint64 computerId);
// Where a computer's look-ups search, in order: its own database (the first),
// its domain, then every domain its domain trusts (outbound trusts to domains
// of the world).
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<AccountDomain> searchedDomains(qint64 computerId);

}  // namespace platform::security
