#include "platform/net/users.h"

#include "platform/crypt/passwordhash.h"
#include "platform/net/accountops_p.h"
#include "platform/runtime/clock.h"
#include "platform/world/internal.h"

#include <QStringList>
#include <QVariant>

namespace platform::net {

namespace {

// sAMAccountName holds at most 20 characters.
constexpr int kMaxUserName = 20;
// A password may be long, but not unbounded.
constexpr int kMaxPassword = 256;

qint64 nowSeconds() { return runtime::nowUtc().toSecsSinceEpoch(); }

std::optional<sam::Account> findUser(const sam::Database& db, const QString& name) {
  auto a = sam::find(db, name);
  if (a && a->kind != QLatin1String(sam::kUser)) return std::nullopt;
  return a;
}

Status checkPassword(const sam::Database& db, const QString& password) {
  if (password.size() > kMaxPassword) return ERROR_INVALID_PARAMETER;
  Stmt s(world::db(), "SELECT minPasswordLength FROM sams WHERE id = ?1");
  s.bind(1, db.id);
  if (s.step() && password.size() < s.integer(0)) return NERR_PasswordTooShort;
  return NERR_Success;
}

bool isReadLevel(quint32 level) { return level <= 3 || level == 11 || level == 1051; }

// ---- reading ----

void read(const Stmt& s, quint32 level, UserInfo& u) {
  UserInfo r;
  r.name = s.text(0);
  const qint64 set = s.integer(1);
  r.passwordAge = quint32(qMax<qint64>(0, nowSeconds() - set));
  r.priv = quint32(s.integer(2));
  r.homeDir = s.text(3);
  r.comment = s.text(4);
  r.flags = quint32(s.integer(5));
  r.scriptPath = s.text(6);
  r.fullName = s.text(7);
  r.usrComment = s.text(8);
  r.parms = s.text(9);
  r.workstations = s.text(10);
  r.lastLogon = quint32(s.integer(11));
  r.lastLogoff = quint32(s.integer(12));
  r.acctExpires = quint32(s.integer(13));
  r.logonHours = s.isNull(14) ? QByteArray() : s.blob(14);
  r.badPwCount = quint32(s.integer(15));
  r.numLogons = quint32(s.integer(16));
  r.countryCode = quint32(s.integer(17));
  r.codePage = quint32(s.integer(18));
  r.userId = quint32(s.integer(19));
  r.primaryGroupId = quint32(s.integer(20));
  r.profile = s.text(21);
  r.homeDirDrive = s.text(22);
  r.passwordExpired = quint32(s.integer(23));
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

using Columns = std::vector<std::pair<const char*, QVariant>>;

// The columns a write of level changes, or a failure status.
Status columnsFor(const sam::Database& db, quint32 level, const UserInfo& in, quint32 storedFlags, Columns& out) {
  const auto flags = [&](quint32 wanted) {
    return qint64((wanted & ~UF_ACCOUNT_TYPE_MASK) | (storedFlags & UF_ACCOUNT_TYPE_MASK));
  };
  const auto password = [&]() -> Status {
    if (in.password.isNull()) return NERR_Success;
    if (const Status st = checkPassword(db, in.password)) return st;
    out.emplace_back("password", crypt::passwordHash(in.password));
    out.emplace_back("passwordSet", nowSeconds());
    return NERR_Success;
  };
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
      if (in.password.isNull()) return ERROR_INVALID_PARAMETER;
      return password();
    case 1008:
      out.emplace_back("flags", flags(in.flags));
      return NERR_Success;
    case 1020:
      return logonHours(true);
    case 1051: {
      Stmt g(world::db(), "SELECT 1 FROM accounts WHERE samId = ?1 AND kind = 'global' AND rid = ?2");
      g.bind(1, db.id).bind(2, in.primaryGroupId);
      if (!g.step()) return NERR_GroupNotFound;
      out.emplace_back("primaryGroup", qint64(in.primaryGroupId));
      return NERR_Success;
    }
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
  if (const Status st = logonHours(false)) return st;
  if (level == 2) return NERR_Success;
  out.emplace_back("profile", in.profile);
  out.emplace_back("homeDrive", in.homeDirDrive);
  out.emplace_back("passwordExpired", qint64(in.passwordExpired ? 1 : 0));
  return NERR_Success;
}

void update(qint64 accountId, const Columns& columns) {
  if (columns.empty()) return;
  QStringList sets;
  for (size_t i = 0; i < columns.size(); ++i) sets << QStringLiteral("%1 = ?%2").arg(QLatin1String(columns[i].first)).arg(i + 1);
  const QByteArray sql = QStringLiteral("UPDATE accounts SET %1 WHERE id = ?%2").arg(sets.join(QStringLiteral(", "))).arg(columns.size() + 1).toUtf8();
  Stmt u(world::db(), sql.constData());
  for (size_t i = 0; i < columns.size(); ++i) u.bind(int(i + 1), columns[i].second);
  u.bind(int(columns.size() + 1), accountId).exec();
}

// The computer that answers for domainName: a domain's primary controller, else the computer itself.
QString serverForDomain(const QString& domainName) {
  const QString name = world::bareName(domainName);
  if (name.isEmpty()) return domainName;
  Stmt d(world::db(), "SELECT c.name FROM domains d JOIN computers c ON c.domain = d.netbios AND (c.serverType & 8) != 0 "
                      "WHERE d.netbios = ?1 OR d.dns = ?1 ORDER BY c.id LIMIT 1");
  d.bind(1, name);
  return d.step() ? d.text(0) : domainName;
}

}  // namespace

Status NetUserAdd(const QString& server, quint32 level, const UserInfo& user) {
  sam::Database db;
  if (const Status st = sam::open(server, "NetUserAdd", db)) return st;
  if (level < 1 || level > 3) return ERROR_INVALID_LEVEL;
  if (!sam::validName(user.name, kMaxUserName)) return NERR_BadUsername;
  if (user.priv != USER_PRIV_USER || !(user.flags & UF_ACCOUNT_TYPE_MASK)) return ERROR_INVALID_PARAMETER;
  return sam::guarded([&]() -> Status {
    world::Transaction tx(world::db());
    if (const auto other = sam::find(db, user.name)) return sam::existsStatus(other->kind);
    UserInfo withPassword = user;
    if (withPassword.password.isNull()) withPassword.password = QStringLiteral("");
    Columns columns;
    if (const Status st = columnsFor(db, level, withPassword, user.flags, columns)) return st;
    sam::Account a;
    a.name = user.name;
    a.kind = QString::fromLatin1(sam::kUser);
    a.rid = sam::takeRid(db);
    a.flags = user.flags;
    a.comment = user.comment;
    update(sam::insert(db, a), columns);
    tx.commit();
    return NERR_Success;
  });
}

Status NetUserDel(const QString& server, const QString& user) {
  sam::Database db;
  if (const Status st = sam::open(server, "NetUserDel", db)) return st;
  return sam::guarded([&]() -> Status {
    world::Transaction tx(world::db());
    const auto a = findUser(db, user);
    if (!a) return NERR_UserNotFound;
    sam::remove(db, *a);
    tx.commit();
    return NERR_Success;
  });
}

Status NetUserGetInfo(const QString& server, const QString& user, quint32 level, UserInfo& out) {
  sam::Database db;
  if (const Status st = sam::open(server, "NetUserGetInfo", db)) return st;
  if (!isReadLevel(level)) return ERROR_INVALID_LEVEL;
  return sam::guarded([&]() -> Status {
    // The privilege level follows membership, as the platform reports it: a member of
    // the Administrators alias (directly or through a global group) is an
    // administrator, a member of Guests a guest, anyone else a user.
    Stmt s(world::db(),
           "WITH me AS (SELECT a.*, ?3 || '-' || a.rid AS sid FROM accounts a "
           "            WHERE a.samId = ?1 AND a.kind = 'user' AND a.name = ?2), "
           "     mine AS (SELECT sid FROM me UNION "
           "              SELECT ?3 || '-' || g.rid FROM accounts g JOIN members m ON m.groupId = g.id, me "
           "              WHERE g.samId = ?1 AND g.kind = 'global' AND m.sid = me.sid "
           "              UNION SELECT ?3 || '-' || me.primaryGroup FROM me), "
           "     aliases AS (SELECT DISTINCT g.rid FROM accounts g JOIN members m ON m.groupId = g.id "
           "              WHERE g.samId = ?1 AND g.builtin = 1 AND g.rid IN (544, 546) AND m.sid IN (SELECT sid FROM mine)) "
           "SELECT name, passwordSet, "
           "  CASE WHEN 544 IN (SELECT rid FROM aliases) THEN 2 WHEN 546 IN (SELECT rid FROM aliases) THEN 0 ELSE priv END, "
           "  homeDir, comment, flags, scriptPath, fullName, userComment, parameters, "
           "workstations, lastLogon, lastLogoff, accountExpires, logonHours, badPasswordCount, logonCount, countryCode, "
           "codePage, rid, primaryGroup, profile, homeDrive, passwordExpired FROM me");
    s.bind(1, db.id).bind(2, user).bind(3, db.sid);
    if (!s.step()) return NERR_UserNotFound;
    read(s, level, out);
    return NERR_Success;
  });
}

Status NetUserSetInfo(const QString& server, const QString& user, quint32 level, const UserInfo& in) {
  sam::Database db;
  if (const Status st = sam::open(server, "NetUserSetInfo", db)) return st;
  return sam::guarded([&]() -> Status {
    world::Transaction tx(world::db());
    const auto a = findUser(db, user);
    if (!a) return NERR_UserNotFound;
    if (level == 0) {
      if (const Status st = sam::rename(db, *a, in.name, kMaxUserName)) return st;
    } else {
      Columns columns;
      if (const Status st = columnsFor(db, level, in, a->flags, columns)) return st;
      update(a->id, columns);
    }
    tx.commit();
    return NERR_Success;
  });
}

Status NetUserChangePassword(const QString& domainName, const QString& user, const QString& oldPassword,
                             const QString& newPassword) {
  QString server = domainName;
  if (world::isOpen()) {
    try {
      server = serverForDomain(domainName);
    } catch (const world::DbError&) {
      return NERR_InvalidDatabase;
    }
  }
  sam::Database db;
  if (const Status st = sam::open(server, "NetUserChangePassword", db)) return st;
  return sam::guarded([&]() -> Status {
    world::Transaction tx(world::db());
    const auto a = findUser(db, user);
    if (!a) return NERR_UserNotFound;
    Stmt s(world::db(), "SELECT password FROM accounts WHERE id = ?1");
    s.bind(1, a->id);
    if (!s.step()) return NERR_UserNotFound;
    const QString stored = s.text(0);
    const bool matches = stored.isEmpty() ? oldPassword.isEmpty() : crypt::passwordMatches(stored, oldPassword);
    if (!matches) return ERROR_INVALID_PASSWORD;
    if (a->flags & UF_PASSWD_CANT_CHANGE) return ERROR_ACCESS_DENIED;
    if (const Status st = checkPassword(db, newPassword)) return st;
    update(a->id, {{"password", crypt::passwordHash(newPassword)}, {"passwordSet", nowSeconds()}, {"passwordExpired", 0}});
    tx.commit();
    return NERR_Success;
  });
}

Status NetUserEnum(const QString& server, quint32 filter, quint32 prefMaxLen, std::vector<QString>& names,
                   quint32& totalEntries, quint32& resumeHandle) {
  return ops::enumNames(server, "NetUserEnum", {sam::kUser, filter << 8}, prefMaxLen, names, totalEntries, resumeHandle);
}

}  // namespace platform::net
