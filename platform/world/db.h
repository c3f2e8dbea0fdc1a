// A thin, safe wrapper over SQLite for the platform families. Only platform/
// includes this header: everything else reaches the world through the families.
#pragma once

#include "platform/private.h"
#include "platform/world/internal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::world {

class Db;
class DirLookupRows;
class SideTable;
struct StmtPool;

// A prepared statement. Bind by 1-based index, step, read columns by name
// (or by 0-based index where the statement is generated next to the reading).
class CORVANA_PLATFORM_INTERNAL_EXPORT Stmt {
public:
  Stmt(Db& db, const char* sql);
  ~Stmt();
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& bind(int i, const QString& v);
  Stmt& bind(int i, const char* v) { return bind(i, QString::fromUtf8(v)); }
  Stmt& bind(int i, qint64 v);
  Stmt& bind(int i, int v) { return bind(i, qint64(v)); }
  Stmt& bind(int i, quint32 v) { return bind(i, qint64(v)); }
  Stmt& bind(int i, const QByteArray& v);   // a null QByteArray binds NULL
  Stmt& bind(int i, const QVariant& v);
  Stmt& bind(int i, double v);
  // UTF-8 text and binary data bound where they lie, without a copy: the
  // bytes must stay as they are until the statement has run.
  Stmt& bindTextInPlace(int i, QByteArrayView utf8);
  Stmt& bindBlobInPlace(int i, QByteArrayView bytes);
  Stmt& bindNull(int i);

  bool step();          // true while a row is available
  void exec();          // steps to completion
  void run();           // steps to completion, keeping the bound values for the next run
  void reset();         // ready to bind and step again

  QString text(int col) const;
  qint64 integer(int col) const;
  QByteArray blob(int col) const;
  bool isNull(int col) const;
  QVariant value(int col) const;   // text, integer, double, blob or null, as stored
  // The value's storage class as SQLite keeps it (SQLITE_INTEGER, SQLITE_FLOAT,
  // SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL), its floating-point reading, and
  // a text's or blob's bytes without a copy: valid until the next step.
  int type(int col) const;
  double number(int col) const;
  QByteArrayView bytesInPlace(int col) const;
  int columnCount() const;
  QString columnName(int col) const;

  // The same, by the column's name in the statement's result (its alias when
  // it has one); a name the result lacks throws DbError.
  int column(const char* name) const;
  QString text(const char* name) const { return text(column(name)); }
  qint64 integer(const char* name) const { return integer(column(name)); }
  QByteArray blob(const char* name) const { return blob(column(name)); }
  bool isNull(const char* name) const { return isNull(column(name)); }
  QVariant value(const char* name) const { return value(column(name)); }

private:
  Db& db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::shared_ptr<StmtPool> pool_;   // where the statement goes back when done
};

// An insert of rows rows at once: head ("INSERT ... INTO table (columns)",
// or without the column list), then a row of columns parameters per row, row
// r's value c binding as parameter r * columns + c + 1.
CORVANA_PLATFORM_INTERNAL_EXPORT QByteArray rowsInsertSql(const QByteArray& head, int columns, int rows);

// One connection to a world file.
class CORVANA_PLATFORM_INTERNAL_EXPORT Db {
public:
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Opens an existing world. Fails, leaving the file untouched, when the file
  // is not a world or was written by a newer schema.
  static std::unique_ptr<Db> open(const QString& path, QString* error);
  // Creates a new, empty world at path (which must not exist) with the current schema.
  static std::unique_ptr<Db> create(const QString& path, QString* error);
  // Creates a plain database at path (which must not exist) for scratch
  // work: no schema, no journal, nothing synced.
  static std::unique_ptr<Db> scratch(const QString& path, QString* error);

  void exec(const char* sql);           // statements without results; throws on failure

  // Makes the triggers that keep the directory's derived tables
  // (writetriggers.sql) on this connection, if it has not made them yet:
  // every write does so first. A connection to a world being built, and a
  // scratch database, make none.
  void ensureWriteTriggers();
  // Makes the views those tables are worked out from (derivedviews.sql) on
  // this connection, if it has not made them yet: the write triggers read
  // them, and so does whatever fills those tables whole.
  void ensureDerivedViews();
  qint64 lastInsertId() const;
  int changes() const;
  QString path() const { return path_; }
  sqlite3* handle() const { return db_; }

