/*
 * Finds the account database of a computer or domain and works on its accounts, group members and
 * policy. open comes first: it fills the Database whose id, SID and directory data the other
 * functions rely on, and find then gives the Account whose id most writers use. In a domain with a
 * directory, accounts also have an object there, which insert, rename and remove look after. Apart
 * from open, nothing here is guarded or starts a transaction, so callers bring both.
 */
#include "platform/net/samdb_p.h"

#include "platform/runtime/clock.h"
#include "platform/security/wellknown_p.h"
#include "platform/world/accountattrs_p.h"
#include "platform/world/accountobject_p.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "platform/world/unchangedcache_p.h"

#include <algorithm>

namespace platform::net::sam {

namespace {

using world::Stmt;

constexpr qint64 kControllerBits = 0x8 | 0x10;

world::AccountRef refOf(const Account& a) { return {a.id, a.name, a.kind, qint64(a.flags), a.builtin}; }

}  // namespace

Status open(const QString& server, const char* call, Database& out) {
  world::Target target;
  if (const Status st = world::reach(server, call, target)) return st;
  return open(target, out);
}

namespace {

std::pair<Status, Database> databaseOf(qint64 computerId) {
  world::Db& db = world::db();
  Stmt c(db, "SELECT serverType, domain, sid FROM computers WHERE id = ?1");
  c.bind(1, computerId);
  if (!c.step()) return {ERROR_BAD_NETPATH, {}};
  // Either controller bit is enough: type 0x13 leaves 0x10 and takes the domain's database, type
  // 0x3 leaves 0 and takes the computer's own. A controller whose domain has no database falls
  // through to its own too.
  if (c.integer(0) & kControllerBits) {
    Stmt d(db, "SELECT s.id, d.id, d.sid, d.kind, d.dn FROM domains d JOIN sams s ON s.domainId = d.id "
               "WHERE d.netbios = ?1");
    d.bind(1, c.text(1));
    // Database takes id, SID, domain id and DN, which isn't the order of the SELECT. The DN is
    // kept just for domains of kind "ad"; an empty one tells insert to create no directory object.
    if (d.step())
      return {NERR_Success, {d.integer(0), d.text(2), d.integer(1), d.text(3) == QLatin1String("ad") ? d.text(4) : QString()}};
  }
  Stmt s(db, "SELECT id FROM sams WHERE computerId = ?1");
  s.bind(1, computerId);
  // The computer exists but has no account database, which is a different answer from the unknown
  // computer above.
  if (!s.step()) return {NERR_InvalidDatabase, {}};
  // Domain id 0 and an empty DN mark a database that belongs to a computer.
  return {NERR_Success, {s.integer(0), c.text(2), 0, QString()}};
}

}  // namespace

Status open(const world::Target& target, Database& out) {
  // Every call on a computer asks for its database.
  static world::UnchangedCache<qint64, std::pair<Status, Database>> kept;
  return guarded([&]() -> Status {
    const qint64 computerId = world::rowId(target);
    // The status is kept together with the database, so a failed lookup is an answer the cache can
    // hold as well.
    const auto [st, database] = kept.get(computerId, [&] { return databaseOf(computerId); });
    // On failure out stays as the caller had it.
    if (st == NERR_Success) out = database;
    return st;
  });
}

// Looks among users, groups and aliases alike, so a caller that wants one kind must check kind
// itself.
std::optional<Account> find(const Database& db, const QString& name) {
  Stmt s(world::db(), "SELECT id, name, kind, rid, builtin, flags, comment FROM accounts WHERE samId = ?1 AND name = ?2");
  s.bind(1, db.id).bind(2, name);
  if (!s.step()) return std::nullopt;
  return Account{s.integer(0), s.text(1), s.text(2), quint32(s.integer(3)), s.integer(4) != 0, quint32(s.integer(5)),
                 s.text(6)};
}

QString sidOf(const Database& db, const Account& a) {
  // The RID is appended to the SID of the database, or to that of the built-in domain:
  // S-1-5-21-1-2-3 with RID 1000 gives S-1-5-21-1-2-3-1000.
  return (a.builtin ? QString::fromLatin1(security::kBuiltinDomainSid) : db.sid) + QLatin1Char('-') + QString::number(a.rid);
}

Status existsStatus(const QString& kind) {
  if (kind == QLatin1String(kUser)) return NERR_UserExists;
  if (kind == QLatin1String(kGlobal)) return NERR_GroupExists;
  // Any kind other than user or global counts as an alias.
  return ERROR_ALIAS_EXISTS;
}

quint32 takeRid(const Database& db) {
  // RETURNING sees the row after the update, so 1 is taken off again: a nextRid of 1000 becomes
  // 1001 and 1000 is handed out. Taking and advancing in one statement keeps two callers from
  // getting the same RID. 0 means the database has no row.
  Stmt s(world::db(), "UPDATE sams SET nextRid = nextRid + 1 WHERE id = ?1 RETURNING nextRid - 1");
  s.bind(1, db.id);
  return s.step() ? quint32(s.integer(0)) : 0;
}

// Stores the account with the RID it is given, so the caller must have set one, and answers the
// new row's id. Any id in a is ignored.
qint64 insert(const Database& db, const Account& a) {
  world::Db& w = world::db();
  Stmt s(w, "INSERT INTO accounts (samId, kind, name, rid, builtin, flags, comment) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  s.bind(1, db.id).bind(2, a.kind).bind(3, a.name).bind(4, a.rid).bind(5, int(a.builtin)).bind(6, a.flags).bind(7, a.comment);
  s.exec();
  // Read at once, because creating the directory object may insert further rows and move the last
  // id.
  const qint64 id = w.lastInsertId();
  if (!db.directoryDn.isEmpty()) {
    // The directory object must point at the new row, so a copy carries the id that a doesn't
    // have.
    Account linked = a;
    linked.id = id;
    world::createAccountObject(w, db.domainId, db.directoryDn, refOf(linked), runtime::nowUtc().toSecsSinceEpoch());
  }
  return id;
}

Status rename(const Database& db, const Account& a, const QString& newName, int maxLength) {
  if (!world::validAccountName(newName, maxLength)) return a.kind == QLatin1String(kUser) ? NERR_BadUsername : ERROR_INVALID_ACCOUNT_NAME;
  // Finding the account itself is no clash, which allows a new spelling of the same name.
  // Otherwise the error names the kind of the account that holds the name.
  if (const auto other = find(db, newName); other && other->id != a.id) return existsStatus(other->kind);
  Stmt u(world::db(), "UPDATE accounts SET name = ?1 WHERE id = ?2");
  u.bind(1, newName).bind(2, a.id).exec();
  // The directory is given the new name under the old id. The SID is built from the RID and not
  // from the name, so memberships and rights stay valid.
  Account renamed = a;
  renamed.name = newName;
  world::renameAccountObject(world::db(), refOf(renamed));
  return NERR_Success;
}

void remove(const Database& db, const Account& a) {
  world::Db& w = world::db();
  const QString sid = sidOf(db, a);
  world::deleteAccountObject(w, a.id);
  // Members are stored by SID, so this takes the account out of groups in every database; the
  // rights below are removed in its own database alone.
  Stmt m(w, "DELETE FROM members WHERE sid = ?1");
  m.bind(1, sid).exec();
  Stmt r(w, "DELETE FROM rights WHERE samId = ?1 AND sid = ?2");
  r.bind(1, db.id).bind(2, sid).exec();
  Stmt d(w, "DELETE FROM accounts WHERE id = ?1");
  d.bind(1, a.id).exec();
}

namespace {

// The account database and SID of a domain or computer named name.
std::optional<std::pair<qint64, QString>> databaseNamed(const QString& name) {
  // Each half pairs the database with its owner's SID, the domain's or the computer's, because
  // member SIDs are built from that pair.
  Stmt s(world::db(), "SELECT s.id, d.sid FROM sams s JOIN domains d ON d.id = s.domainId WHERE d.netbios = ?1 "
                      "UNION ALL SELECT s.id, c.sid FROM sams s JOIN computers c ON c.id = s.computerId WHERE c.name = ?1");
  s.bind(1, name);
  if (!s.step()) return std::nullopt;
  return std::make_pair(s.integer(0), s.text(1));
}

// The domain database of the computer that owns db (none for a domain's own).
std::optional<std::pair<qint64, QString>> domainOf(const Database& db) {
  // A domain's database has no computer to join, so it gives no row and the answer is nullopt.
  Stmt s(world::db(), "SELECT c.domain FROM sams s JOIN computers c ON c.id = s.computerId WHERE s.id = ?1");
  s.bind(1, db.id);
  if (!s.step()) return std::nullopt;
  return databaseNamed(s.text(0));
}

}  // namespace

// Turns "name" or "DOMAIN\name" into a SID; an empty string means that nobody was found.
// "CORP\ann" is looked for in CORP's database, plain "ann" in db first and then in the domain of
// the computer that owns db.
QString memberSid(const Database& db, const QString& text) {
  QString domain, name = text;
  if (const qsizetype slash = text.indexOf(QLatin1Char('\\')); slash >= 0) {
    domain = text.left(slash);
    name = text.mid(slash + 1);
  }
  // Well-known names come first and so win over an account of the same name.
  if (const auto* w = security::wellKnownByName(domain, name)) return QString::fromLatin1(w->sid);
  std::vector<std::pair<qint64, QString>> candidates;
  if (domain.isEmpty()) {
    candidates.emplace_back(db.id, db.sid);
    if (const auto d = domainOf(db)) candidates.push_back(*d);
  } else if (const auto d = databaseNamed(domain)) {
    candidates.push_back(*d);
  }
  for (const auto& [samId, samSid] : candidates) {
    // Aliases are left out: only users and global groups can be found as members here.
    Stmt s(world::db(), "SELECT rid FROM accounts WHERE samId = ?1 AND name = ?2 AND kind IN ('user', 'global')");
    s.bind(1, samId).bind(2, name);
    if (s.step()) return samSid + QLatin1Char('-') + QString::number(s.integer(0));
  }
  return QString();
}

bool addMember(qint64 groupId, const QString& sid) {
  Stmt s(world::db(), "INSERT OR IGNORE INTO members (groupId, sid) VALUES (?1, ?2)");
  s.bind(1, groupId).bind(2, sid).exec();
  // False when the SID was already a member, since the ignored insert changes no row.
  return world::db().changes() > 0;
}

bool removeMember(qint64 groupId, const QString& sid) {
  Stmt s(world::db(), "DELETE FROM members WHERE groupId = ?1 AND sid = ?2");
  s.bind(1, groupId).bind(2, sid).exec();
  return world::db().changes() > 0;
}

Page page(const Database& db, const PageFilter& filter, quint32 start, bool countTotal,
          const std::function<bool(const PageRow&)>& take) {
  world::Db& w = world::db();
  Page p;
  // With no row taken, next stays at start, so the caller can ask again from the same place.
  p.next = start;
  if (countTotal) {
    // Counts from start on with the same conditions as the list below, so the total is what
    // remains and gets smaller from page to page. A flagsAny of 0 switches the flag test off.
    Stmt c(w, "SELECT count(*) FROM accounts WHERE samId = ?1 AND kind = ?2 AND id >= ?3 AND (?4 = 0 OR (flags & ?4) != 0)");
    c.bind(1, db.id).bind(2, filter.kind).bind(3, qint64(start)).bind(4, filter.flagsAny);
    if (c.step()) p.total = quint32(c.integer(0));
  }
  Stmt s(w, "SELECT id, name, comment, fullName, flags, rid FROM accounts "
            "WHERE samId = ?1 AND kind = ?2 AND id >= ?3 AND (?4 = 0 OR (flags & ?4) != 0) ORDER BY id");
  s.bind(1, db.id).bind(2, filter.kind).bind(3, qint64(start)).bind(4, filter.flagsAny);
  while (s.step()) {
    const PageRow row{s.integer(0), s.text(1), s.text(2), s.text(3), quint32(s.integer(4)), quint32(s.integer(5))};
    if (!take(row)) {
      // The refused row isn't passed over. With ids 3, 7 and 9 and take refusing 9, next is 8, and
      // the following call begins with 9. Going by id instead of by position keeps this right when
      // earlier accounts are deleted in between.
      p.more = true;
      break;
    }
    p.next = quint32(row.id + 1);
  }
  return p;
}

std::optional<UserRow> userRow(const Database& db, const QString& name) {
  // The columns are read by number below, from 0 to 26, so a new one belongs at the end; one put
  // in the middle would shift every later field.
  Stmt s(world::db(), "SELECT id, name, kind, rid, builtin, flags, comment, passwordSet, priv, homeDir, scriptPath, "
                      "fullName, userComment, parameters, workstations, lastLogon, lastLogoff, accountExpires, "
                      "logonHours, badPasswordCount, logonCount, countryCode, codePage, primaryGroup, profile, "
                      "homeDrive, passwordExpired FROM accounts WHERE samId = ?1 AND kind = 'user' AND name = ?2");
  s.bind(1, db.id).bind(2, name);
  if (!s.step()) return std::nullopt;
  UserRow r;
  r.account = Account{s.integer(0), s.text(1), s.text(2), quint32(s.integer(3)),
                      s.integer(4) != 0, quint32(s.integer(5)), s.text(6)};
  r.passwordSet = s.integer(7);
  r.priv = quint32(s.integer(8));
  r.homeDir = s.text(9);
  r.scriptPath = s.text(10);
  r.fullName = s.text(11);
  r.userComment = s.text(12);
  r.parameters = s.text(13);
  r.workstations = s.text(14);
  r.lastLogon = quint32(s.integer(15));
  r.lastLogoff = quint32(s.integer(16));
  r.accountExpires = quint32(s.integer(17));
  // NULL becomes an empty array, so a caller can't tell it from an empty blob.
  r.logonHours = s.isNull(18) ? QByteArray() : s.blob(18);
  r.badPasswordCount = quint32(s.integer(19));
  r.logonCount = quint32(s.integer(20));
  r.countryCode = quint32(s.integer(21));
  r.codePage = quint32(s.integer(22));
  r.primaryGroup = quint32(s.integer(23));
  r.profile = s.text(24);
  r.homeDrive = s.text(25);
  r.passwordExpired = s.integer(26) != 0;
  return r;
}

void setFields(const Account& account, const Fields& fields) {
  // Without fields the statement would have nothing between SET and WHERE and wouldn't parse.
  if (fields.empty()) return;
  QStringList sets;
  // Column names become part of the SQL text, so they must be fixed names from the code; the
  // values are bound. Fields comment and priv give "comment = ?1, priv = ?2", and the account's id
  // takes ?3.
  for (size_t i = 0; i < fields.size(); ++i) sets << QStringLiteral("%1 = ?%2").arg(QLatin1String(fields[i].first)).arg(i + 1);
  const QByteArray sql = QStringLiteral("UPDATE accounts SET %1 WHERE id = ?%2").arg(sets.join(QStringLiteral(", "))).arg(fields.size() + 1).toUtf8();
  Stmt u(world::db(), sql.constData());
  for (size_t i = 0; i < fields.size(); ++i) u.bind(int(i + 1), fields[i].second);
  u.bind(int(fields.size() + 1), account.id).exec();
}

QString passwordHash(const Account& account) {
  Stmt s(world::db(), "SELECT password FROM accounts WHERE id = ?1");
  s.bind(1, account.id);
  return s.step() ? s.text("password") : QString();
}

bool hasGlobalGroup(const Database& db, quint32 rid) {
  // The kind is tested because users and aliases have RIDs in the same table, and such a RID
  // mustn't pass for a group.
  Stmt g(world::db(), "SELECT 1 FROM accounts WHERE samId = ?1 AND kind = 'global' AND rid = ?2");
  g.bind(1, db.id).bind(2, rid);
  return g.step();
}

QStringList globalGroupsHolding(const Database& db, const QString& sid) {
  // Finds direct membership; groups inside groups aren't followed.
  Stmt s(world::db(), "SELECT g.rid FROM accounts g JOIN members m ON m.groupId = g.id "
                      "WHERE g.samId = ?1 AND g.kind = 'global' AND m.sid = ?2");
  s.bind(1, db.id).bind(2, sid);
  QStringList sids;
  while (s.step()) sids << db.sid + QLatin1Char('-') + QString::number(s.integer("rid"));
  return sids;
}

bool aliasHoldsAny(const Database& db, quint32 aliasRid, const QStringList& sids) {
  // Every user's privilege asks who is in Administrators and in Guests.
  static world::UnchangedCache<std::pair<qint64, quint32>, QStringList> kept;
  // The key is database and alias, without the SIDs asked for, so one kept list serves the
  // questions about different users.
  const QStringList members = kept.get({db.id, aliasRid}, [&] {
    Stmt s(world::db(), "SELECT m.sid FROM accounts g JOIN members m ON m.groupId = g.id "
                        "WHERE g.samId = ?1 AND g.builtin = 1 AND g.rid = ?2");
    s.bind(1, db.id).bind(2, aliasRid);
    QStringList out;
    while (s.step()) out << s.text(0);
    return out;
  });
  // One common SID is enough; an empty sids gives false.
  return std::any_of(members.begin(), members.end(), [&](const QString& m) { return sids.contains(m); });
}

std::optional<Dialin> dialin(const Account& account) {
  Stmt s(world::db(), "SELECT dialinFlags, callbackNumber FROM accounts WHERE id = ?1");
  s.bind(1, account.id);
  // No row means the account has gone since it was looked up, which callers must tell apart from
  // empty settings.
  if (!s.step()) return std::nullopt;
  return Dialin{quint8(s.integer("dialinFlags")), s.text("callbackNumber")};
}

void setDialin(const Account& account, const Dialin& settings) {
  Stmt u(world::db(), "UPDATE accounts SET dialinFlags = ?1, callbackNumber = ?2 WHERE id = ?3");
  u.bind(1, qint64(settings.privilege)).bind(2, settings.callbackNumber).bind(3, account.id).exec();
}

std::optional<Policy> policy(const Database& db) {
  Stmt s(world::db(), "SELECT minPasswordLength, maxPasswordAge, minPasswordAge, forceLogoff, passwordHistory, "
                      "lockoutDuration, lockoutWindow, lockoutThreshold FROM sams WHERE id = ?1");
  s.bind(1, db.id);
  if (!s.step()) return std::nullopt;
  Policy p;
  p.minPasswordLength = quint32(s.integer("minPasswordLength"));
  p.maxPasswordAge = quint32(s.integer("maxPasswordAge"));
  p.minPasswordAge = quint32(s.integer("minPasswordAge"));
  p.forceLogoff = quint32(s.integer("forceLogoff"));
  p.passwordHistory = quint32(s.integer("passwordHistory"));
  p.lockoutDuration = quint32(s.integer("lockoutDuration"));
  p.lockoutWindow = quint32(s.integer("lockoutWindow"));
  p.lockoutThreshold = quint32(s.integer("lockoutThreshold"));
  return p;
}

void setPolicy(const Database& db, const Policy& p) {
  // Writes both the password and the lockout fields, so p should come from policy() with the
  // wanted changes made to it. A Policy filled in part would overwrite the other settings with its
  // defaults.
  Stmt u(world::db(), "UPDATE sams SET minPasswordLength = ?1, maxPasswordAge = ?2, minPasswordAge = ?3, forceLogoff = ?4, "
                      "passwordHistory = ?5, lockoutDuration = ?6, lockoutWindow = ?7, lockoutThreshold = ?8 WHERE id = ?9");
  u.bind(1, p.minPasswordLength).bind(2, p.maxPasswordAge).bind(3, p.minPasswordAge).bind(4, p.forceLogoff)
      .bind(5, p.passwordHistory).bind(6, p.lockoutDuration).bind(7, p.lockoutWindow).bind(8, p.lockoutThreshold)
      .bind(9, db.id).exec();
}

}  // namespace platform::net::sam
