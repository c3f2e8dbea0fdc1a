#include "platform/world/db.h"
#include "platform/world/sidetable_p.h"
#include "platform/world/world.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <cerrno>
#include <cstring>

namespace platform::world {

namespace {

// "CRVA": marks a SQLite file as a Corvana world.
constexpr int kApplicationId = 0x43525641;
constexpr int kBusyTimeoutMs = 15000;
// A connection is only ever used by the thread that opened it: SQLite need not lock it.
constexpr int kOneThread = SQLITE_OPEN_NOMUTEX;

// Opens a connection. Nothing here reads SQLite's memory statistics, and
// keeping them takes a process-wide lock on every allocation SQLite makes:
// they are off, set before SQLite's first use (later it refuses the setting,
// which changes nothing but the speed).
int openConnection(const QString& path, sqlite3** db, int flags) {
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  Q_UNUSED(configured);
  return sqlite3_open_v2(QFile::encodeName(path).constData(), db, flags | kOneThread, nullptr);
}

// The scripts are compiled into the program; the build names them, in order.
const QStringList& migrationScripts() {
  static const QStringList names = [] {
    QStringList paths;
    for (const char* name : {CORVANA_WORLD_SCHEMA}) paths << QStringLiteral(":/world/") + QLatin1String(name);
    return paths;
  }();
  return names;
}

// SQLite's primary result code of db's last call; a write the system refused
// for want of space counts as a full disk, however SQLite reports it.
int errorCode(sqlite3* db) {
  const int code = sqlite3_errcode(db) & 0xFF;
  return code == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC ? SQLITE_FULL : code;
}

// The world file of db named as damaged, with the one-line reason.
QString damaged(sqlite3* db, const char* reason) {
  const char* file = sqlite3_db_filename(db, "main");
  return QStringLiteral("the world %1 is damaged: %2").arg(QFile::decodeName(file ? file : ""), QString::fromUtf8(reason));
}

// What went wrong in db's last call, busy and a full disk said in words a
// user can act on.
QString errorText(sqlite3* db, const char* message) {
  const int code = errorCode(db);
  if (code == SQLITE_BUSY)
    return QStringLiteral("the world is busy: another program held its write lock for more than %1 seconds").arg(kBusyTimeoutMs / 1000);
  if (code == SQLITE_FULL) return QStringLiteral("the disk is full");
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return damaged(db, message);
  return QString::fromUtf8(message);
}

// Why a world file could not be opened: a damaged world's words name its
// file already; other failures are said after the file's name.
QString openFailure(const QString& path, const DbError& e) {
  return e.code == SQLITE_CORRUPT ? e.message : QStringLiteral("%1: %2").arg(path, e.message);
}

[[noreturn]] void raise(sqlite3* db, const char* message) { throw DbError{errorText(db, message), errorCode(db)}; }

}  // namespace

namespace {
std::atomic<quint64> busyCalls{0};
}  // namespace

void noteBusyAnswer() { ++busyCalls; }

quint64 busyAnswers() { return busyCalls; }

namespace {
std::atomic<quint64> failedCalls{0};
std::mutex lastFailureLock;
QString lastFailure;
}  // namespace

void noteStoreFailure(const QString& why) {
  {
    const std::lock_guard<std::mutex> hold(lastFailureLock);
    lastFailure = why;
  }
  ++failedCalls;
}

quint64 storeFailures() { return failedCalls; }

QString lastStoreFailure() {
  const std::lock_guard<std::mutex> hold(lastFailureLock);
  return lastFailure;
}

QByteArray rowsInsertSql(const QByteArray& head, int columns, int rows) {
  QByteArray sql = head + " VALUES ";
  for (int r = 0; r < rows; ++r) {
    sql += r ? ", (" : "(";
    for (int c = 0; c < columns; ++c) sql += (c ? ", ?" : "?") + QByteArray::number(r * columns + c + 1);
    sql += ')';
  }
  return sql;
}

// ---- Stmt ----

// The idle statements of one connection; closed when the connection goes.
struct StmtPool {
  bool open = true;
  std::vector<std::pair<QByteArray, sqlite3_stmt*>> idle;
};

namespace {
constexpr size_t kMaxIdleStatements = 64;
}  // namespace

std::shared_ptr<StmtPool> Db::newPool() { return std::make_shared<StmtPool>(); }

Stmt::Stmt(Db& db, const char* sql) : db_(db), pool_(db.pool_) {
  for (auto it = pool_->idle.begin(); it != pool_->idle.end(); ++it)
    if (it->first == sql) {
      stmt_ = it->second;
      pool_->idle.erase(it);
      return;
    }
  if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) == SQLITE_OK) return;
  // The program's own statements fit its schema: a world that cannot run one
  // lacks a table or a column of it, and is said to be damaged without the statement.
  sqlite3* const handle = db.handle();
  const int code = sqlite3_errcode(handle) & 0xFF;
  if (code == SQLITE_ERROR) throw DbError{damaged(handle, sqlite3_errmsg(handle)), code};
  raise(handle, sqlite3_errmsg(handle));
}

