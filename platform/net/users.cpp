/*
 * Implements the user account calls over the sam layer. A call first opens the account database of
 * the named computer, so failing to reach it takes precedence over a bad level or an unknown user.
 * Reads load one row, work out the privilege level and let read() cut the record down to the level
 * asked for. Writes go the other way: columnsFor() checks the input and turns it into a column
 * list, which is stored only if every check passed. Lookup and change share one sam::changing
 * block.
 */
#include "platform/net/users.h"

#include "platform/crypt/passwordhash_p.h"
#include "platform/net/accountops_p.h"
#include "platform/runtime/clock.h"
#include "platform/net/netstore_p.h"
#include "platform/world/accountattrs_p.h"
#include "platform/world/internal.h"

#include <QStringList>
#include <QVariant>

namespace platform::net {

namespace {

// A password may be long, but not unbounded.
constexpr int kMaxPassword = 256;

// Password set times and password ages both use this clock, so they stay comparable.
qint64 nowSeconds() { return runtime::nowUtc().toSecsSinceEpoch(); }

// Users and groups share one set of names, so a match may be a group. Treating that as no match
// lets callers answer NERR_UserNotFound instead of changing or deleting a group.
std::optional<sam::Account> findUser(const sam::Database& db, const QString& name) {
  auto a = sam::find(db, name);
  if (a && a->kind != QLatin1String(sam::kUser)) return std::nullopt;
  return a;
}

// The upper limit holds even without a policy: 256 characters pass, 257 do not. The minimum
// applies only when the database has a policy.
Status checkPassword(const sam::Database& db, const QString& password) {
  if (password.size() > kMaxPassword) return ERROR_INVALID_PARAMETER;
  const auto policy = sam::policy(db);
  if (policy && quint32(password.size()) < policy->minPasswordLength) return NERR_PasswordTooShort;
  return NERR_Success;
}

// Levels 1003, 1008 and 1020 can be written but not read.
bool isReadLevel(quint32 level) { return level <= 3 || level == 11 || level == 1051; }

// ---- reading ----

// The well-known relative identifiers of the built-in Administrators and Guests aliases.
constexpr quint32 kAdministratorsRid = 544;
constexpr quint32 kGuestsRid = 546;

// The privilege level follows membership, as the platform reports it: a member of
// the Administrators alias (directly or through a global group) is an
// administrator, a member of Guests a guest, anyone else has the stored level.
quint32 privilegeOf(const sam::Database& db, const sam::UserRow& row) {
  const QString sid = sam::sidOf(db, row.account);
  // An alias may hold the account itself or a group it belongs to, so all their SIDs are gathered.
  // The primary group is stored as a number on the account, and its SID is built here: 513 becomes
  // the database SID followed by "-513".
  QStringList mine = {sid};
  mine << sam::globalGroupsHolding(db, sid);
  mine << db.sid + QLatin1Char('-') + QString::number(row.primaryGroup);
  // Administrators is tested first, so a member of both aliases counts as an administrator.
  if (sam::aliasHoldsAny(db, kAdministratorsRid, mine)) return USER_PRIV_ADMIN;
  if (sam::aliasHoldsAny(db, kGuestsRid, mine)) return USER_PRIV_GUEST;
  return row.priv;
}

// Builds the full record, then trims it. Levels 0 and 1051 set one field of u and leave the rest
// as the caller had it; the others replace u completely. The password is never copied, so it stays
// null.
void read(const sam::UserRow& row, quint32 priv, quint32 level, UserInfo& u) {
  UserInfo r;
  r.name = row.account.name;
  // If the clock is behind the stored time, the difference is negative and would wrap to a huge
  // unsigned age. Set at 1000 and read at 900 gives 0, not 4294967196.
  r.passwordAge = quint32(qMax<qint64>(0, nowSeconds() - row.passwordSet));
  r.priv = priv;
  r.homeDir = row.homeDir;
  r.comment = row.account.comment;
  r.flags = row.account.flags;
  r.scriptPath = row.scriptPath;
  r.fullName = row.fullName;
  r.usrComment = row.userComment;
  r.parms = row.parameters;
  r.workstations = row.workstations;
  r.lastLogon = row.lastLogon;
  r.lastLogoff = row.lastLogoff;
  r.acctExpires = row.accountExpires;
  r.logonHours = row.logonHours;
  r.badPwCount = row.badPasswordCount;
  r.numLogons = row.logonCount;
  r.countryCode = row.countryCode;
  r.codePage = row.codePage;
  r.userId = row.account.rid;
  r.primaryGroupId = row.primaryGroup;
  r.profile = row.profile;
  r.homeDirDrive = row.homeDrive;
  r.passwordExpired = row.passwordExpired ? 1 : 0;
  // Not stored per account. In this API the value means that any logon server may handle the
  // logon.
  r.logonServer = QStringLiteral("\\\\*");
  if (level == 1051) {
    u.primaryGroupId = r.primaryGroupId;
    return;
  }
  if (level == 0) {
    u.name = r.name;
    return;
  }
  if (level == 1) {
    // Starting from a fresh record leaves the fields outside level 1 at their defaults, whatever
    // the account has stored.
    UserInfo one;
    one.name = r.name;
    one.passwordAge = r.passwordAge;
    one.priv = r.priv;
    one.homeDir = r.homeDir;
    one.comment = r.comment;
    one.flags = r.flags;
    one.scriptPath = r.scriptPath;
    u = one;
    return;
  }
  if (level == 11) {
    r.name.clear();
    r.flags = 0;
    r.scriptPath.clear();
    r.acctExpires = TIMEQ_FOREVER;
  }
  // Only levels 2, 3 and 11 get this far. For 2 and 11 the level 3 fields are blanked, so
  // primaryGroupId reads 0 here and not its default of 513.
  if (level != 3) {
    r.userId = 0;
    r.primaryGroupId = 0;
    r.profile.clear();
    r.homeDirDrive.clear();
    r.passwordExpired = 0;
  }
  u = r;
}

// ---- writing ----

using Columns = sam::Fields;

// The columns a write of level changes, or a failure status.
Status columnsFor(const sam::Database& db, quint32 level, const UserInfo& in, quint32 storedFlags, Columns& out) {
  // Takes the type bits from the stored flags and the rest from the caller: stored 0x201 with 0x3
  // wanted gives 0x203. NetUserAdd passes the new account's own flags as the stored ones, so they
  // come through unchanged.
  const auto flags = [&](quint32 wanted) {
    return qint64((wanted & ~UF_ACCOUNT_TYPE_MASK) | (storedFlags & UF_ACCOUNT_TYPE_MASK));
  };
  // Null means "leave the password alone", while an empty password is a real value that must pass
  // the policy. Setting one also restarts its age.
  const auto password = [&]() -> Status {
    if (in.password.isNull()) return NERR_Success;
    if (const Status st = checkPassword(db, in.password)) return st;
    out.emplace_back("password", crypt::passwordHash(in.password));
    out.emplace_back("passwordSet", nowSeconds());
    return NERR_Success;
  };
  // A null map is ambiguous, so the level decides: 1020 stores it, which lifts the restriction,
  // while levels 2 and 3 keep the map already there.
  const auto logonHours = [&](bool nullClears) -> Status {
    if (in.logonHours.isNull()) {
      if (nullClears) out.emplace_back("logonHours", QVariant());
      return NERR_Success;
    }
    if (in.unitsPerWeek != UNITS_PER_WEEK || in.logonHours.size() != kLogonHoursBytes) return ERROR_INVALID_PARAMETER;
    out.emplace_back("logonHours", in.logonHours);
    return NERR_Success;
  };
  switch (level) {
    case 1003:
      // The password is all this level carries, so null would otherwise report success without
      // changing anything.
      if (in.password.isNull()) return ERROR_INVALID_PARAMETER;
      return password();
    case 1008:
      out.emplace_back("flags", flags(in.flags));
      return NERR_Success;
    case 1020:
      return logonHours(true);
    case 1051: {
      // Keeps the account from pointing at a group that the database does not have.
      if (!sam::hasGlobalGroup(db, in.primaryGroupId)) return NERR_GroupNotFound;
      out.emplace_back("primaryGroup", qint64(in.primaryGroupId));
      return NERR_Success;
    }
    // These levels build on each other: the code below adds the level 1 columns, then those of
    // level 2, then those of level 3, returning as soon as the requested level is complete.
    case 1: case 2: case 3: break;
    default: return ERROR_INVALID_LEVEL;
  }
  if (in.priv > USER_PRIV_ADMIN) return ERROR_INVALID_PARAMETER;
  if (const Status st = password()) return st;
  out.emplace_back("priv", qint64(in.priv));
  out.emplace_back("homeDir", in.homeDir);
  out.emplace_back("comment", in.comment);
  out.emplace_back("flags", flags(in.flags));
  out.emplace_back("scriptPath", in.scriptPath);
  if (level == 1) return NERR_Success;
  out.emplace_back("fullName", in.fullName);
  out.emplace_back("userComment", in.usrComment);
  out.emplace_back("parameters", in.parms);
  out.emplace_back("workstations", in.workstations);
  out.emplace_back("accountExpires", qint64(in.acctExpires));
  out.emplace_back("countryCode", qint64(in.countryCode));
  out.emplace_back("codePage", qint64(in.codePage));
  // A failure here leaves out partly filled, so callers must drop the list on any error, as they
  // do.
  if (const Status st = logonHours(false)) return st;
  if (level == 2) return NERR_Success;
  out.emplace_back("profile", in.profile);
  out.emplace_back("homeDrive", in.homeDirDrive);
  out.emplace_back("passwordExpired", qint64(in.passwordExpired ? 1 : 0));
  return NERR_Success;
}

// The computer that answers for domainName: a domain's primary controller, else the computer itself.
QString serverForDomain(const QString& domainName) {
  // With no name left, the input goes back unchanged and stands for this machine. "CORP" becomes
  // its primary controller, while "\\DC2" names no domain and is kept as a computer.
  const QString name = world::bareName(domainName);
  if (name.isEmpty()) return domainName;
  const QString controller = store::primaryControllerOf(name);
  return controller.isEmpty() ? domainName : controller;
}

}  // namespace

Status NetUserAdd(const QString& server, quint32 level, const UserInfo& user) {
  sam::Database db;
  if (const Status st = sam::open(server, "NetUserAdd", db)) return st;
  if (level < 1 || level > 3) return ERROR_INVALID_LEVEL;
  if (!world::validAccountName(user.name, world::kMaxUserName)) return NERR_BadUsername;
  // Administrator or guest standing comes from alias membership, as privilegeOf() works out, so it
  // cannot be requested when adding.
  if (user.priv != USER_PRIV_USER || !(user.flags & UF_ACCOUNT_TYPE_MASK)) return ERROR_INVALID_PARAMETER;
  return sam::changing([&]() -> Status {
    if (const auto other = sam::find(db, user.name)) return sam::existsStatus(other->kind);
    UserInfo withPassword = user;
    // Null would make columnsFor() skip the password and with it the policy check. A non-null
    // value is checked and hashed like any other.
    if (withPassword.password.isNull()) withPassword.password = QStringLiteral("");
    Columns columns;
    // Comes before takeRid() and insert(), so a refused password neither uses up a relative ID nor
    // leaves a row.
    if (const Status st = columnsFor(db, level, withPassword, user.flags, columns)) return st;
    sam::Account a;
    a.name = user.name;
    a.kind = QString::fromLatin1(sam::kUser);
    a.rid = sam::takeRid(db);
    a.flags = user.flags;
    a.comment = user.comment;
    // setFields() needs the id of the inserted row, so the insert has to come first.
    a.id = sam::insert(db, a);
    sam::setFields(a, columns);
    return NERR_Success;
  });
}

Status NetUserDel(const QString& server, const QString& user) {
  sam::Database db;
  if (const Status st = sam::open(server, "NetUserDel", db)) return st;
  return sam::changing([&]() -> Status {
    const auto a = findUser(db, user);
    if (!a) return NERR_UserNotFound;
    sam::remove(db, *a);
    return NERR_Success;
  });
}

Status NetUserGetInfo(const QString& server, const QString& user, quint32 level, UserInfo& out) {
  sam::Database db;
  if (const Status st = sam::open(server, "NetUserGetInfo", db)) return st;
  if (!isReadLevel(level)) return ERROR_INVALID_LEVEL;
  return sam::guarded([&]() -> Status {
    // The user row and the membership lookups in privilegeOf() are separate queries, so the
    // snapshot is held across all of them.
    world::Snapshot snapshot;
    const auto row = sam::userRow(db, user);
    if (!row) return NERR_UserNotFound;
    read(*row, privilegeOf(db, *row), level, out);
    return NERR_Success;
  });
}

Status NetUserSetInfo(const QString& server, const QString& user, quint32 level, const UserInfo& in) {
  sam::Database db;
  if (const Status st = sam::open(server, "NetUserSetInfo", db)) return st;
  return sam::changing([&]() -> Status {
    const auto a = findUser(db, user);
    if (!a) return NERR_UserNotFound;
    // A rename is more than a column write: the new name must be valid and unused, and the
    // directory object has to follow it.
    if (level == 0) {
      if (const Status st = sam::rename(db, *a, in.name, world::kMaxUserName)) return st;
    } else {
      Columns columns;
      if (const Status st = columnsFor(db, level, in, a->flags, columns)) return st;
      sam::setFields(*a, columns);
    }
    return NERR_Success;
  });
}

Status NetUserChangePassword(const QString& domainName, const QString& user, const QString& oldPassword,
                             const QString& newPassword) {
  QString server = domainName;
  // Looking up the controller reads the world, so it needs an open one and the guard. Otherwise
  // the name is passed on as given and sam::open() decides the status.
  if (world::isOpen()) {
    if (const Status st = sam::guarded([&]() -> Status {
          server = serverForDomain(domainName);
          return NERR_Success;
        }))
      return st;
  }
  sam::Database db;
  if (const Status st = sam::open(server, "NetUserChangePassword", db)) return st;
  return sam::changing([&]() -> Status {
    const auto a = findUser(db, user);
    if (!a) return NERR_UserNotFound;
    const QString stored = sam::passwordHash(*a);
    // An account without a stored hash accepts only an empty old password.
    const bool matches = stored.isEmpty() ? oldPassword.isEmpty() : crypt::passwordMatches(stored, oldPassword);
    if (!matches) return ERROR_INVALID_PASSWORD;
    // Tested after the old password, so a wrong password answers ERROR_INVALID_PASSWORD even when
    // the account may not change it.
    if (a->flags & UF_PASSWD_CANT_CHANGE) return ERROR_ACCESS_DENIED;
    if (const Status st = checkPassword(db, newPassword)) return st;
    // Also clears the expired mark, which a write at level 1003 leaves as it is.
    sam::setFields(*a, {{"password", crypt::passwordHash(newPassword)}, {"passwordSet", nowSeconds()}, {"passwordExpired", 0}});
    return NERR_Success;
  });
}

Status NetUserEnum(const QString& server, quint32 filter, quint32 prefMaxLen, std::vector<QString>& names,
                   quint32& totalEntries, quint32& resumeHandle) {
  // Shifting by 8 turns each filter bit into its account type flag: 0x2 becomes 0x200 (normal) and
  // 0x8 becomes 0x800 (interdomain trust). A filter of 0 stays 0 and selects every account.
  return ops::enumNames(server, "NetUserEnum", {sam::kUser, filter << 8}, prefMaxLen, names, totalEntries, resumeHandle);
}

}  // namespace platform::net
