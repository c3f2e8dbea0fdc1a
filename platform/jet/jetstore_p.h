// Private to platform/jet: one database file on SQLite. The only file of the
// family that runs SQL (with searchstore.cpp, which makes the searches'
// statements). Names are quoted identifiers, values bound parameters.
#pragma once

#include "platform/private.h"
#include "platform/jet/jet.h"

#include <QHash>

#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::jet::store {

// What went wrong, in the store's terms; database.cpp gives Jet's numbers.
enum class Failure { None, NotADatabase, CantOpen, ReadOnly, Busy, Full, DiskIo, Constraint, NoSuchObject, NoSuchField, ObjectExists, Interrupted, Other };

struct Outcome {
  Failure failure = Failure::None;
  QString message;
  explicit operator bool() const { return failure != Failure::None; }
};

// A quoted identifier.
QString quoted(const QString& name);

class Statement;

class File {
public:
  // Opens (or, with create, creates) the file. A new file or one opened for
  // writing keeps its journal beside it while open and alone again once closed.
  static std::unique_ptr<File> open(const QString& path, bool readOnly, bool create, Outcome& outcome);
  // A private database in memory (the copy of an Access file).
  static std::unique_ptr<File> memory(Outcome& outcome);
  ~File();

  QStringList objectNames(bool views) const;
  bool exists(const QString& name) const;
  Outcome fields(const QString& table, std::vector<Field>& out) const;
  std::vector<IndexDef> indexes(const QString& table) const;

  Outcome createTable(const TableDef& table);
  Outcome createView(const QString& name, const QString& sql);
  Outcome appendRows(const QString& table, const QStringList& fields, const std::vector<QVariantList>& rows);
  Outcome appendNumberedRow(const QString& table, const QStringList& fields, const QVariantList& values,
                            const QString& numberField, const std::vector<std::pair<QString, QString>>& numberedBy,
                            qint64 limit, qint64& number);
  Outcome distinct(const QString& table, const QString& field, const QString& whereField, const QString& whereValue,
                   QStringList& out) const;
  Outcome readRows(const QString& table, std::vector<QStringList>& out) const;
  qint64 rowCount(const QString& table) const;
  bool hasRows(const QString& table) const;
  // Runs a statement made by the search builder; rows of texts.
  // At most maxRows + 1 rows are read when maxRows is above 0.
  Outcome select(const QString& sql, const QVariantList& parameters, std::vector<QStringList>& rows,
                 const std::function<bool(int)>& progress, int maxRows = 0) const;

private:
  File();
  Outcome exec(const QString& sql);
  Outcome failure(int code) const;
  Outcome insertRows(const QString& table, const QStringList& fields, const std::vector<QVariantList>& rows);
  QString autoNumberField(const QString& table) const;
  // An INSERT statement of a table, its fields and a number of rows, kept
  // prepared for the next batch; nullptr when it cannot be prepared.
  Statement* insertStatement(const QString& key, const std::function<QString()>& sql, Outcome& outcome);
  sqlite3* db_ = nullptr;
  std::unordered_map<QString, std::unique_ptr<Statement>> inserts_;
  bool readOnly_ = false;
  bool wal_ = false;
  mutable QHash<QString, std::vector<Field>> fieldCache_;
  // For appendNumberedRow, by table and field: the last row read and the
  // highest number in the rows up to it.
  struct NumberSeen {
    qint64 lastRow = 0;
    qint64 highest = 0;
  };
  QHash<QString, NumberSeen> numbersSeen_;
};

}  // namespace platform::jet::store