Stmt::~Stmt() {
  if (!stmt_) return;
  if (!pool_->open || pool_->idle.size() >= kMaxIdleStatements) {
    sqlite3_finalize(stmt_);
    return;
  }
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  pool_->idle.emplace_back(QByteArray(sqlite3_sql(stmt_)), stmt_);
}

Stmt& Stmt::bind(int i, const QString& v) {
  // Encoded on the stack for most texts: SQLite copies what it is given.
  QVarLengthArray<char, 512> utf8(v.size() * 3);
  const char* end = QStringEncoder(QStringEncoder::Utf8).appendToBuffer(utf8.data(), v);
  sqlite3_bind_text(stmt_, i, utf8.data(), int(end - utf8.data()), SQLITE_TRANSIENT);
  return *this;
}

Stmt& Stmt::bind(int i, qint64 v) {
  sqlite3_bind_int64(stmt_, i, v);
  return *this;
}

Stmt& Stmt::bind(int i, const QByteArray& v) {
  if (v.isNull()) sqlite3_bind_null(stmt_, i);
  else sqlite3_bind_blob(stmt_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
  return *this;
}

Stmt& Stmt::bind(int i, const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::UnknownType: return bindNull(i);
    case QMetaType::Bool: return bind(i, qint64(v.toBool() ? 1 : 0));
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
      return bind(i, v.toLongLong());
    case QMetaType::Double:
      sqlite3_bind_double(stmt_, i, v.toDouble());
      return *this;
    case QMetaType::QByteArray: return bind(i, v.toByteArray());
    default: return bind(i, v.toString());
  }
}

Stmt& Stmt::bind(int i, double v) {
  sqlite3_bind_double(stmt_, i, v);
  return *this;
}

Stmt& Stmt::bindTextInPlace(int i, QByteArrayView utf8) {
  sqlite3_bind_text64(stmt_, i, utf8.data() ? utf8.data() : "", sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8);
  return *this;
}

Stmt& Stmt::bindBlobInPlace(int i, QByteArrayView bytes) {
  sqlite3_bind_blob64(stmt_, i, bytes.data() ? bytes.data() : "", sqlite3_uint64(bytes.size()), SQLITE_STATIC);
  return *this;
}

Stmt& Stmt::bindNull(int i) {
  sqlite3_bind_null(stmt_, i);
  return *this;
}

bool Stmt::step() {
  if (!sqlite3_stmt_readonly(stmt_)) {
    db_.endReadSnapshot();
    // SQLite prepares the statement again when the triggers are new.
    db_.ensureWriteTriggers();
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3* const handle = db_.handle();
  const QString msg = errorText(handle, sqlite3_errmsg(handle));
  const int code = errorCode(handle);
  sqlite3_reset(stmt_);
  throw DbError{msg, code};
}

void Stmt::exec() {
  while (step()) {}
  reset();
}

void Stmt::run() {
  while (step()) {}
  sqlite3_reset(stmt_);
}

void Stmt::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

QString Stmt::text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, col)) : QString();
}

qint64 Stmt::integer(int col) const { return sqlite3_column_int64(stmt_, col); }

QByteArray Stmt::blob(int col) const {
  const void* p = sqlite3_column_blob(stmt_, col);
  const int n = sqlite3_column_bytes(stmt_, col);
  if (!p) return sqlite3_column_type(stmt_, col) == SQLITE_NULL ? QByteArray() : QByteArray("");
  return QByteArray(static_cast<const char*>(p), n);
}

bool Stmt::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

int Stmt::type(int col) const { return sqlite3_column_type(stmt_, col); }

double Stmt::number(int col) const { return sqlite3_column_double(stmt_, col); }

QByteArrayView Stmt::bytesInPlace(int col) const {
  const void* p = sqlite3_column_blob(stmt_, col);
  return QByteArrayView(static_cast<const char*>(p), p ? sqlite3_column_bytes(stmt_, col) : 0);
}

QVariant Stmt::value(int col) const {
  switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_INTEGER: return QVariant(integer(col));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, col));
    case SQLITE_BLOB: return QVariant(blob(col));
    case SQLITE_TEXT: return QVariant(text(col));
    default: return QVariant();
  }
}

int Stmt::columnCount() const { return sqlite3_column_count(stmt_); }

