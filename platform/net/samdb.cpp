#include "platform/net/samdb_p.h"

#include "platform/security/wellknown.h"
#include "platform/world/accountobject.h"
#include "platform/world/internal.h"

namespace platform::net::sam {

namespace {

constexpr qint64 kControllerBits = 0x8 | 0x10;

world::AccountRef refOf(const Account& a) { return {a.id, a.name, a.kind, qint64(a.flags), a.builtin}; }

}  // namespace

Status open(const QString& server, const char* call, Database& out) {
  world::Target target;
  if (const Status st = world::reach(server, call, target)) return st;
  return guarded([&]() -> Status {
    world::Db& db = world::db();
    Stmt c(db, "SELECT serverType, domain, sid FROM computers WHERE id = ?1");
    c.bind(1, target.computerId);
    if (!c.step()) return ERROR_BAD_NETPATH;
    if (c.integer(0) & kControllerBits) {
      Stmt d(db, "SELECT s.id, d.id, d.sid, d.kind, d.dn FROM domains d JOIN sams s ON s.domainId = d.id "
                 "WHERE d.netbios = ?1");
      d.bind(1, c.text(1));
      if (d.step()) {
        out = {d.integer(0), d.text(2), d.integer(1),
               d.text(3) == QLatin1String("ad") ? d.text(4) : QString()};
        return NERR_Success;
      }
    }
    Stmt s(db, "SELECT id FROM sams WHERE computerId = ?1");
    s.bind(1, target.computerId);
    if (!s.step()) return NERR_InvalidDatabase;
    out = {s.integer(0), c.text(2), 0, QString()};
    return NERR_Success;
  });
}

std::optional<Account> find(const Database& db, const QString& name) {
  Stmt s(world::db(), "SELECT id, name, kind, rid, builtin, flags, comment FROM accounts WHERE samId = ?1 AND name = ?2");
  s.bind(1, db.id).bind(2, name);
  if (!s.step()) return std::nullopt;
  return Account{s.integer(0), s.text(1), s.text(2), quint32(s.integer(3)), s.integer(4) != 0, quint32(s.integer(5)),
                 s.text(6)};
}

QString sidOf(const Database& db, const Account& a) {
  return (a.builtin ? QString::fromLatin1(security::kBuiltinDomainSid) : db.sid) + QLatin1Char('-') + QString::number(a.rid);
}

Status existsStatus(const QString& kind) {
  if (kind == QLatin1String(kUser)) return NERR_UserExists;
  if (kind == QLatin1String(kGlobal)) return NERR_GroupExists;
  return ERROR_ALIAS_EXISTS;
}

bool validName(const QString& name, int maxLength) {
  static const QString kForbidden = QStringLiteral("\"/\\[]:;|=,+*?<>");
  if (name.isEmpty() || name.size() > maxLength) return false;
  bool onlyDotsAndSpaces = true;
  for (const QChar c : name) {
    if (kForbidden.contains(c) || c.unicode() < 0x20) return false;
    if (c != QLatin1Char('.') && c != QLatin1Char(' ')) onlyDotsAndSpaces = false;
  }
  return !onlyDotsAndSpaces;
}

quint32 takeRid(const Database& db) {
  Stmt s(world::db(), "UPDATE sams SET nextRid = nextRid + 1 WHERE id = ?1 RETURNING nextRid - 1");
  s.bind(1, db.id);
  return s.step() ? quint32(s.integer(0)) : 0;
}

qint64 insert(const Database& db, const Account& a) {
  world::Db& w = world::db();
  Stmt s(w, "INSERT INTO accounts (samId, kind, name, rid, builtin, flags, comment) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  s.bind(1, db.id).bind(2, a.kind).bind(3, a.name).bind(4, a.rid).bind(5, int(a.builtin)).bind(6, a.flags).bind(7, a.comment);
  s.exec();
  const qint64 id = w.lastInsertId();
  if (!db.directoryDn.isEmpty()) {
    Account linked = a;
    linked.id = id;
    world::createAccountObject(w, db.domainId, db.directoryDn, refOf(linked));
  }
  return id;
}

Status rename(const Database& db, const Account& a, const QString& newName, int maxLength) {
  if (!validName(newName, maxLength)) return a.kind == QLatin1String(kUser) ? NERR_BadUsername : ERROR_INVALID_ACCOUNT_NAME;
  if (const auto other = find(db, newName); other && other->id != a.id) return existsStatus(other->kind);
  Stmt u(world::db(), "UPDATE accounts SET name = ?1 WHERE id = ?2");
  u.bind(1, newName).bind(2, a.id).exec();
  Account renamed = a;
  renamed.name = newName;
  world::renameAccountObject(world::db(), refOf(renamed));
  return NERR_Success;
}

void remove(const Database& db, const Account& a) {
  world::Db& w = world::db();
  const QString sid = sidOf(db, a);
  world::deleteAccountObject(w, a.id);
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
  Stmt s(world::db(), "SELECT s.id, d.sid FROM sams s JOIN domains d ON d.id = s.domainId WHERE d.netbios = ?1 "
                      "UNION ALL SELECT s.id, c.sid FROM sams s JOIN computers c ON c.id = s.computerId WHERE c.name = ?1");
  s.bind(1, name);
  if (!s.step()) return std::nullopt;
  return std::make_pair(s.integer(0), s.text(1));
}

// The domain database of the computer that owns db (none for a domain's own).
std::optional<std::pair<qint64, QString>> domainOf(const Database& db) {
  Stmt s(world::db(), "SELECT c.domain FROM sams s JOIN computers c ON c.id = s.computerId WHERE s.id = ?1");
  s.bind(1, db.id);
  if (!s.step()) return std::nullopt;
  return databaseNamed(s.text(0));
}

}  // namespace

QString memberSid(const Database& db, const QString& text) {
  QString domain, name = text;
  if (const qsizetype slash = text.indexOf(QLatin1Char('\\')); slash >= 0) {
    domain = text.left(slash);
    name = text.mid(slash + 1);
  }
  if (const auto* w = security::wellKnownByName(domain, name)) return QString::fromLatin1(w->sid);
  std::vector<std::pair<qint64, QString>> candidates;
  if (domain.isEmpty()) {
    candidates.emplace_back(db.id, db.sid);
    if (const auto d = domainOf(db)) candidates.push_back(*d);
  } else if (const auto d = databaseNamed(domain)) {
    candidates.push_back(*d);
  }
  for (const auto& [samId, samSid] : candidates) {
    Stmt s(world::db(), "SELECT rid FROM accounts WHERE samId = ?1 AND name = ?2 AND kind IN ('user', 'global')");
    s.bind(1, samId).bind(2, name);
    if (s.step()) return samSid + QLatin1Char('-') + QString::number(s.integer(0));
  }
  return QString();
}

bool addMember(qint64 groupId, const QString& sid) {
  Stmt s(world::db(), "INSERT OR IGNORE INTO members (groupId, sid) VALUES (?1, ?2)");
  s.bind(1, groupId).bind(2, sid).exec();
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
  p.next = start;
  if (countTotal) {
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
      p.more = true;
      break;
    }
    p.next = quint32(row.id + 1);
  }
  return p;
}

}  // namespace platform::net::sam
