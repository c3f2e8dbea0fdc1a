#include "platform/world/internal.h"
#include "platform/world/readbatch.h"

#include "platform/world/db.h"
#include "platform/world/dirlookup_p.h"
#include "platform/world/dirnameruns_p.h"
#include "platform/world/faults_p.h"
#include "platform/world/sidetable_p.h"
// The clock is a leaf of the platform: a scheduled downtime is read against it.
#include "platform/runtime/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

namespace platform::world {

namespace {

struct State {
  std::unique_ptr<Db> db;
  qint64 localId = 0;
  QString localName;
  std::vector<CallRecord> calls;
};

State& state() {
  static State s;
  return s;
}

// NetBIOS names are at most 15 characters, DNS names at most 255.
constexpr int kMaxComputerName = 255;

}  // namespace

bool open(const QString& path, QString* error) {
  auto db = Db::open(path, error);
  if (!db) return false;
  qint64 localId = 0;
  QString localName;
  try {
    Stmt s(*db, "SELECT c.id, c.name FROM local l JOIN computers c ON c.name = l.computer WHERE l.id = 1");
    if (s.step()) {
      localId = s.integer(0);
      localName = s.text(1);
    }
  } catch (const DbError& e) {
    if (error) *error = e.message;
    return false;
  }
  if (!localId) {
    if (error) *error = QStringLiteral("%1 does not name its local computer").arg(path);
    return false;
  }
  State& st = state();
  st.db = std::move(db);
  st.localId = localId;
  st.localName = localName;
  return true;
}

namespace {

// Indexes that only listings use are built once after the import of a fresh
// world: filling them row by row costs several times more than sorting once.
// The import itself looks rows up through the others, so they stay; so do
// those of the tables written beside the world, which come with their rows.
// The connection that builds a world makes none of the triggers that keep
// the directory's lookup table and the runs of its names (Db::create): those
// tables are written whole, in order, at the end.
constexpr const char* kDeferredIndexes[] = {"members_sid", "computers_domain", "accounts_kind", "accounts_enumeration"};

// Drops what is deferred, giving the statements that create it again.
std::vector<QByteArray> dropDeferred(Db& db) {
  std::vector<QByteArray> sql;
  for (const char* name : kDeferredIndexes) {
    Stmt s(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1");
    s.bind(1, QString::fromLatin1(name));
    if (!s.step()) continue;
    sql.push_back(s.text(0).toUtf8());
    s.reset();
    db.exec((QByteArray("DROP INDEX ") + name).constData());
  }
  return sql;
}

// Fillers attach directory attributes only to the object they have just
// written, so their table, the largest, is not checked; a fault found in
// another is named as the check over every table names it.
bool referencesHold(Db& db, QString* error) {
  {
    Stmt some(db, "SELECT 1 FROM sqlite_schema t, pragma_foreign_key_check(t.name) "
                  "WHERE t.type = 'table' AND t.name <> 'dirattrs' LIMIT 1");
    if (!some.step()) return true;
  }
  Stmt s(db, "PRAGMA foreign_key_check");
  if (!s.step()) return true;
  if (error) *error = QStringLiteral("the fixture left a %1 row without its %2").arg(s.text(0), s.text(2));
  return false;
}

// An existing world may be replaced unless it is write-protected or open
// elsewhere: a world in use would lose what its other users write.
bool replaceable(const QString& path, QString* error) {
  const QFileInfo info(path);
  if (!info.exists()) return true;
  if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)) {
    if (error) *error = QStringLiteral("%1 is write-protected; left as it is").arg(path);
    return false;
  }
  if (Db::inUse(path) && !(state().db && state().db->path() == path)) {
    if (error) *error = QStringLiteral("%1 is open in another program; close it there first").arg(path);
    return false;
  }
  return true;
}

// Starts writing what the file holds so far out to the disk, on a thread of
// its own, while the build goes on: the sync that completes the build then
// finds little left to write. That sync alone makes the file durable and
// says whether it could, so this one's failure is left to it.
std::jthread startWriteback(const QString& path) {
  return std::jthread([file = QFile::encodeName(path)] {
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::close(fd);
  });
}

void removeDatabaseFiles(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral("-wal"));
  QFile::remove(path + QStringLiteral("-shm"));
  QFile::remove(path + QStringLiteral("-journal"));
}

}  // namespace

