// Private to platform/net: the account database (SAM) a call reaches, the
// account rows the user, group and local-group calls share, and the byte
// measure of enumeration buffers.
#pragma once

#include "platform/private.h"
#include "platform/net/users.h"
#include "platform/status.h"
#include "platform/world/internal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace platform::net::sam {

// The account database of a computer: a domain controller's is its domain's,
// any other computer has its own.
struct CORVANA_PLATFORM_INTERNAL_EXPORT Database {
  qint64 id = 0;
  QString sid;             // the database's SID; accounts are sid-rid
  qint64 domainId = 0;     // 0 for a computer's own database
  QString directoryDn;     // the domain's DN when it is an Active Directory domain
};

// Reaches server for call (world::reach) and finds its account database.
CORVANA_PLATFORM_INTERNAL_EXPORT Status open(const QString& server, const char* call, Database& out);
// The account database of a computer already reached.
CORVANA_PLATFORM_INTERNAL_EXPORT Status open(const world::Target& target, Database& out);

// Runs body, answering ERROR_BUSY when another program holds the world's
// write lock too long and NERR_InvalidDatabase when the world store fails
// otherwise; a transaction opened inside body is rolled back on the way out.
template <typename F>
Status guarded(F&& body) {
  return world::guarded<Status>(std::forward<F>(body), NERR_InvalidDatabase, ERROR_BUSY);
}

// guarded, with body's store writes made one change: kept when body answers
// NERR_Success, none kept otherwise.
template <typename F>
Status changing(F&& body) {
  return guarded([&]() -> Status {
    world::Change tx;
    const Status st = body();
    if (st == NERR_Success) tx.commit();
    return st;
  });
}

// Account kinds as the world stores them.
inline constexpr const char* kUser = "user";
inline constexpr const char* kGlobal = "global";
inline constexpr const char* kLocal = "local";

struct CORVANA_PLATFORM_INTERNAL_EXPORT Account {
  qint64 id = 0;
  QString name;
  QString kind;
  quint32 rid = 0;
  bool builtin = false;
  quint32 flags = 0;
  QString comment;
};

// The account called name (any kind) in the database.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<Account> find(const Database& db, const QString& name);
// The SID text of an account of db.
CORVANA_PLATFORM_INTERNAL_EXPORT QString sidOf(const Database& db, const Account& account);
// The status that says "name is taken" for an account of that kind.
CORVANA_PLATFORM_INTERNAL_EXPORT Status existsStatus(const QString& kind);
// Takes the next relative identifier of the database.
CORVANA_PLATFORM_INTERNAL_EXPORT quint32 takeRid(const Database& db);

// Adds an account row (its directory object too in an Active Directory domain).
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 insert(const Database& db, const Account& account);
// Renames an account (and its directory object); NERR_Success, or the status
// of a name that is invalid or taken.
CORVANA_PLATFORM_INTERNAL_EXPORT Status rename(const Database& db, const Account& account, const QString& newName, int maxLength);
// Removes an account, its directory object, its group memberships and its rights.
CORVANA_PLATFORM_INTERNAL_EXPORT void remove(const Database& db, const Account& account);

// ---- stored fields ----

