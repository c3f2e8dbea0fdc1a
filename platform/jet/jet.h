// The database-file stand-in for Access (Jet) databases: a catalog of tables,
// fields, keys, indexes and saved queries, and appending rows, over an SQLite
// file. The types keep Jet's own (Long Integer, AutoNumber, Text of a size,
// Memo, Date/Time) so that a file keeps the layout its writer gave it.
//
// An Access file (".mdb", Jet 3 or 4) opens read-only through mdbtools: its
// tables are read into a private copy that answers the same calls.
//
// Errors carry Jet's numbers where callers branch on them.
#pragma once

#include "platform/export.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace platform::jet {

// Jet's error numbers.
inline constexpr int kErrUnrecognizedFormat = 3343;   // not a database file
inline constexpr int kErrFileNotFound = 3024;
inline constexpr int kErrObjectNotFound = 3011;       // no table or query of that name
inline constexpr int kErrObjectExists = 3012;
inline constexpr int kErrDatabaseExists = 3204;
inline constexpr int kErrItemNotFound = 3265;         // no field of that name
inline constexpr int kErrReadOnly = 3027;             // file or database is read-only
inline constexpr int kErrDiskFull = 3026;
inline constexpr int kErrDiskIo = 3043;               // the file could not be read or written
inline constexpr int kErrLocked = 3218;               // another user holds the file
inline constexpr int kErrFileInUse = 3045;
inline constexpr int kErrCannotOpen = 3051;           // the file cannot be opened (access rights)
inline constexpr int kErrQueryExpression = 3075;      // a statement the engine refuses
inline constexpr int kErrOverflow = 6;                // a number beyond its field's range
inline constexpr int kErrCancelled = 3059;            // operation cancelled by the user

struct CORVANA_PLATFORM_EXPORT Error {
  int number = 0;
  QString description;
  explicit operator bool() const { return number != 0; }
};

enum class FieldType {
  Integer,      // Long Integer (adInteger)
  AutoNumber,   // Long Integer given by the database (AutoIncrement)
  Text,         // Text of up to size characters (adVarWChar)
  Memo,         // Memo (dbMemo)
  Date,         // Date/Time (adDate)
};

struct Field {
  QString name;
  FieldType type = FieldType::Text;
  int size = 0;   // Text only
};

struct IndexDef {
  QString name;
  QStringList fields;   // in key order
  bool primaryKey = false;
  bool unique = false;
};

struct TableDef {
  QString name;
  std::vector<Field> fields;
  std::vector<IndexDef> indexes;
};

enum class Access { ReadWrite, ReadOnly };

class CORVANA_PLATFORM_EXPORT Database {
public:
  Database();
  ~Database();
  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;

  // A new, empty database at path; an existing file is refused (kErrDatabaseExists).
  static Error Create(const QString& path, Database& out);
  // An existing database file: a database of ours, or an Access file (read-only
  // whatever access asks). kErrFileNotFound when there is no file,
  // kErrUnrecognizedFormat when the file is not a database.
  static Error Open(const QString& path, Access access, Database& out);
  // True when the file at path starts as an Access (Jet) file does.
  static bool IsAccessFile(const QString& path);

  bool isOpen() const;
  bool readOnly() const;
  bool isAccessFile() const;   // opened from an Access file
  QString path() const;
  void Close();

  // The catalog. Table names come in creation order; saved queries are not tables.
  QStringList TableNames() const;
  QStringList QueryNames() const;
  bool TableExists(const QString& name) const;   // tables and saved queries, case-insensitively
  // The fields of a table or saved query in their order; kErrObjectNotFound when there is none.
  Error Fields(const QString& table, std::vector<Field>& out) const;
  std::vector<IndexDef> Indexes(const QString& table) const;

  // Creates a table with its fields, keys and indexes: all of it or nothing.
  Error CreateTable(const TableDef& table);
  // Stores a saved query (a view); kErrObjectExists when the name is taken.
  Error CreateQueryDef(const QString& name, const QString& sql);

  // Appends rows in one transaction: all of them or none. Values go to fields
  // in the order given; an AutoNumber field left out is given by the database;
  // a date is a QDateTime.
  Error AppendRows(const QString& table, const QStringList& fields, const std::vector<QVariantList>& rows);
  // Appends one row whose Integer field numberField gets the largest number
  // any of the tables in numberedBy (pairs of table and field) holds, plus 1
  // (1 when they hold none), as one step that no other writer of the file
  // can come between; limit bounds the number (kErrOverflow beyond it).
  Error AppendNumberedRow(const QString& table, const QStringList& fields, const QVariantList& values,
                          const QString& numberField, const std::vector<std::pair<QString, QString>>& numberedBy,
                          qint64 limit, qint64& number);

  // The distinct values of a field, as texts (an empty text for a null),
  // optionally only of rows whose whereField equals whereValue.
  Error DistinctValues(const QString& table, const QString& field, QStringList& out,
                       const QString& whereField = {}, const QString& whereValue = {}) const;
  // The rows of a table or saved query, each field's value as text, in the order stored.
  Error ReadRows(const QString& table, std::vector<QStringList>& out) const;
  qint64 RowCount(const QString& table) const;   // -1 when there is no such table

  struct Impl;
  Impl* impl() const { return impl_.get(); }

private:
  std::unique_ptr<Impl> impl_;
};

// A date as the database stores it and gives it back as text.
CORVANA_PLATFORM_EXPORT QString dateText(const QDateTime& when);

}  // namespace platform::jet
