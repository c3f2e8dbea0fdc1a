// Private to the platform: the account databases a computer's look-ups and
// policy reach in the world. Not part of the security family's interface.
#pragma once

#include "platform/private.h"
#include "platform/security/sid.h"
#include "platform/world/internal.h"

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
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<AccountDomain> ownDatabase(const world::Target& computer);
// The domain the computer belongs to; nothing for a workgroup member.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<AccountDomain> memberDomain(const world::Target& computer);
// Where a computer's look-ups search, in order: its own database (the first),
// its domain, then every domain its domain trusts (outbound trusts to domains
// of the world).
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<AccountDomain> searchedDomains(const world::Target& computer);

// An account of one of the databases, as the look-ups see it.
struct CORVANA_PLATFORM_INTERNAL_EXPORT AccountRow {
  size_t database = 0;   // its database's place in the list searched
  bool builtin = false;  // a BUILTIN alias
  quint32 rid = 0;
  QString name, kind;    // kind: "user", "global" or "local"
};
// The account of db with that relative identifier (a BUILTIN alias with builtin).
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<AccountRow> accountByRid(const AccountDomain& db, bool builtin, quint32 rid);
// Every account called name in the databases searched.
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<AccountRow> accountsNamed(const std::vector<AccountDomain>& searched,
                                                                       const QString& name);

// The logged-on user of this machine and the domain of its account ("" for a local account).
struct CORVANA_PLATFORM_INTERNAL_EXPORT LocalLogon {
  QString user, domain;
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<LocalLogon> localLogon();

// A share's discretionary access list as stored: its entries in order.
struct CORVANA_PLATFORM_INTERNAL_EXPORT StoredAce {
  quint8 type = 0, flags = 0;
  quint32 mask = 0;
  QString sid;
};
using StoredDacl = std::optional<std::vector<StoredAce>>;   // nothing: the share has no list
// Nothing when the computer has no share of that name.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<StoredDacl> shareDacl(const world::Target& computer, const QString& share);
// False when the computer has no share of that name.
CORVANA_PLATFORM_INTERNAL_EXPORT bool setShareDacl(const world::Target& computer, const QString& share, const StoredDacl& dacl);

}  // namespace platform::security
