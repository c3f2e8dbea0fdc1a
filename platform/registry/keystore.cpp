#include "platform/registry/keystore_p.h"

#include "platform/runtime/clock.h"
#include "platform/world/db.h"

#include <sqlite3.h>

#include <QHash>

#include <algorithm>
#include <map>
#include <memory>

namespace platform::registry::keystore {

namespace {

// A prepared statement of the current world's connection, prepared once and
// reset (bindings cleared) when the Statement goes out of scope.
class Statement {
public:
  explicit Statement(const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  world::Stmt* operator->() { return &stmt_; }
  world::Stmt& operator*() { return stmt_; }

private:
  world::Stmt& stmt_;
};

// Statements stay prepared for the connection they were made on, and are
// let go when the world closes: a connection lingers (closed with
// sqlite3_close_v2), holding the file, until its statements are finalized.
struct StatementCache {
  const void* connection = nullptr;
  std::map<const char*, std::unique_ptr<world::Stmt>> statements;
};

StatementCache& cache() {
  static StatementCache c;
  return c;
}

void forgetStatements() {
  cache().statements.clear();
  cache().connection = nullptr;
}

world::Stmt& prepared(const char* sql) {
  world::Db& db = world::db();
  StatementCache& c = cache();
  if (c.connection != db.handle()) {
    c.statements.clear();
    c.connection = db.handle();
    world::whenClosing(forgetStatements);
  }
  auto& slot = c.statements[sql];
  if (!slot) slot = std::make_unique<world::Stmt>(db, sql);
  return *slot;
}

Statement::Statement(const char* sql) : stmt_(prepared(sql)) {}

Statement::~Statement() { stmt_.reset(); }

// What a cached list was read under: the world's change counter, which moves
// with every change, commit elsewhere or rollback.
using Version = quint64;

Version currentVersion() { return world::db().changeCounter(); }

// Key ids found during pure reads, kept while the world stays as it was:
// repeated reads of the same paths then cost no look-ups at all.
struct KeyIdCache {
  Version version = ~Version(0);
  bool checked = false;   // version compared during the current read scope
  int scopes = 0;         // read scopes open now
  QHash<QString, qint64> ids;
};

KeyIdCache& keyIds() {
  static KeyIdCache c;
  return c;
}

// NOCASE compares ASCII letters without case, every other character exactly.
QString cacheKey(qint64 computerId, qint64 parentId, const QString& name) {
  QString key = QString::number(computerId) + QLatin1Char('/') + QString::number(parentId) + QLatin1Char('/') + name;
  for (QChar& c : key)
    if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
  return key;
}

// The cache, emptied first when the world changed; null outside a pure read.
KeyIdCache* validKeyIds() {
  KeyIdCache& c = keyIds();
  if (!c.scopes) return nullptr;
  if (!c.checked) {
    const Version v = currentVersion();
    if (!(c.version == v)) {
      c.ids.clear();
      c.version = v;
    }
    c.checked = true;
  }
  return &c;
}

struct ChildCache {
  Version version = ~Version(0);
  qint64 keyId = 0;
  std::vector<Child> children;
};

ChildCache& childCache() {
  static ChildCache c;
  return c;
}

// Enumeration order: names compared as upper case, as the platform sorts them.
bool enumerationLess(const Child& a, const Child& b) {
  const int c = QString::compare(a.name.toUpper(), b.name.toUpper(), Qt::CaseSensitive);
  return c != 0 ? c < 0 : a.name < b.name;
}

qint64 nowSeconds() { return runtime::nowUtc().toSecsSinceEpoch(); }

}  // namespace


ReadScope::ReadScope() {
  if (!sqlite3_get_autocommit(world::db().handle())) return;
  Statement("BEGIN")->exec();
  began_ = true;
  if (keyIds().scopes++ == 0) keyIds().checked = false;
}

ReadScope::~ReadScope() {
  if (!began_) return;
  --keyIds().scopes;
  try {
    Statement("COMMIT")->exec();
  } catch (const world::DbError&) {
    // A read transaction has nothing to lose; the connection rolls it back.
  }
}

qint64 findChild(const world::Target& computer, qint64 parentId, const QString& name) {
  const qint64 computerId = world::rowId(computer);
  KeyIdCache* cache = validKeyIds();
  const QString key = cache ? cacheKey(computerId, parentId, name) : QString();
  if (cache) {
    const auto it = cache->ids.constFind(key);
    if (it != cache->ids.constEnd()) return *it;
  }
  Statement s("SELECT id FROM regkeys WHERE computerId = ?1 AND ifnull(parentId, 0) = ?2 AND name = ?3");
  s->bind(1, computerId).bind(2, parentId).bind(3, name);
  const qint64 id = s->step() ? s->integer(0) : 0;
  if (cache && id) cache->ids.insert(key, id);
  return id;
}

qint64 addChild(const world::Target& computer, qint64 parentId, const QString& name) {
  const qint64 now = nowSeconds();
  {
    Statement s("INSERT INTO regkeys (computerId, parentId, name, lastWrite) VALUES (?1, ?2, ?3, ?4)");
    s->bind(1, world::rowId(computer));
    if (parentId) s->bind(2, parentId);
    else s->bindNull(2);
    s->bind(3, name).bind(4, now).exec();
  }
  const qint64 id = world::db().lastInsertId();
  if (parentId) touch(parentId);
  return id;
}

bool exists(qint64 keyId) {
  Statement s("SELECT 1 FROM regkeys WHERE id = ?1");
  s->bind(1, keyId);
  return s->step();
}

qint64 parentOf(qint64 keyId) {
  Statement s("SELECT ifnull(parentId, 0) FROM regkeys WHERE id = ?1");
  s->bind(1, keyId);
  return s->step() ? s->integer(0) : 0;
}

bool hasSubkeys(qint64 keyId) {
  Statement s("SELECT 1 FROM regkeys WHERE parentId = ?1 LIMIT 1");
  s->bind(1, keyId);
  return s->step();
}

void remove(qint64 keyId) {
  Statement s("DELETE FROM regkeys WHERE id = ?1");
  s->bind(1, keyId).exec();
}

void touch(qint64 keyId) {
  Statement s("UPDATE regkeys SET lastWrite = ?2 WHERE id = ?1");
  s->bind(1, keyId).bind(2, nowSeconds()).exec();
}

qint64 lastWrite(qint64 keyId) {
  Statement s("SELECT lastWrite FROM regkeys WHERE id = ?1");
  s->bind(1, keyId);
  return s->step() ? s->integer(0) : 0;
}

const std::vector<Child>& children(qint64 keyId) {
  ChildCache& c = childCache();
  const Version v = currentVersion();
  if (c.keyId == keyId && c.version == v) return c.children;
  c.children.clear();
  {
    Statement s("SELECT name, lastWrite FROM regkeys WHERE parentId = ?1");
    s->bind(1, keyId);
    while (s->step()) c.children.push_back({s->text(0), s->integer(1)});
  }
  std::sort(c.children.begin(), c.children.end(), enumerationLess);
  c.keyId = keyId;
  c.version = v;
  return c.children;
}

namespace {
void readValue(world::Stmt& s, Value& out) {
  out.name = s.text(0);
  out.type = quint32(s.integer(1));
  out.data = s.blob(2);
  if (out.data.isNull()) out.data = QByteArray("");
}
}  // namespace

bool findValue(qint64 keyId, const QString& name, Value& out) {
  Statement s("SELECT name, type, data FROM regvalues WHERE keyId = ?1 AND name = ?2");
  s->bind(1, keyId).bind(2, name);
  if (!s->step()) return false;
  readValue(*s, out);
  return true;
}

bool valueAt(qint64 keyId, quint32 index, Value& out) {
  Statement s("SELECT name, type, data FROM regvalues WHERE keyId = ?1 ORDER BY ord, rowid LIMIT 1 OFFSET ?2");
  s->bind(1, keyId).bind(2, qint64(index));
  if (!s->step()) return false;
  readValue(*s, out);
  return true;
}

void setValue(qint64 keyId, const QString& name, quint32 type, const QByteArray& data) {
  {
    Statement s(
        "INSERT INTO regvalues (keyId, name, type, data, ord) "
        "VALUES (?1, ?2, ?3, ?4, (SELECT ifnull(max(ord) + 1, 0) FROM regvalues WHERE keyId = ?1)) "
        "ON CONFLICT (keyId, name) DO UPDATE SET type = excluded.type, data = excluded.data");
    s->bind(1, keyId).bind(2, name).bind(3, qint64(type)).bind(4, data.isNull() ? QByteArray("") : data).exec();
  }
  touch(keyId);
}

bool removeValue(qint64 keyId, const QString& name) {
  {
    Statement s("DELETE FROM regvalues WHERE keyId = ?1 AND name = ?2");
    s->bind(1, keyId).bind(2, name).exec();
  }
  if (world::db().changes() == 0) return false;
  touch(keyId);
  return true;
}

Counts counts(qint64 keyId) {
  Counts c;
  {
    Statement s("SELECT count(*), ifnull(max(length(name)), 0) FROM regkeys WHERE parentId = ?1");
    s->bind(1, keyId);
    if (s->step()) {
      c.subKeys = quint32(s->integer(0));
      c.maxSubKeyLen = quint32(s->integer(1));
    }
  }
  Statement s("SELECT count(*), ifnull(max(length(name)), 0), ifnull(max(length(data)), 0) FROM regvalues WHERE keyId = ?1");
  s->bind(1, keyId);
  if (s->step()) {
    c.values = quint32(s->integer(0));
    c.maxValueNameLen = quint32(s->integer(1));
    c.maxValueLen = quint32(s->integer(2));
  }
  return c;
}

bool remoteRegistryRunning(const world::Target& computer) {
  constexpr int kServiceRunning = 4;
  // Windows NT 4.0 serves its registry from the Server service: it has no
  // RemoteRegistry service to run.
  Statement s("SELECT (SELECT state FROM services v WHERE v.computerId = c.id AND v.name = 'RemoteRegistry') AS state, "
              "c.os LIKE '4.%' AS nt4 FROM computers c WHERE c.id = ?1");
  s->bind(1, world::rowId(computer));
  if (!s->step()) return false;
  return s->isNull("state") ? s->integer("nt4") != 0 : s->integer("state") == kServiceRunning;
}

}  // namespace platform::registry::keystore