QString Stmt::columnName(int col) const { return QString::fromUtf8(sqlite3_column_name(stmt_, col)); }

int Stmt::column(const char* name) const {
  const int n = sqlite3_column_count(stmt_);
  for (int i = 0; i < n; ++i)
    if (std::strcmp(sqlite3_column_name(stmt_, i), name) == 0) return i;
  throw DbError{QStringLiteral("the statement has no column %1").arg(QLatin1String(name))};
}

// ---- Db ----

Db::~Db() {
  for (const auto& [sql, stmt] : pool_->idle) sqlite3_finalize(stmt);
  pool_->idle.clear();
  pool_->open = false;
  sqlite3_close_v2(db_);
}

int Db::schemaVersion() { return int(migrationScripts().size()); }

Db::Db() {
  static std::atomic<quint64> serials{0};
  serial_ = ++serials;
}

std::unique_ptr<Db> Db::open(const QString& path, QString* error) {
  auto setError = [&](const QString& e) { if (error) *error = e; return nullptr; };
  if (!QFileInfo(path).isFile()) return setError(QStringLiteral("%1: no such world file").arg(path));

  std::unique_ptr<Db> db(new Db);
  db->path_ = path;
  // Read-write, never create: a mistyped path must not leave an empty file behind.
  if (openConnection(path, &db->db_, SQLITE_OPEN_READWRITE) != SQLITE_OK)
    return setError(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db->db_))));
  sqlite3_busy_timeout(db->db_, kBusyTimeoutMs);

  // Look before writing anything: a file that is not a world stays untouched.
  int appId = 0, version = 0;
  try {
    Stmt a(*db, "PRAGMA application_id");
    if (a.step()) appId = int(a.integer(0));
    Stmt v(*db, "PRAGMA user_version");
    if (v.step()) version = int(v.integer(0));
  } catch (const DbError& e) {
    // Only a file that is not a database is "not a world": a full disk, a busy
    // or unreadable file says what it is.
    if (e.code == SQLITE_NOTADB) return setError(QStringLiteral("%1 is not a Corvana world file").arg(path));
    return setError(openFailure(path, e));
  }
  if (appId != kApplicationId) return setError(QStringLiteral("%1 is not a Corvana world file").arg(path));
  if (version > schemaVersion())
    return setError(QStringLiteral("%1 was written by a newer Corvana (world schema %2; this program reads up to %3)")
                        .arg(path).arg(version).arg(schemaVersion()));
  try {
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=NORMAL");
    db->exec("PRAGMA foreign_keys=ON");
  } catch (const DbError& e) {
    return setError(openFailure(path, e));
  }
  if (!db->migrate(error)) return nullptr;
  db->writeTriggers_ = WriteTriggers::Missing;
  return db;
}

bool Db::inUse(const QString& path) {
  sqlite3* raw = nullptr;
  if (openConnection(path, &raw, SQLITE_OPEN_READWRITE) != SQLITE_OK) {
    sqlite3_close_v2(raw);
    return false;
  }
  // Every open connection holds a shared lock on the file: an exclusive lock,
  // asked for without waiting, is had only when no other connection is open.
  const bool busy = sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK &&
                    (sqlite3_errcode(raw) & 0xFF) == SQLITE_BUSY;
  sqlite3_close_v2(raw);
  return busy;
}

std::unique_ptr<Db> Db::create(const QString& path, QString* error) {
  if (QFileInfo::exists(path)) {
    if (error) *error = QStringLiteral("%1 already exists").arg(path);
    return nullptr;
  }
  sqlite3* raw = nullptr;
  const int rc = openConnection(path, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) {
    if (error) *error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(raw)));
    sqlite3_close_v2(raw);
    return nullptr;
  }
  std::unique_ptr<Db> db(new Db);
  db->db_ = raw;
  db->path_ = path;
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  try {
    // Larger pages make shallower trees: a big world is written and indexed faster.
    db->exec("PRAGMA page_size=16384");
    db->exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId).toUtf8().constData());
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=NORMAL");
    db->exec("PRAGMA foreign_keys=ON");
  } catch (const DbError& e) {
    if (error) *error = e.message;
    return nullptr;
  }
  if (!db->migrate(error)) return nullptr;
  return db;
}

SideTable* Db::sideTable(QByteArrayView table) const {
  for (SideTable* side : sideTables_)
    if (side->table() == table) return side;
  return nullptr;
}