bool create(const QString& path, const Fill& fill, QString* error) {
  // Build beside the target and move into place only when complete.
  const QString tmp = path + QStringLiteral(".building");
  if (!replaceable(path, error)) return false;
  removeDatabaseFiles(tmp);
  {
    auto db = Db::create(tmp, error);
    if (!db) {
      removeDatabaseFiles(tmp);
      return false;
    }
    bool built = false;
    try {
      // Nobody else sees the file while it is built, and a failed build is thrown
      // away: keep the journal in memory and skip syncing until it is complete.
      // Fillers write parents before children; the references are checked
      // once at the end instead of row by row. The largest tables grow at
      // their ends, and the directory's objects, whose unique names are the
      // largest index written at random, are written beside: a small cache
      // holds the rest of what is written at random (the accounts' names),
      // and memory stays flat in the world's size.
      db->exec("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; PRAGMA cache_size=-8192; PRAGMA foreign_keys=OFF");
      const std::vector<QByteArray> deferred = dropDeferred(*db);
      // The fill writes the directory's objects and their values beside the
      // rest; the rows of the lookup table are gathered from the values there.
      DirLookupRows lookup;
      SideTable values(*db, "dirattrs", [&lookup](const SideCell* row) {
        lookup.add(row[0].integer, row[1].bytes, int(row[2].integer), row[3]);
      });
      SideTable objects(*db, "dirobjects");
      SideTable* const sides[] = {&objects, &values};
      db->setLookupRows(&lookup);
      db->setSideTables({std::begin(sides), std::end(sides)});
      const bool filled = fill(*db, error);
      db->setLookupRows(nullptr);
      db->setSideTables({});
      if (filled)
        for (SideTable* side : sides) side->copyIntoWorld();
      // The largest tables are in; the rest adds little.
      std::jthread writeback = filled ? startWriteback(tmp) : std::jthread();
      if (filled && referencesHold(*db, error)) {
        refillDirectoryLookup(*db, lookup);
        refillDirectoryNameRuns(*db);
        db->exec("INSERT OR IGNORE INTO dirattrnames (name) SELECT DISTINCT name FROM dirattrs");
        // Each index is sorted in parts by worker threads and merged; a small cache
        // keeps each part within the processor's caches. The sorter uses no
        // workers when temporary files are kept in memory, so they are not.
        db->exec("PRAGMA cache_size=-4096; PRAGMA threads=7");
        for (const QByteArray& create : deferred) db->exec(create.constData());
        if (writeback.joinable()) writeback.join();
        db->exec("PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL");
        built = true;
      }
    } catch (const DbError& e) {
      if (error) *error = e.message;
    }
    if (!built) {
      db.reset();
      removeDatabaseFiles(tmp);
      return false;
    }
  }
  QFile::remove(tmp + QStringLiteral("-wal"));
  QFile::remove(tmp + QStringLiteral("-shm"));
  if (state().db && state().db->path() == path) close();
  if (Db::inUse(path)) {
    if (error) *error = QStringLiteral("%1 is open in another program; close it there first").arg(path);
    removeDatabaseFiles(tmp);
    return false;
  }
  // A log left by the old world must not be replayed into the new one. The
  // rename replaces the old file in one step, so a crash leaves one of the two.
  QFile::remove(path + QStringLiteral("-wal"));
  QFile::remove(path + QStringLiteral("-shm"));
  if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
    if (error) *error = QStringLiteral("cannot write %1").arg(path);
    removeDatabaseFiles(tmp);
    return false;
  }
  return true;
}

bool isWorldFile(const QString& path, QString* error) { return Db::open(path, error) != nullptr; }

namespace {

std::vector<void (*)()>& closingHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

}  // namespace