// A user account as the user calls read it.
struct UserRow {
  Account account;
  QString homeDir, scriptPath, fullName, userComment, parameters, workstations, profile, homeDrive;
  qint64 passwordSet = 0;
  quint32 priv = 0, lastLogon = 0, lastLogoff = 0, accountExpires = 0, badPasswordCount = 0, logonCount = 0,
          countryCode = 0, codePage = 0, primaryGroup = 0;
  bool passwordExpired = false;
  QByteArray logonHours;   // null when the account has none
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<UserRow> userRow(const Database& db, const QString& name);
// Changes stored fields of an account: each pair names a field (its column in
// the account table) and the value it takes.
using Fields = std::vector<std::pair<const char*, QVariant>>;
CORVANA_PLATFORM_INTERNAL_EXPORT void setFields(const Account& account, const Fields& fields);
// The account's password hash ("" for an empty password).
CORVANA_PLATFORM_INTERNAL_EXPORT QString passwordHash(const Account& account);
// True when db has a global group with that relative identifier.
CORVANA_PLATFORM_INTERNAL_EXPORT bool hasGlobalGroup(const Database& db, quint32 rid);
// The SIDs of db's global groups that have sid as a member.
CORVANA_PLATFORM_INTERNAL_EXPORT QStringList globalGroupsHolding(const Database& db, const QString& sid);
// True when db's built-in alias with that relative identifier has one of sids as a member.
CORVANA_PLATFORM_INTERNAL_EXPORT bool aliasHoldsAny(const Database& db, quint32 aliasRid, const QStringList& sids);

// The dial-in settings of a user account.
struct Dialin {
  quint8 privilege = 0;
  QString callbackNumber;
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<Dialin> dialin(const Account& account);
CORVANA_PLATFORM_INTERNAL_EXPORT void setDialin(const Account& account, const Dialin& settings);

// The database's account policy.
struct Policy {
  quint32 minPasswordLength = 0, maxPasswordAge = 0, minPasswordAge = 0, forceLogoff = 0, passwordHistory = 0;
  quint32 lockoutDuration = 0, lockoutWindow = 0, lockoutThreshold = 0;
};
// The longest minimum password length and password history a policy takes.
inline constexpr quint32 kMaxMinPasswordLength = 14;
inline constexpr quint32 kMaxPasswordHistory = 24;
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<Policy> policy(const Database& db);
CORVANA_PLATFORM_INTERNAL_EXPORT void setPolicy(const Database& db, const Policy& policy);

// ---- membership ----

// The SID of a member named "DOMAIN\\name" or "name": a well-known identity,
// or a user or global group of the named domain or computer; a bare name is
// looked up in db, then in the domain of db's computer. Empty when none.
CORVANA_PLATFORM_INTERNAL_EXPORT QString memberSid(const Database& db, const QString& text);
// Adds or removes the member SID of a group row; false when it already
// was / was not a member.
CORVANA_PLATFORM_INTERNAL_EXPORT bool addMember(qint64 groupId, const QString& sid);
CORVANA_PLATFORM_INTERNAL_EXPORT bool removeMember(qint64 groupId, const QString& sid);

// ---- enumeration buffers ----

inline constexpr quint32 kMaxPreferredLength = MAX_PREFERRED_LENGTH;
// Bytes one record takes in a 32-bit buffer: its fixed part plus each text
// with its terminator, in UTF-16.
inline quint32 recordBytes(quint32 fixedBytes, std::initializer_list<const QString*> texts) {
  quint32 n = fixedBytes;
  for (const QString* t : texts) n += quint32(t->size() + 1) * 2;
  return n;
}
// True when a record of `bytes` still fits after `used` bytes and `count`
// records (the first record always fits).
inline bool fits(quint32 used, quint32 bytes, quint32 prefMaxLen, quint32 count) {
  return count == 0 || prefMaxLen == kMaxPreferredLength || quint64(used) + bytes <= prefMaxLen;
}

// One page of a database's accounts of one kind, in creation order, from the
// position `start` (0 = the first). `take` is called per row until it answers
// false (the row is then not taken).
struct CORVANA_PLATFORM_INTERNAL_EXPORT PageRow {
  qint64 id = 0;
  QString name, comment, fullName;
  quint32 flags = 0, rid = 0;
};
struct CORVANA_PLATFORM_INTERNAL_EXPORT PageFilter {
  const char* kind;
  quint32 flagsAny = 0;    // users: at least one of these account flags (0: any)
};
struct CORVANA_PLATFORM_INTERNAL_EXPORT Page {
  bool more = false;       // rows are left after the last one taken
  quint32 next = 0;        // position to continue from
  quint32 total = 0;       // rows from start to the end (when asked for)
};
CORVANA_PLATFORM_INTERNAL_EXPORT Page page(const Database& db, const PageFilter& filter, quint32 start, bool countTotal,
          const std::function<bool(const PageRow&)>& take);

}  // namespace platform::net::sam