std::unique_ptr<Db> Db::scratch(const QString& path, QString* error) {
  if (QFileInfo::exists(path)) {
    if (error) *error = QStringLiteral("%1 already exists").arg(path);
    return nullptr;
  }
  std::unique_ptr<Db> db(new Db);
  db->path_ = path;
  if (openConnection(path, &db->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
    if (error) *error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db->db_)));
    return nullptr;
  }
  try {
    db->exec("PRAGMA page_size=16384; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-2048");
  } catch (const DbError& e) {
    if (error) *error = e.message;
    return nullptr;
  }
  return db;
}

bool Db::migrate(QString* error) {
  int version = 0;
  {
    Stmt v(*this, "PRAGMA user_version");
    if (v.step()) version = int(v.integer(0));
  }
  const QStringList& scripts = migrationScripts();
  for (int i = version; i < scripts.size(); ++i) {
    QFile f(scripts[i]);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("missing schema script %1").arg(scripts[i]);
      return false;
    }
    const QByteArray sql = f.readAll() + "\nPRAGMA user_version=" + QByteArray::number(i + 1) + ";";
    try {
      Transaction tx(*this);
      exec(sql.constData());
      tx.commit();
    } catch (const DbError& e) {
      if (error) *error = QStringLiteral("%1: %2").arg(scripts[i], e.message);
      return false;
    }
  }
  return true;
}

void Db::exec(const char* sql) {
  ensureWriteTriggers();
  run(sql);
}

void Db::ensureWriteTriggers() {
  if (writeTriggers_ != WriteTriggers::Missing) return;
  ensureDerivedViews();
  if (runScript(QStringLiteral(":/world/writetriggers.sql"))) writeTriggers_ = WriteTriggers::Made;
}

void Db::ensureDerivedViews() {
  if (!derivedViews_ && runScript(QStringLiteral(":/world/derivedviews.sql"))) derivedViews_ = true;
}

bool Db::runScript(const QString& resource) {
  QFile f(resource);
  const QByteArray sql = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  if (sql.isEmpty()) throw DbError{QStringLiteral("%1 is missing from the program").arg(resource)};
  const bool outside = sqlite3_get_autocommit(db_) != 0;
  run(sql.constData());
  return outside;
}

void Db::run(const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    const QByteArray m(msg ? msg : "error");
    sqlite3_free(msg);
    raise(db_, m.constData());
  }
}

quint64 Db::changeCounter() {
  // Which connection, how often others committed, how many rows it changed
  // itself and how many of its transactions it rolled back.
  const quint64 local = (quint64(sqlite3_total_changes64(db_)) + rollbacks_) & 0xFFFFFFFF;
  if (readSnapshot_ && counterSnapshot_ == readSnapshots_ && counterLocal_ == local) return counter_;
  Stmt s(*this, "PRAGMA data_version");
  const quint64 others = s.step() ? quint64(s.integer(0)) : 0;
  const quint64 counter = serial_ << 48 | (others & 0xFFFF) << 32 | local;
  if (readSnapshot_) {
    counterSnapshot_ = readSnapshots_;
    counterLocal_ = local;
    counter_ = counter;
  }
  return counter;
}

qint64 Db::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Db::changes() const { return sqlite3_changes(db_); }

// ---- Transaction ----

Transaction::Transaction(Db& db) : db_(db), level_(db.depth_) {
  if (level_ == 0) {
    db_.endReadSnapshot();
    db_.ensureWriteTriggers();
    db_.run("BEGIN IMMEDIATE");
  } else {
    db_.run(QStringLiteral("SAVEPOINT sp%1").arg(level_).toUtf8().constData());
  }
  ++db_.depth_;
}

Transaction::~Transaction() {
  if (done_) return;
  --db_.depth_;
  ++db_.rollbacks_;
  try {
    if (level_ == 0) db_.run("ROLLBACK");
    else db_.run(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(level_).toUtf8().constData());
  } catch (const DbError&) {
    // Nothing more can be done here; the connection stays usable.
  }
}

void Transaction::commit() {
  if (done_) return;
  if (level_ == 0) db_.run("COMMIT");
  else db_.run(QStringLiteral("RELEASE sp%1").arg(level_).toUtf8().constData());
  done_ = true;
  --db_.depth_;
}

// ---- ReadTransaction ----

ReadTransaction::ReadTransaction(Db& db) : db_(db) {
  if (!sqlite3_get_autocommit(db.handle())) return;
  db.run("BEGIN");
  began_ = db.readSnapshot_ = true;
  ++db.readSnapshots_;
}

ReadTransaction::~ReadTransaction() {
  if (began_) db_.endReadSnapshot();
}

void Db::endReadSnapshot() {
  if (!readSnapshot_) return;
  readSnapshot_ = false;
  try {
    run("COMMIT");
  } catch (const DbError&) {
    // Nothing was written; the connection ends the transaction itself.
  }
}

}  // namespace platform::world