void whenClosing(void (*hook)()) {
  auto& hooks = closingHooks();
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

bool checkPages(QString* error) {
  try {
    Stmt s(db(), "PRAGMA quick_check(1)");
    const QString verdict = s.step() ? s.text(0) : QString();
    if (verdict == QLatin1String("ok")) return true;
    // Named as the store names a damaged world's file.
    const char* file = sqlite3_db_filename(db().handle(), "main");
    if (error) *error = QStringLiteral("the world %1 is damaged: %2").arg(QFile::decodeName(file ? file : ""), verdict.section(QLatin1Char('\n'), 0, 0));
  } catch (const DbError& e) {
    if (error) *error = e.message;
  }
  return false;
}

void close() {
  State& st = state();
  if (st.db)
    for (void (*hook)() : closingHooks()) hook();
  st.db.reset();
  st.localId = 0;
  st.localName.clear();
}

bool isOpen() { return bool(state().db); }

QString currentPath() { return isOpen() ? state().db->path() : QString(); }

Db& db() {
  State& st = state();
  if (!st.db) throw DbError{QStringLiteral("no world is open")};
  return *st.db;
}

Change::Change() : tx_(std::make_unique<Transaction>(db())) {}
Change::~Change() = default;
void Change::commit() { tx_->commit(); }

Snapshot::Snapshot() : read_(std::make_unique<ReadTransaction>(db())) {}
Snapshot::~Snapshot() = default;

ReadBatch::ReadBatch() {
  if (!isOpen()) return;
  try {
    snapshot_ = std::make_unique<Snapshot>();
  } catch (const DbError&) {
    // Without a shared state each read locks for itself.
  }
}

ReadBatch::~ReadBatch() = default;

quint64 changeCounter() { return db().changeCounter(); }

QString defaultWorldPath() {
  QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
  return base + QStringLiteral("/corvana/world.db");
}

QString demoFixturePath() {
  // Installed beside the program's share folder, or in the source tree of a build.
  const QString app = QCoreApplication::applicationDirPath();
  const QStringList candidates = {
      app + QStringLiteral("/../share/corvana/worlds/demo.json"),
      QStringLiteral(CORVANA_SOURCE_DIR "/worlds/demo.json"),
  };
  for (const QString& c : candidates)
    if (QFileInfo::exists(c)) return QFileInfo(c).canonicalFilePath();
  return candidates.last();
}

QString bareName(const QString& server) {
  qsizetype i = 0;
  while (i < server.size() && server[i] == QLatin1Char('\\')) ++i;
  return server.mid(i);
}

void recordCall(const char* call, const QString& server) {
  // Tests read the recent calls; a long-running program must not grow without end.
  constexpr size_t kKept = 4096;
  auto& calls = state().calls;
  if (calls.size() >= kKept) calls.erase(calls.begin(), calls.begin() + kKept / 2);
  calls.push_back({QString::fromLatin1(call), server});
}

const std::vector<CallRecord>& calls() { return state().calls; }

void clearCalls() { state().calls.clear(); }

qint64 localComputerId() { return state().localId; }

QString localComputerName() { return state().localName; }

namespace {
bool faultsInjected();
}  // namespace

Status injectedFault(const char* call, const QString& computer) {
  try {
    if (!faultsInjected()) return 0;
    Db& d = db();
    Stmt s(d, "SELECT id, code, count FROM faults WHERE call = ?1 AND (computer IS NULL OR computer = ?2) "
              "ORDER BY computer IS NULL LIMIT 1");
    s.bind(1, QString::fromLatin1(call)).bind(2, computer);
    if (!s.step()) return 0;
    const qint64 id = s.integer(0);
    const Status code = Status(s.integer(1));
    if (!s.isNull(2)) {
      const qint64 left = s.integer(2) - 1;
      s.reset();
      if (left <= 0) Stmt(d, "DELETE FROM faults WHERE id = ?1").bind(1, id).exec();
      else Stmt(d, "UPDATE faults SET count = ?2 WHERE id = ?1").bind(1, id).bind(2, left).exec();
    }
    return code;
  } catch (const DbError&) {
    return 0;
  }
}

void injectFault(const char* call, const QString& computer, Status code, int count) {
  Stmt s(db(), "INSERT INTO faults (computer, call, code, count) VALUES (?1, ?2, ?3, ?4)");
  s.bind(1, computer.isEmpty() ? QVariant() : QVariant(computer));
  s.bind(2, QString::fromLatin1(call)).bind(3, qint64(code));
  s.bind(4, count > 0 ? QVariant(qint64(count)) : QVariant());
  s.exec();
}

void clearFaults() { Stmt(db(), "DELETE FROM faults").exec(); }

namespace {

// What reach needs of a computer, kept while the world is unchanged: a
// platform call resolves its server argument on every call.
struct ReachCache {
  quint64 counter = ~quint64(0);
  bool faults = false;   // any injected fault at all
  struct Computer {
    qint64 id;
    QString name;
    bool reachable, accessDenied;
    qint64 downFrom, downUntil;   // a scheduled downtime (UTC ms), 0 none
    // Down now: within its downtime by the installed clock.
    bool down() const {
      if (downFrom == 0) return false;
      const qint64 now = runtime::nowUtc().toMSecsSinceEpoch();
      return now >= downFrom && (downUntil == 0 || now < downUntil);
    }
  };
  QHash<QString, std::optional<Computer>> computers;   // by upper-case name
};

ReachCache& reachCache() {
  static ReachCache cache;
  Db& d = db();
  const quint64 counter = d.changeCounter();
  if (cache.counter != counter) {
    cache.counter = counter;
    cache.computers.clear();
    cache.faults = Stmt(d, "SELECT 1 FROM faults LIMIT 1").step();
  }
  return cache;
}

// Whether the world holds any injected fault: most never do, and a fault is
// asked for on every platform call.
bool faultsInjected() { return reachCache().faults; }

std::optional<ReachCache::Computer> findComputer(ReachCache& cache, const QString& name) {
  const QString key = name.toUpper();
  const auto it = cache.computers.constFind(key);
  if (it != cache.computers.constEnd()) return *it;
  Stmt s(db(), "SELECT id, name, reachable, accessDenied, downFrom, downUntil FROM computers WHERE name = ?1 "
               "UNION ALL SELECT id, name, reachable, accessDenied, downFrom, downUntil FROM computers WHERE dns = ?1 LIMIT 1");
  s.bind(1, name);
  std::optional<ReachCache::Computer> found;
  if (s.step())
    found = ReachCache::Computer{s.integer(0), s.text(1), s.integer(2) != 0, s.integer(3) != 0, s.integer(4), s.integer(5)};
  cache.computers.insert(key, found);
  return found;
}

}  // namespace

qint64 rowId(const Target& t) { return t.computerId_; }

Target targetOf(qint64 computerId, const QString& name, bool local) {
  Target t;
  t.computerId_ = computerId;
  t.name = name;
  t.local = local;
  return t;
}

Target localTarget() { return targetOf(localComputerId(), localComputerName(), true); }

// The one place a call reaches its computer: a second backend (a live network)
// would be chosen here and answer targets of its own.
Status reach(const QString& server, const char* call, Target& out) {
  recordCall(call, server);
  if (!isOpen()) return ERROR_BAD_NETPATH;
  const QString name = bareName(server);
  if (name.isEmpty() && !server.isEmpty()) return ERROR_INVALID_NAME;
  if (name.size() > kMaxComputerName || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
    return ERROR_INVALID_NAME;
  try {
    ReachCache& cache = reachCache();
    Target t;
    if (name.isEmpty()) {
      t = localTarget();
    } else {
      const auto c = findComputer(cache, name);
      if (!c) return ERROR_BAD_NETPATH;
      t = targetOf(c->id, c->name, c->id == localComputerId());
      if (!t.local && (!c->reachable || c->down())) return ERROR_BAD_NETPATH;
      if (!t.local && c->accessDenied) return ERROR_ACCESS_DENIED;
    }
    if (cache.faults) {
      if (const Status f = injectedFault(call, t.name)) return f;
    }
    out = t;
    return NERR_Success;
  } catch (const DbError& e) {
    return answerFor<Status>(e, ERROR_BAD_NETPATH, ERROR_BUSY);
  }
}

}  // namespace platform::world
