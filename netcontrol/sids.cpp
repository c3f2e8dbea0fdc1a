/*
 * Translates between account names and security identifiers, and merges single entries into the
 * access lists of objects. Names become identifiers through one shared platform lookup;
 * identifiers become names through AccountTextFromSid. No state is kept between calls, so the
 * methods can be used in any order. Outputs are written only after the platform calls have
 * succeeded, so a false result leaves the caller's values alone.
 */
#include "netcontrol/lanbridge.h"

#include "netcontrol/accounttext.h"
#include "netcontrol/conventions.h"
#include "platform/security/acl.h"
#include "platform/security/lookup.h"
#include "platform/security/token.h"

using lanbridge::ansi;
using namespace platform;

namespace {

// The platform builds identifiers of at most eight sub-authorities this way.
constexpr qint32 kMaxBuiltSubAuthorities = 8;

// The accepted set has a gap: 4 is refused, as is everything above 5 or below 0.
bool selectableAuthority(qint32 authority) {
  return authority == 0 || authority == 1 || authority == 2 || authority == 3 || authority == 5;
}

bool lookUpName(const QString& server, const QString& account, security::AccountLookup& found) {
  return security::LookupAccountName(ansi(server), ansi(account), found) == ERROR_SUCCESS;
}

}  // namespace

// Builds the identifier by appending sub-authorities in order. Authority 5 with a count of 2, Sub1
// 32 and Sub2 544 gives S-1-5-32-544; Sub3 to Sub8 are then ignored.
bool CLanbridgeCtrl::GetNameFromSid(const QString& ServerName, QString& AccountName, qint32 IdentAuthority, qint32 NumSubAuthorities,
                                    qint32 Sub1, qint32 Sub2, qint32 Sub3, qint32 Sub4, qint32 Sub5, qint32 Sub6, qint32 Sub7,
                                    qint32 Sub8) {
  // The upper bound keeps the loop below inside the eight elements of subs. A count of 0 passes
  // and leaves an identifier without sub-authorities.
  if (!selectableAuthority(IdentAuthority) || NumSubAuthorities < 0 || NumSubAuthorities > kMaxBuiltSubAuthorities) return false;
  const qint32 subs[] = {Sub1, Sub2, Sub3, Sub4, Sub5, Sub6, Sub7, Sub8};
  security::Sid sid(quint64(IdentAuthority), {});
  // Sub-authorities are unsigned, so callers pass values above 2147483647 as negative numbers: -1
  // becomes 4294967295.
  for (qint32 i = 0; i < NumSubAuthorities; ++i) sid = sid.withRid(quint32(subs[i]));
  const auto text = lanbridge::AccountTextFromSid(ansi(ServerName), sid);
  if (!text) return false;
  AccountName = *text;
  return true;
}

bool CLanbridgeCtrl::GetSIDFromName(const QString& ServerName, const QString& AccountName, QString& DomainName, QString& SIDString) {
  security::AccountLookup found;
  if (!lookUpName(ServerName, AccountName, found)) return false;
  DomainName = ansi(found.domain);
  SIDString = found.sid.toString();
  return true;
}

// The RID is the last sub-authority, 544 for S-1-5-32-544. One above 2147483647 arrives as a
// negative number.
bool CLanbridgeCtrl::GetRIDFromName(const QString& ServerName, const QString& AccountName, QString& DomainName, qint32& RID) {
  security::AccountLookup found;
  if (!lookUpName(ServerName, AccountName, found)) return false;
  DomainName = ansi(found.domain);
  RID = qint32(found.sid.rid());
  return true;
}

bool CLanbridgeCtrl::GetInteractiveUserName(QString& CurrentUserName) {
  security::Sid user;
  if (security::GetTokenUser(user) != ERROR_SUCCESS) return false;
  const auto text = lanbridge::AccountTextFromSid(QString(), user);
  if (!text) return false;
  CurrentUserName = *text;
  return true;
}

// Grants, sets, denies or revokes TrusteeName's access to the object: the
// object's access list is read, the one entry merged into it, and the list written back.
bool CLanbridgeCtrl::AddToACL(const QString& ObjectName, qint32 ObjectType, const QString& TrusteeName, qint32 AccessPermissions,
                              qint32 AccessMode) {
  // Converted once, so that the read and the write below name the same object.
  const QString object = ansi(ObjectName);
  const auto type = security::SeObjectType(ObjectType);
  std::optional<security::Acl> oldAcl;
  if (security::GetNamedSecurityInfo(object, type, security::DACL_SECURITY_INFORMATION, oldAcl) != ERROR_SUCCESS) return false;
  security::ExplicitAccess entry;
  entry.permissions = quint32(AccessPermissions);
  entry.mode = security::AccessMode(AccessMode);
  entry.trustee.name = ansi(TrusteeName);
  security::Acl newAcl;
  // oldAcl has no value when the object has no access list, and is handed on that way. The merged
  // list must be the one written, since the write replaces the object's list and entries missing
  // from it would be lost.
  if (security::SetEntriesInAcl({entry}, oldAcl, newAcl) != ERROR_SUCCESS) return false;
  return security::SetNamedSecurityInfo(object, type, security::DACL_SECURITY_INFORMATION, newAcl) == ERROR_SUCCESS;
}
