/*
 * Answers questions about computers, domains, accounts, sessions and printers with one SQL
 * statement per question, copying the rows into plain structs. Account questions first go through
 * samOf, which picks the account database a computer answers from; full SIDs are then rebuilt from
 * that database's SID and each row's relative identifier. samOf, domainNamed, controllerOf and
 * accountOn keep their answers in static caches, while the others query on each call. A name that
 * is not found gives nullopt, an empty string or an empty list rather than an error.
 */
#include "platform/adsi/ntstore_p.h"

#include "platform/security/wellknown_p.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "platform/world/unchangedcache_p.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform::adsi::ntstore {

using world::Stmt;

namespace {

world::Db& db() { return world::db(); }

// The account database a computer answers from: its domain's on a controller.
constexpr const char* kSamOfComputer =
    "SELECT m.id, ifnull(d.sid, c.sid) FROM computers c "
    "LEFT JOIN domains d ON d.netbios = c.domain AND c.productType = 2 AND d.kind <> 'workgroup' "
    "JOIN sams m ON (d.id IS NOT NULL AND m.domainId = d.id) OR (d.id IS NULL AND m.computerId = c.id) "
    "WHERE c.name = ?1";

// Reads columns by position, so a query handed to it must select id, name, kind, rid, builtin and
// comment in that order. With database SID S-1-5-21-1-2-3 and rid 1001 the account's SID becomes
// S-1-5-21-1-2-3-1001; a built-in account gets the built-in domain's SID in front instead.
Account readAccount(const Stmt& s, const QString& databaseSid) {
  Account a;
  a.id = s.integer(0);
  a.name = s.text(1);
  a.kind = s.text(2);
  const bool builtin = s.integer(4) != 0;
  a.sid = (builtin ? QString::fromLatin1(security::kBuiltinDomainSid) : databaseSid) + QLatin1Char('-') + QString::number(s.integer(3));
  a.comment = s.text(5);
  return a;
}

// The relative identifier of sid within the database of databaseSid; -1
// when sid is of another database.
qint64 ridIn(const QString& databaseSid, const QString& sid) {
  // The dash belongs to the prefix: without it S-1-5-21-1-2-34-500 would seem to lie in database
  // S-1-5-21-1-2-3.
  if (databaseSid.isEmpty() || !sid.startsWith(databaseSid + QLatin1Char('-'))) return -1;
  bool ok = false;
  // What follows the prefix must be a single number. A rest such as "7-500" fails to convert and
  // also gives -1.
  const qint64 rid = sid.mid(databaseSid.size() + 1).toLongLong(&ok);
  return ok ? rid : -1;
}

// A controller of a real domain gets the domain's database and SID; a workstation of that same
// domain, or a computer in a workgroup, gets its own. False means that no database was found, and
// then samId and sid are left as they were.
bool samOf(const QString& computer, qint64& samId, QString& sid) {
  static world::UnchangedCache<QString, std::optional<std::pair<qint64, QString>>> kept;
  const auto found = kept.get(computer, [&]() -> std::optional<std::pair<qint64, QString>> {
    Stmt s(db(), kSamOfComputer);
    s.bind(1, computer);
    if (!s.step()) return std::nullopt;
    return std::pair{s.integer(0), s.text(1)};
  });
  if (!found) return false;
  samId = found->first;
  sid = found->second;
  return true;
}

}  // namespace

std::optional<Domain> domainNamed(const QString& name) {
  static world::UnchangedCache<QString, std::optional<Domain>> kept;
  return kept.get(name, [&]() -> std::optional<Domain> {
    Stmt s(db(), "SELECT netbios, kind FROM domains WHERE netbios = ?1");
    s.bind(1, name);
    if (!s.step()) return std::nullopt;
    return Domain{s.text(0), s.text(1)};
  });
}

