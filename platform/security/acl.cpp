/*
 * Reads and writes the access lists of shares and merges explicit entries into a list. Reading and
 * writing both split the object name, reach the share's computer and then convert between the
 * stored entries, whose identifiers are text, and the Ace records callers use. Merging touches no
 * share: it works on a copy of the old list and hands over the result at the end. A missing list
 * and an empty one mean opposite things, so the two are kept apart all the way through.
 */
#include "platform/security/acl.h"

#include "platform/security/lookup.h"
#include "platform/security/securitystore_p.h"
#include "platform/world/internal.h"

#include <algorithm>

namespace platform::security {

namespace {

// An empty server stands for this computer.
struct ShareName {
  QString server;
  QString share;
};

// "\\server\share" or "share" (this computer).
std::optional<ShareName> shareName(const QString& objectName) {
  if (!objectName.startsWith(QLatin1String("\\\\"))) {
    // Without the leading "\\" the whole text is the share name, so a backslash inside it makes
    // the name malformed.
    if (objectName.isEmpty() || objectName.contains(QLatin1Char('\\'))) return std::nullopt;
    return ShareName{QString(), objectName};
  }
  const QString rest = objectName.mid(2);
  const qsizetype slash = rest.indexOf(QLatin1Char('\\'));
  // Refuses a name with no share part (-1), an empty server (0) or nothing after the separator.
  if (slash <= 0 || slash == rest.size() - 1) return std::nullopt;
  // "\\WS1\Data" leaves rest as "WS1\Data" with slash at 3, giving server "\\WS1" and share
  // "Data".
  return ShareName{QStringLiteral("\\\\") + rest.left(slash), rest.mid(slash + 1)};
}

// Reaches the share's computer; share is the share's name there.
Status reachShare(const QString& objectName, SeObjectType type, quint32 securityInfo, const char* call,
                  world::Target& target, QString& share) {
  // Type, requested information and name are checked first, so a bad argument is reported even
  // when the computer cannot be reached.
  if (type != SE_LMSHARE) return ERROR_NOT_SUPPORTED;
  if (!(securityInfo & DACL_SECURITY_INFORMATION)) return ERROR_INVALID_PARAMETER;
  const auto name = shareName(objectName);
  if (!name) return ERROR_INVALID_NAME;
  if (const Status s = world::reach(name->server, call, target)) return s;
  share = name->share;
  return ERROR_SUCCESS;
}

// Type and flags are ignored on purpose of removal: a trustee's denying, allowing and
// inherited-flag entries all count as the same trustee's.
bool sameTrustee(const Ace& ace, const Sid& sid) { return ace.sid == sid; }

Status resolve(const Trustee& trustee, Sid& sid) {
  // A valid identifier wins and the name is then not looked up, so a stale or empty name does no
  // harm.
  if (trustee.sid.isValid()) {
    sid = trustee.sid;
    return ERROR_SUCCESS;
  }
  AccountLookup found;
  if (const Status s = LookupAccountName(QString(), trustee.name, found)) return s;
  sid = found.sid;
  return ERROR_SUCCESS;
}

// Adds mask to the trustee's entry of the type, or inserts a new entry: denying
// entries at the end of the denying block, allowing entries at the end.
void merge(std::vector<Ace>& aces, quint8 type, const ExplicitAccess& e, const Sid& sid) {
  for (Ace& a : aces)
    if (a.type == type && a.flags == e.inheritance && sameTrustee(a, sid)) {
      // Permissions accumulate: 0x1 in the entry and 0x2 in the request give 0x3. An entry with
      // other inheritance flags is left alone and a separate one is added.
      a.mask |= e.permissions;
      return;
    }
  const Ace ace{type, quint8(e.inheritance), e.permissions, sid};
  if (type == ACCESS_ALLOWED_ACE_TYPE) {
    aces.push_back(ace);
    return;
  }
  // Finds the end of the denying block: a new denial goes into [deny, allow] between the two. With
  // no allowing entry the search gives end() and the denial is appended.
  const auto firstAllow = std::find_if(aces.begin(), aces.end(), [](const Ace& a) { return a.type != ACCESS_DENIED_ACE_TYPE; });
  aces.insert(firstAllow, ace);
}

void removeTrustee(std::vector<Ace>& aces, const Sid& sid) {
  std::erase_if(aces, [&](const Ace& a) { return sameTrustee(a, sid); });
}

}  // namespace

Status GetNamedSecurityInfo(const QString& objectName, SeObjectType type, quint32 securityInfo, std::optional<Acl>& dacl) {
  return world::guarded([&]() -> Status {
    world::Target target;
    QString share;
    if (const Status s = reachShare(objectName, type, securityInfo, "GetNamedSecurityInfo", target, share)) return s;
    const auto stored = shareDacl(target, share);
    // Two levels of absence: no outer value means no such share, no inner value means a share
    // without a list.
    if (!stored) return NERR_NetNameNotFound;
    if (!*stored) {
      dacl.reset();
      return ERROR_SUCCESS;
    }
    // Filled separately so that an identifier that does not parse leaves the caller's dacl as it
    // was.
    Acl acl;
    for (const StoredAce& a : **stored) {
      const auto sid = Sid::parse(a.sid);
      if (!sid) return ERROR_INVALID_ACL;
      acl.aces.push_back({a.type, a.flags, a.mask, *sid});
    }
    dacl = std::move(acl);
    return ERROR_SUCCESS;
  });
}

Status SetNamedSecurityInfo(const QString& objectName, SeObjectType type, quint32 securityInfo, const std::optional<Acl>& dacl) {
  return world::guarded([&]() -> Status {
    world::Target target;
    QString share;
    if (const Status s = reachShare(objectName, type, securityInfo, "SetNamedSecurityInfo", target, share)) return s;
    StoredDacl stored;
    if (dacl) {
      // Creates the list even when there are no entries to copy; otherwise an empty list, which
      // grants nothing, would be stored as a missing one, which grants everyone access.
      stored.emplace();
      for (const Ace& a : dacl->aces) stored->push_back({a.type, a.flags, a.mask, a.sid.toString()});
    }
    return setShareDacl(target, share, stored) ? ERROR_SUCCESS : NERR_NetNameNotFound;
  });
}

Status SetEntriesInAcl(const std::vector<ExplicitAccess>& entries, const std::optional<Acl>& oldAcl, Acl& newAcl) {
  // A missing old list starts as an empty one, so the result grants just what the entries say, no
  // longer full access to everyone.
  std::vector<Ace> aces = oldAcl ? oldAcl->aces : std::vector<Ace>();
  for (const ExplicitAccess& e : entries) {
    // Comes before the name is resolved, so an unused entry may hold a name that does not exist.
    if (e.mode == NOT_USED_ACCESS) continue;
    if (e.mode != GRANT_ACCESS && e.mode != SET_ACCESS && e.mode != DENY_ACCESS && e.mode != REVOKE_ACCESS)
      return ERROR_INVALID_PARAMETER;
    Sid sid;
    if (const Status s = resolve(e.trustee, sid)) return s;
    // Entries apply in order, each to the result of those before: a grant followed by a revoke for
    // the same trustee leaves nothing, the reverse leaves the grant.
    switch (e.mode) {
      case GRANT_ACCESS: merge(aces, ACCESS_ALLOWED_ACE_TYPE, e, sid); break;
      case SET_ACCESS:
        // Takes out denials as well, which would otherwise still override the access being set.
        removeTrustee(aces, sid);
        merge(aces, ACCESS_ALLOWED_ACE_TYPE, e, sid);
        break;
      case DENY_ACCESS: merge(aces, ACCESS_DENIED_ACE_TYPE, e, sid); break;
      // REVOKE_ACCESS is the one mode left here, as the check above has turned away the others.
      default: removeTrustee(aces, sid); break;
    }
  }
  // Reached when every entry has succeeded; an earlier return leaves newAcl unchanged.
  newAcl.aces = std::move(aces);
  return ERROR_SUCCESS;
}

}  // namespace platform::security
