/*
 * Runs the SQL behind the network calls: lookups and changes on computers, domains, shares,
 * sessions, open files, messages and AT jobs. A Target is turned into a computer's row id, which
 * then keys the query. A lookup that finds no row answers with an empty optional, string or list.
 * Share edits, ended sessions and closed files return before the commit when nothing matched, so
 * callers learn of a miss from the result. Computer rows and the last browse list of each thread
 * are kept between calls.
 */
#include "platform/net/netstore_p.h"

#include "platform/world/db.h"
#include "platform/world/unchangedcache_p.h"

namespace platform::net::store {

namespace {

using world::Stmt;

world::Db& db() { return world::db(); }

std::optional<Computer> computerRow(qint64 id) {
  // Most calls ask for their computer's row, and a report makes thousands.
  static world::UnchangedCache<qint64, std::optional<Computer>> kept;
  // A missing computer is an answer too: the lambda hands nullopt to the cache just as it hands
  // over a row.
  return kept.get(id, [&]() -> std::optional<Computer> {
    Stmt s(db(), "SELECT platformId, name, os, comment, domain, serverType, hasMessenger, hasRas, netSpeed, netDelay, "
                 "netFlags FROM computers WHERE id = ?1");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    Computer c;
    c.platformId = quint32(s.integer("platformId"));
    c.name = s.text("name");
    c.os = s.text("os");
    c.comment = s.text("comment");
    c.domain = s.text("domain");
    c.serverType = quint32(s.integer("serverType"));
    c.hasMessenger = s.integer("hasMessenger") != 0;
    c.hasRas = s.integer("hasRas") != 0;
    c.netSpeed = s.integer("netSpeed");
    c.netDelay = s.integer("netDelay");
    c.netFlags = s.integer("netFlags");
    return c;
  });
}

std::optional<Clock> clockRow(qint64 id) {
  Stmt s(db(), "SELECT clockOffset, tzBias, tzDaylightBias, tzDaylightStart, tzStandardStart FROM computers WHERE id = ?1");
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  // Clock is filled by position, so this order must follow its fields in netstore_p.h. The three
  // integers could change places without a compile error.
  return Clock{s.integer("clockOffset"), s.integer("tzBias"), s.integer("tzDaylightBias"), s.text("tzDaylightStart"),
               s.text("tzStandardStart")};
}

// Runs a change of one share row; false when there is none.
bool changeShare(const world::Target& t, const QString& name, const char* sql, const std::function<void(Stmt&)>& bind) {
  // The SQL passed in must use ?1 for the computer and ?2 for the share name; bind fills whatever
  // the statement adds from ?3 on.
  world::Transaction tx(db());
  Stmt s(db(), sql);
  s.bind(1, world::rowId(t)).bind(2, name);
  bind(s);
  s.exec();
  // SQLite counts the rows an UPDATE matched, even when the values stay the same, so storing an
  // unchanged remark still answers true. On zero the transaction is left uncommitted.
  if (db().changes() == 0) return false;
  tx.commit();
  return true;
}

}  // namespace

std::optional<Computer> computer(const world::Target& t) { return computerRow(world::rowId(t)); }

std::optional<Computer> localComputer() { return computerRow(world::localComputerId()); }

void setHidden(const world::Target& t, bool hidden) {
  world::Transaction tx(db());
  Stmt(db(), "UPDATE computers SET hidden = ?2 WHERE id = ?1").bind(1, world::rowId(t)).bind(2, int(hidden)).exec();
  tx.commit();
}

// A computer without a row gets the default clock: no offset, bias 0 and no daylight time.
// localClock keeps that case apart as nullopt.
Clock clockOf(const world::Target& t) { return clockRow(world::rowId(t)).value_or(Clock{}); }

std::optional<Clock> localClock() { return clockRow(world::localComputerId()); }

std::optional<LoggedOnUser> loggedOnUser() {
  Stmt s(db(), "SELECT domain, user FROM local WHERE id = 1");
  if (!s.step()) return std::nullopt;
  return LoggedOnUser{s.text("domain"), s.text("user")};
}

QStringList domainNames() {
  // Workgroups have no row in domains and come from their member computers. UNION drops repeats,
  // so a domain that has both a row and members is listed once.
  Stmt s(db(), "SELECT name FROM (SELECT netbios AS name FROM domains UNION SELECT domain FROM computers "
               "WHERE domain <> '') ORDER BY name COLLATE NOCASE");
  QStringList names;
  while (s.step()) names << s.text("name");
  return names;
}

bool domainKnown(const QString& domain) {
  Stmt s(db(), "SELECT 1 FROM domains WHERE netbios = ?1 UNION ALL SELECT 1 FROM computers WHERE domain = ?1 LIMIT 1");
  s.bind(1, domain);
  return s.step();
}

std::vector<BrowseEntry> browseList(const QString& domain, quint32 typeBits) {
  // A browse list is asked for again and again with a growing buffer until it
  // fits: the last one read is kept while the world is unchanged.
  struct Cache {
    // All bits set stands for "nothing kept yet", so the first call on a thread goes to the
    // database.
    quint64 counter = ~quint64(0);
    QString domain;
    quint32 typeBits = 0;
    std::vector<BrowseEntry> list;
  };
  // One cache for each thread, so no lock is needed; a call with another domain or other bits
  // replaces the list.
  thread_local Cache cache;
  // Taken before the query: if the world changes while the rows are read, the list is filed under
  // the older count and the next call reads again.
  const quint64 now = db().changeCounter();
  if (cache.counter == now && cache.typeBits == typeBits && cache.domain.compare(domain, Qt::CaseInsensitive) == 0)
    return cache.list;
  // One common bit is enough: typeBits 24 takes computers with 8, with 16 or with both, while
  // typeBits 0 takes none.
  Stmt s(db(), "SELECT platformId, name FROM computers WHERE domain = ?1 AND hidden = 0 AND (serverType & ?2) <> 0 "
               "ORDER BY name");
  s.bind(1, domain).bind(2, qint64(typeBits));
  std::vector<BrowseEntry> list;
  while (s.step()) list.push_back({quint32(s.integer("platformId")), s.text("name")});
  cache = {now, domain, typeBits, list};
  return list;
}

QString controllerOf(const QString& domain, quint32 typeBits) {
  // The comparison gives 0 for a computer with bit 8 and 1 for the others, so the primary
  // controller sorts first and names decide the rest. With typeBits 24, B of type 8 comes before A
  // of type 16.
  Stmt s(db(), "SELECT name FROM computers WHERE domain = ?1 AND (serverType & ?2) <> 0 AND reachable = 1 "
               "ORDER BY (serverType & 8) = 0, name LIMIT 1");
  s.bind(1, domain).bind(2, qint64(typeBits));
  return s.step() ? s.text("name") : QString();
}

QString primaryControllerOf(const QString& name) {
  // Reachability isn't asked here, unlike in controllerOf, so the answer may be a computer that is
  // down. If several members carry bit 8, the lowest id wins.
  Stmt d(db(), "SELECT c.name FROM domains d JOIN computers c ON c.domain = d.netbios AND (c.serverType & 8) != 0 "
               "WHERE d.netbios = ?1 OR d.dns = ?1 ORDER BY c.id LIMIT 1");
  d.bind(1, name);
  return d.step() ? d.text("name") : QString();
}

std::optional<ShareInfo2> share(const world::Target& t, const QString& name) {
  Stmt s(db(), "SELECT name, type, comment, maxUses, currentUses, path FROM shares WHERE computerId = ?1 AND name = ?2");
  s.bind(1, world::rowId(t)).bind(2, name);
  if (!s.step()) return std::nullopt;
  ShareInfo2 out;
  out.name = s.text("name");
  out.type = quint32(s.integer("type"));
  out.remark = s.text("comment");
  out.maxUses = quint32(s.integer("maxUses"));
  out.currentUses = quint32(s.integer("currentUses"));
  out.path = s.text("path");
  return out;
}

std::optional<quint32> shareTypeOf(const world::Target& t, const QString& device, const QString& path) {
  // name = ?2 is 1 for a share found by name and 0 for one found by path, so descending order puts
  // the name first. The path <> '' test keeps shares without a path from matching an empty
  // argument.
  Stmt s(db(), "SELECT type FROM shares WHERE computerId = ?1 AND (name = ?2 OR (path <> '' AND upper(path) = upper(?3))) "
               "ORDER BY name = ?2 DESC LIMIT 1");
  s.bind(1, world::rowId(t)).bind(2, device).bind(3, path);
  if (!s.step()) return std::nullopt;
  return quint32(s.integer("type"));
}

bool onVolume(const world::Target& t, const QString& path) {
  Stmt s(db(), "SELECT count(*) AS volumes, sum(upper(root) = upper(?2)) AS matching FROM volumes WHERE computerId = ?1");
  // The first three characters are the drive root: "C:\Data" is looked up as "C:\".
  s.bind(1, world::rowId(t)).bind(2, path.left(3));
  // The volume count is tested before the matches because sum over no rows is NULL. A computer
  // that lists no volumes therefore accepts any path.
  return !s.step() || s.integer("volumes") == 0 || s.integer("matching") > 0;
}

bool setShare(const world::Target& t, const QString& name, const QString& path, const QString& remark, quint32 maxUses) {
  return changeShare(t, name, "UPDATE shares SET path = ?3, comment = ?4, maxUses = ?5 WHERE computerId = ?1 AND name = ?2",
                     [&](Stmt& s) { s.bind(3, path).bind(4, remark).bind(5, maxUses); });
}

bool setShareRemark(const world::Target& t, const QString& name, const QString& remark) {
  return changeShare(t, name, "UPDATE shares SET comment = ?3 WHERE computerId = ?1 AND name = ?2",
                     [&](Stmt& s) { s.bind(3, remark); });
}

bool setShareMaxUses(const world::Target& t, const QString& name, quint32 maxUses) {
  return changeShare(t, name, "UPDATE shares SET maxUses = ?3 WHERE computerId = ?1 AND name = ?2",
                     [&](Stmt& s) { s.bind(3, maxUses); });
}

bool deleteShare(const world::Target& t, const QString& name) {
  return changeShare(t, name, "DELETE FROM shares WHERE computerId = ?1 AND name = ?2", [](Stmt&) {});
}

bool addShare(const world::Target& t, const QString& name, const QString& path, const QString& remark, quint32 maxUses) {
  // OR IGNORE turns a clash with an existing row into an insert of nothing, which changes() then
  // reports as 0. It is a single statement, so it needs no transaction of its own to be all or
  // nothing.
  Stmt s(db(), "INSERT OR IGNORE INTO shares (computerId, name, type, path, comment, maxUses, hasDacl) VALUES (?1, ?2, 0, ?3, ?4, ?5, 0)");
  s.bind(1, world::rowId(t)).bind(2, name).bind(3, path).bind(4, remark).bind(5, maxUses).exec();
  return db().changes() > 0;
}

std::optional<Credentials> logonAccount(const world::Target& t, const QString& domain, const QString& name) {
  // The account databases: the computer's own (its domain's on a controller)
  // and its domain's; "DOMAIN\name" names one of them by the domain's or the computer's name.
  const char* databases =
      domain.isEmpty()
          ? "SELECT s.id FROM sams s WHERE s.computerId = ?1 "
            "UNION ALL SELECT s.id FROM sams s JOIN domains d ON s.domainId = d.id "
            "  JOIN computers c ON c.domain = d.netbios WHERE c.id = ?1"
          : "SELECT s.id FROM sams s JOIN domains d ON s.domainId = d.id JOIN computers c ON c.domain = d.netbios "
            "  WHERE c.id = ?1 AND (d.netbios = ?2 OR ((c.serverType & 24) <> 0 AND c.name = ?2)) "
            "UNION ALL SELECT s.id FROM sams s JOIN computers c ON s.computerId = c.id WHERE c.id = ?1 AND c.name = ?2";
  // One of the two fixed texts above replaces %1; the domain and name go in as bound values. In
  // the second text 24 is 8 + 16, the controller bits: a controller's own name selects its
  // domain's database as well.
  const QByteArray sql = QStringLiteral("SELECT a.password, a.flags FROM accounts a WHERE a.kind = 'user' AND a.name = ?3 "
                                        "AND a.samId IN (%1) LIMIT 1").arg(QLatin1String(databases)).toUtf8();
  Stmt s(db(), sql.constData());
  // The text for an empty domain has no ?2, but ?3 is there, so SQLite still numbers a second
  // parameter and binding it is valid.
  s.bind(1, world::rowId(t)).bind(2, domain).bind(3, name);
  if (!s.step()) return std::nullopt;
  return Credentials{s.text("password"), quint32(s.integer("flags"))};
}

QStringList endSessions(const world::Target& t, const QString& client, const QString& user) {
  world::Transaction tx(db());
  QStringList ended;
  {
    // RETURNING gives one row for each deleted session, so a user with two ended sessions is
    // listed twice. The braces end this statement before the next ones and the commit.
    Stmt del(db(), "DELETE FROM sessions WHERE computerId = ?1 AND (?2 = '' OR client = ?2) AND (?3 = '' OR user = ?3) "
                   "RETURNING user");
    del.bind(1, world::rowId(t)).bind(2, client).bind(3, user);
    while (del.step()) ended << del.text("user");
  }
  if (ended.isEmpty()) return ended;
  // Files belong to a user, not to one session. If ann is connected from PC1 and PC2 and only
  // PC1's session ends, her files stay open; once both are gone they are deleted. A repeated user
  // finds nothing left the second time.
  Stmt close(db(), "DELETE FROM openfiles WHERE computerId = ?1 AND user = ?2 AND "
                   "NOT EXISTS (SELECT 1 FROM sessions WHERE computerId = ?1 AND user = ?2)");
  for (const QString& u : ended) close.bind(1, world::rowId(t)).bind(2, u).exec();
  tx.commit();
  return ended;
}

bool closeFile(const world::Target& t, quint32 fileId) {
  world::Transaction tx(db());
  Stmt(db(), "DELETE FROM openfiles WHERE computerId = ?1 AND fileId = ?2").bind(1, world::rowId(t)).bind(2, fileId).exec();
  if (db().changes() == 0) return false;
  tx.commit();
  return true;
}

int deliverMessage(const QString& name, bool wholeDomain, const QString& sender, const QString& text, qint64 nowMs) {
  // Downtime includes its start but not its end: with downFrom 1000 and downUntil 2000, a message
  // at 1000 is left out and one at 2000 arrives. A downFrom of 0 means no downtime, a downUntil of
  // 0 one without an end.
  Stmt s(db(), wholeDomain ? "SELECT id FROM computers WHERE domain = ?1 AND reachable = 1 AND hasMessenger = 1 "
                             "AND NOT (downFrom > 0 AND ?2 >= downFrom AND (downUntil = 0 OR ?2 < downUntil))"
                           : "SELECT id FROM computers WHERE (name = ?1 OR loggedOnUser = ?1) AND reachable = 1 "
                             "AND hasMessenger = 1 AND NOT (downFrom > 0 AND ?2 >= downFrom AND (downUntil = 0 OR ?2 < downUntil))");
  s.bind(1, name).bind(2, nowMs);
  // Messages store whole seconds, rounded down: 61999 becomes 61. The downtime test above works in
  // milliseconds.
  const qint64 sent = nowMs / 1000;
  // The ids are collected first, so the SELECT has run to its end before the inserts begin. A
  // computer that matches by both name and user is one row and gets one message.
  std::vector<qint64> inboxes;
  while (s.step()) inboxes.push_back(s.integer("id"));
  if (inboxes.empty()) return 0;
  world::Transaction tx(db());
  Stmt put(db(), "INSERT INTO messages (computerId, sender, text, sent) VALUES (?1, ?2, ?3, ?4)");
  for (qint64 id : inboxes) put.bind(1, id).bind(2, sender).bind(3, text).bind(4, sent).exec();
  tx.commit();
  return int(inboxes.size());
}

quint32 addAtJob(const world::Target& t, const AtInfo& job) {
  world::Transaction tx(db());
  // One above the highest number: jobs 1, 2 and 5 give 6, and no jobs give 1. Gaps aren't filled,
  // but the number of a deleted last job is used again.
  Stmt next(db(), "SELECT ifnull(max(jobId), 0) + 1 AS next FROM atjobs WHERE computerId = ?1");
  next.bind(1, world::rowId(t));
  const quint32 id = next.step() ? quint32(next.integer("next")) : 1;
  Stmt(db(), "INSERT INTO atjobs (computerId, jobId, jobTime, daysOfMonth, daysOfWeek, flags, command) "
             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
      .bind(1, world::rowId(t)).bind(2, id).bind(3, job.jobTime).bind(4, job.daysOfMonth)
      .bind(5, int(job.daysOfWeek)).bind(6, int(job.flags)).bind(7, job.command).exec();
  tx.commit();
  return id;
}

int deleteAtJobs(const world::Target& t, quint32 minJobId, quint32 maxJobId) {
  world::Transaction tx(db());
  // BETWEEN includes both ends: 3 to 3 deletes one job, and a minimum above the maximum deletes
  // none.
  Stmt(db(), "DELETE FROM atjobs WHERE computerId = ?1 AND jobId BETWEEN ?2 AND ?3")
      .bind(1, world::rowId(t)).bind(2, minJobId).bind(3, maxJobId).exec();
  // Read straight after the DELETE, since changes() tells of the latest statement that changed
  // rows.
  const int deleted = db().changes();
  if (deleted) tx.commit();
  return deleted;
}

void forEachAtJob(const world::Target& t, quint32 skip, const std::function<void(AtEnum&&)>& take) {
  // SQLite accepts OFFSET only behind a LIMIT, and -1 means no limit. skip counts rows, not job
  // numbers: with jobs 2, 5 and 9, a skip of 1 starts at job 5.
  Stmt s(db(), "SELECT jobId, jobTime, daysOfMonth, daysOfWeek, flags, command FROM atjobs "
               "WHERE computerId = ?1 ORDER BY jobId LIMIT -1 OFFSET ?2");
  s.bind(1, world::rowId(t)).bind(2, skip);
  while (s.step()) {
    AtEnum job;
    job.jobId = quint32(s.integer("jobId"));
    job.jobTime = quint32(s.integer("jobTime"));
    job.daysOfMonth = quint32(s.integer("daysOfMonth"));
    job.daysOfWeek = quint8(s.integer("daysOfWeek"));
    job.flags = quint8(s.integer("flags"));
    job.command = s.text("command");
    // take runs while the SELECT is still open, so it shouldn't change atjobs: later rows might or
    // might not show the change.
    take(std::move(job));
  }
}

}  // namespace platform::net::store