QString controllerOf(const QString& domain) {
  static world::UnchangedCache<QString, QString> kept;
  return kept.get(domain, [&] {
    // The comparison gives 0 when bit 8 is set and 1 when it is not, so a marked controller sorts
    // first: serverType 24 gives 0, 16 gives 1. The name settles ties, which keeps the choice
    // stable.
    Stmt s(db(), "SELECT name FROM computers WHERE domain = ?1 AND productType = 2 ORDER BY (serverType & 8) = 0, name LIMIT 1");
    s.bind(1, domain);
    // A domain without a controller gives an empty string, which the caller has to test for.
    return s.step() ? s.text(0) : QString();
  });
}

std::optional<Computer> computerNamed(const QString& name) {
  Stmt s(db(), "SELECT name, domain, os, productType FROM computers WHERE name = ?1");
  s.bind(1, name);
  if (!s.step()) return std::nullopt;
  // The value 2 marks a controller here, in controllerOf and in kSamOfComputer; the three have to
  // agree.
  return Computer{s.text(0), s.text(1), s.text(2), s.integer(3) == 2};
}

QStringList computersOf(const QString& domain) {
  Stmt s(db(), "SELECT name FROM computers WHERE domain = ?1 ORDER BY name");
  s.bind(1, domain);
  QStringList out;
  while (s.step()) out << s.text(0);
  return out;
}

std::optional<Account> accountOn(const QString& computer, const QString& name) {
  // An account is bound and then asked for its groups: the last few are kept.
  static world::UnchangedCache<std::pair<QString, QString>, std::optional<Account>> kept(16);
  // The key needs both parts, because the same account name can exist in the databases of several
  // computers.
  return kept.get({computer, name}, [&]() -> std::optional<Account> {
    qint64 samId = 0;
    QString sid;
    // An unknown computer and an unknown account give the same answer, so a caller cannot tell
    // them apart from it.
    if (!samOf(computer, samId, sid)) return std::nullopt;
    Stmt s(db(), "SELECT id, name, kind, rid, builtin, comment FROM accounts WHERE samId = ?1 AND name = ?2");
    s.bind(1, samId).bind(2, name);
    if (!s.step()) return std::nullopt;
    return readAccount(s, sid);
  });
}

// Joins two sources: groups with a member row for sid, and the primary group. UNION drops
// duplicates, so a primary group that also has a member row comes out once. ORDER BY 2 sorts by
// the second column, the name.
std::vector<Account> groupsHolding(const QString& computer, const QString& sid) {
  std::vector<Account> out;
  qint64 samId = 0;
  QString databaseSid;
  if (!samOf(computer, samId, databaseSid)) return out;
  // The member's few rows first: walking the database's accounts in name
  // order instead grows with the domain. A user of this database is also in
  // its primary group, which holds it without a member row.
  Stmt s(db(), "SELECT a.id, a.name, a.kind, a.rid, a.builtin, a.comment FROM members m CROSS JOIN accounts a ON a.id = m.groupId "
               "WHERE m.sid = ?1 AND a.samId = ?2 "
               "UNION SELECT g.id, g.name, g.kind, g.rid, g.builtin, g.comment FROM accounts u CROSS JOIN accounts g "
               "ON g.samId = u.samId AND g.builtin = 0 AND g.rid = u.primaryGroup "
               "WHERE u.samId = ?2 AND u.builtin = 0 AND u.rid = ?3 AND u.kind = 'user' AND g.kind = 'global' ORDER BY 2");
  // A SID of another database, such as a domain user held by a workstation's local group, turns
  // into rid -1 here, so it is looked for through its member rows and not mistaken for a local
  // user with the same last number.
  s.bind(1, sid).bind(2, samId).bind(3, ridIn(databaseSid, sid));
  while (s.step()) out.push_back(readAccount(s, databaseSid));
  return out;
}

