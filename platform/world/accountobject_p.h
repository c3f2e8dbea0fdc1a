// The directory object of an account in an Active Directory domain. Every
// user, computer and group account of such a domain has one; the fixture
// import and the network management calls create, rename and delete them by
// the same rule so the directory and the account database always agree.
#pragma once

#include "platform/private.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::world {

class Db;

struct CORVANA_PLATFORM_INTERNAL_EXPORT AccountRef {
  qint64 id = 0;           // accounts.id
  QString name;
  QString kind;            // "user", "global" or "local"
  qint64 flags = 0;        // account control bits of a user account
  bool builtin = false;    // a BUILTIN alias
};

// The DN an account's object gets: CN=<name> in CN=Users (users and groups),
// CN=Builtin (built-in aliases), CN=Computers (workstation trust accounts) or
// OU=Domain Controllers (server trust accounts); computers drop the "$".
CORVANA_PLATFORM_INTERNAL_EXPORT QString accountObjectDn(const QString& domainDn, const AccountRef& account);

// Creates the account's object (and its container when missing), created at
// now (seconds since 1970), and links it to the account. Answers the object's
// id, or 0 when the DN is already taken.
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 createAccountObject(Db& db, qint64 domainId, const QString& domainDn, const AccountRef& account,
                                                            qint64 now);

// Gives the object linked to the account the RDN of its new name, in the same
// container. An object whose new DN is taken keeps its DN.
CORVANA_PLATFORM_INTERNAL_EXPORT void renameAccountObject(Db& db, const AccountRef& renamed);

// Deletes the object linked to the account (with everything below it).
CORVANA_PLATFORM_INTERNAL_EXPORT void deleteAccountObject(Db& db, qint64 accountId);

// The directory objects of the accounts that sids name, in the order of sids:
// each object's id and DN, or 0 and "" for a SID that no account of a
// directory domain holds (a foreign principal, a computer's own account).
// One read per account database the SIDs name, however many there are.
struct CORVANA_PLATFORM_INTERNAL_EXPORT SidObject {
  qint64 id = 0;
  QString dn;
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<SidObject> objectsOfSids(Db& db, const QStringList& sids);

// The stable GUID the world gives an object at dn.
CORVANA_PLATFORM_INTERNAL_EXPORT QString directoryGuid(const QString& dn);
// The DN of dn's parent ("" for a single RDN); escaped commas stay in the RDN.
CORVANA_PLATFORM_INTERNAL_EXPORT QString parentDn(const QString& dn);

}  // namespace platform::world