  // True when another connection, in this process or another, has the file at
  // path open (it cannot be replaced without losing what that one writes).
  static bool inUse(const QString& path);

  // Schema version this build writes and understands.
  static int schemaVersion();

  // A number that changes whenever the world may have changed, through this
  // connection or any other: caches of world data are valid while it holds.
  quint64 changeCounter();

  // While a new world is filled with its directory lookup table's triggers
  // off, the lookup rows of the directory values written to the side table
  // below are gathered here (dirlookup_p.h); null otherwise.
  DirLookupRows* lookupRows() const { return lookupRows_; }
  void setLookupRows(DirLookupRows* rows) { lookupRows_ = rows; }
  // While a new world is filled, rows the filler adds to one of its largest
  // tables may go to the side table of that name (sidetable_p.h) instead;
  // null when the table has none.
  SideTable* sideTable(QByteArrayView table) const;
  void setSideTables(std::vector<SideTable*> tables) { sideTables_ = std::move(tables); }

private:
  Db();
  bool migrate(QString* error);
  sqlite3* db_ = nullptr;
  QString path_;
  quint64 serial_ = 0;      // tells connections apart in change counters
  quint64 rollbacks_ = 0;   // rolled-back transactions: their reads must not be kept
  // Prepared statements not in use: a Stmt takes one of its SQL text and gives
  // it back reset, so a repeated query is prepared once per connection. A Stmt
  // that outlives its connection finalizes its statement itself.
  static std::shared_ptr<StmtPool> newPool();
  std::shared_ptr<StmtPool> pool_ = newPool();
  friend class Stmt;
  friend class Transaction;
  friend class ReadTransaction;
  // Ends an open read transaction before a write, which then runs as it
  // would outside it.
  void endReadSnapshot();
  // Runs sql as it is, making no triggers first (transaction control, and
  // what a connection runs as it opens).
  void run(const char* sql);
  // Whether this connection's write triggers are made: only those made
  // outside a transaction count, since a rollback would take the others away.
  enum class WriteTriggers : quint8 { NotWanted, Missing, Made };
  WriteTriggers writeTriggers_ = WriteTriggers::NotWanted;
  bool derivedViews_ = false;   // made outside a transaction, as above
  // Runs the compiled-in script at resource; true when no transaction was
  // open, so that no rollback can take away what it made.
  bool runScript(const QString& resource);
  int depth_ = 0;
  bool readSnapshot_ = false;   // a ReadTransaction's transaction is open
  // How many have begun, and the change counter read inside the open one:
  // other connections' commits stay unseen there, so the number holds while
  // this connection changes nothing.
  quint64 readSnapshots_ = 0;
  quint64 counterSnapshot_ = 0, counterLocal_ = 0, counter_ = 0;
  DirLookupRows* lookupRows_ = nullptr;
  std::vector<SideTable*> sideTables_;
};

class Target;
// The computers row of a reached computer, for a family's store.
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 rowId(const Target& t);
// A target for the computers row id (reach makes them; tests of stores may too).
CORVANA_PLATFORM_INTERNAL_EXPORT Target targetOf(qint64 computerId, const QString& name, bool local);
// The computers row of this machine (0 when the world has none).
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 localComputerId();

// Runs hook each time the world is closed, before its connection goes. A
// store that keeps prepared statements across calls lets go of them here:
// a connection with statements left lingers, and with it its hold on the
// file, so the world could not be replaced or opened exclusively after.
CORVANA_PLATFORM_INTERNAL_EXPORT void whenClosing(void (*hook)());

// One transaction; nested ones become savepoints. Rolls back unless committed.
class CORVANA_PLATFORM_INTERNAL_EXPORT Transaction {
public:
  explicit Transaction(Db& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

private:
  Db& db_;
  bool done_ = false;
  int level_;
};

// A read transaction around several reads: one snapshot, and one round of
// file locking instead of one per statement. Does nothing inside another
// transaction. A write inside it (a Transaction, or a statement that
// changes the world) first ends it: the write and the reads after it run as
// they would without it.
class CORVANA_PLATFORM_INTERNAL_EXPORT ReadTransaction {
public:
  explicit ReadTransaction(Db& db);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
  Db& db_;
  bool began_ = false;
};

}  // namespace platform::world