QStringList primaryMemberSids(const Account& group) {
  QStringList out;
  // Only a global group can be a primary group, so other kinds are answered without a query.
  if (group.kind != QLatin1String("global")) return out;
  // Cutting the last part off the group's SID gives the prefix its users share: S-1-5-21-1-2-3-513
  // leaves S-1-5-21-1-2-3.
  const QString databaseSid = group.sid.left(group.sid.lastIndexOf(QLatin1Char('-')));
  Stmt s(db(), "SELECT u.rid FROM accounts g CROSS JOIN accounts u ON u.samId = g.samId AND u.builtin = 0 AND u.primaryGroup = g.rid "
               "WHERE g.id = ?1 AND u.kind = 'user' ORDER BY u.name");
  s.bind(1, group.id);
  while (s.step()) out << databaseSid + QLatin1Char('-') + QString::number(s.integer(0));
  return out;
}

bool holdsAsPrimaryGroup(const Account& group, const QString& sid) {
  if (group.kind != QLatin1String("global")) return false;
  const qsizetype dash = group.sid.lastIndexOf(QLatin1Char('-'));
  Stmt s(db(), "SELECT 1 FROM accounts g CROSS JOIN accounts u ON u.samId = g.samId AND u.builtin = 0 AND u.rid = ?2 "
               "WHERE g.id = ?1 AND u.kind = 'user' AND u.primaryGroup = g.rid");
  // The whole SID is checked against the group's database before its rid is used, so
  // S-1-5-21-9-9-9-1001 does not pass for user 1001 of this one.
  s.bind(1, group.id).bind(2, ridIn(group.sid.left(dash), sid));
  return s.step();
}

std::vector<Session> sessionsOf(const QString& computer) {
  Stmt s(db(), "SELECT s.client, s.user, s.seconds, s.idleSeconds FROM sessions s JOIN computers c ON c.id = s.computerId "
               "WHERE c.name = ?1 ORDER BY s.id");
  s.bind(1, computer);
  std::vector<Session> out;
  while (s.step()) out.push_back({s.text(0), s.text(1), s.integer(2), s.integer(3)});
  return out;
}

std::vector<OpenFile> openFilesOf(const QString& computer) {
  Stmt s(db(), "SELECT f.fileId, f.path, f.user, f.locks FROM openfiles f JOIN computers c ON c.id = f.computerId "
               "WHERE c.name = ?1 ORDER BY f.fileId");
  s.bind(1, computer);
  std::vector<OpenFile> out;
  while (s.step()) out.push_back({s.integer(0), s.text(1), s.text(2), s.integer(3)});
  return out;
}

namespace {

// Stops before the WHERE clause so that each query can append its own as an adjacent literal. The
// number of jobs is counted at query time, and its alias is needed because readPrinter fetches
// columns by name.
#define PRINTER_SELECT                                                                                      \
  "SELECT p.name, p.shareName, p.driver, p.port, p.location, p.comment, p.status, p.priority, p.datatype, " \
  "p.printProcessor, p.startTime, p.untilTime, (SELECT count(*) FROM printjobs j WHERE j.printerId = p.id) AS jobs " \
  "FROM printers p JOIN computers c ON c.id = p.computerId "

Printer readPrinter(const Stmt& s) {
  // The order here follows the members of Printer, not the SELECT: jobs comes after priority
  // although it is selected last.
  return Printer{s.text("name"), s.text("shareName"), s.text("driver"), s.text("port"), s.text("location"), s.text("comment"),
                 s.integer("status"), s.integer("priority"), s.integer("jobs"), s.text("datatype"), s.text("printProcessor"),
                 s.integer("startTime"), s.integer("untilTime")};
}

}  // namespace

std::vector<Printer> printersOf(const QString& computer) {
  Stmt s(db(), PRINTER_SELECT "WHERE c.name = ?1 ORDER BY p.name");
  s.bind(1, computer);
  std::vector<Printer> out;
  while (s.step()) out.push_back(readPrinter(s));
  return out;
}

std::optional<Printer> printerNamed(const QString& computer, const QString& name) {
  // A printer answers to its share name too. The test for an empty share name keeps an empty
  // request from matching a printer that is not shared.
  Stmt s(db(), PRINTER_SELECT "WHERE c.name = ?1 AND (p.name = ?2 OR (p.shareName <> '' AND p.shareName = ?2))");
  s.bind(1, computer).bind(2, name);
  if (!s.step()) return std::nullopt;
  return readPrinter(s);
}

namespace {

// Takes ?1 and ?2 for computer and printer, so a statement using it numbers its own parameters
// from ?3. It matches the printer's name only: after a lookup by share name, pass on
// Printer::name. With no match it yields NULL, which equals no id, so updates and deletes change
// nothing.
constexpr const char* kPrinterOf =
    "(SELECT p.id FROM printers p JOIN computers c ON c.id = p.computerId WHERE c.name = ?1 AND p.name = ?2)";

}  // namespace

void setPrinterStatus(const QString& computer, const QString& name, qint64 status) {
  Stmt s(db(), (QByteArray("UPDATE printers SET status = ?3 WHERE id = ") + kPrinterOf).constData());
  s.bind(1, computer).bind(2, name).bind(3, status).exec();
}

// Writes all eight fields at once, so p should be a printer read beforehand and then altered; a
// field left at its default overwrites the stored one. The name serves as the key, and share name,
// port, status and jobs are not written.
void setPrinterFields(const QString& computer, const Printer& p) {
  Stmt s(db(), (QByteArray("UPDATE printers SET location = ?3, comment = ?4, priority = ?5, driver = ?6, datatype = ?7, "
                           "printProcessor = ?8, startTime = ?9, untilTime = ?10 WHERE id = ") +
                kPrinterOf)
                   .constData());
  s.bind(1, computer).bind(2, p.name).bind(3, p.location).bind(4, p.comment).bind(5, p.priority).bind(6, p.driver);
  s.bind(7, p.datatype).bind(8, p.printProcessor).bind(9, p.startTime).bind(10, p.untilTime).exec();
}

QStringList printProcessorsOf(const QString& computer) {
  Stmt s(db(), "SELECT printProcessors FROM computers WHERE name = ?1");
  s.bind(1, computer);
  QStringList out;
  if (!s.step()) return out;
  // The column holds a JSON array. Text that does not parse, or is not an array, gives an empty
  // list, and an element that is not a string gives an empty string.
  for (const QJsonValue v : QJsonDocument::fromJson(s.text("printProcessors").toUtf8()).array()) out << v.toString();
  return out;
}

std::vector<PrintJob> printJobsOf(const QString& computer, const QString& printer) {
  Stmt s(db(), (QByteArray("SELECT jobId, status, size, pages, submitted, priority, document, user, machine FROM printjobs "
                           "WHERE printerId = ") +
                kPrinterOf + " ORDER BY jobId")
                   .constData());
  s.bind(1, computer).bind(2, printer);
  std::vector<PrintJob> out;
  // Columns are fetched by name, but the braces fill PrintJob in the order of its members.
  while (s.step())
    out.push_back({s.integer("jobId"), s.integer("status"), s.integer("size"), s.integer("pages"), s.integer("submitted"),
                   s.integer("priority"), s.text("document"), s.text("user"), s.text("machine")});
  return out;
}

// Only the job rows go; the printer stays, and its job count is 0 when next read.
void purgePrinter(const QString& computer, const QString& name) {
  Stmt s(db(), (QByteArray("DELETE FROM printjobs WHERE printerId = ") + kPrinterOf).constData());
  s.bind(1, computer).bind(2, name).exec();
}

QStringList sharesOf(const QString& computer) {
  // The low byte of the type is the kind of share, 0 for a disk, and higher bits are flags. So
  // 0x80000000, a special disk share, is listed, while 0x80000003 leaves 3 and is not.
  Stmt s(db(), "SELECT s.name FROM shares s JOIN computers c ON c.id = s.computerId WHERE c.name = ?1 AND (s.type & 0xFF) = 0 "
               "ORDER BY s.name");
  s.bind(1, computer);
  QStringList out;
  while (s.step()) out << s.text(0);
  return out;
}

}  // namespace platform::adsi::ntstore
