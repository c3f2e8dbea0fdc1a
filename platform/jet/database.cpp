/*
 * Gives access to a database's tables, queries, fields and rows, passing the work on to a
 * store::File. Open takes two kinds of file: an Access file is copied into a store in memory and
 * is read-only whatever access was asked for, while any other file is opened by the store
 * directly. On a closed database, reads and writes that return an Error answer kNotOpen; writes
 * then refuse a read-only one. The store's outcomes become Errors in errorOf. The Access copy read
 * last is shared, under a lock, by the databases opened on it.
 */
#include "platform/jet/database_p.h"
#include "platform/jet/mdbreader_p.h"

#include <QFileInfo>

#include <mutex>

namespace platform::jet {

// Turns a store's outcome into a numbered error with its text. What o.message holds depends on the
// failure: a name for the missing or existing object and field, a reason for CantOpen, and a
// complete text for those passed on as they are. Success gives an empty Error, which callers test
// as false.
Error errorOf(const store::Outcome& o, const QString& path) {
  switch (o.failure) {
    case store::Failure::None: return {};
    case store::Failure::NotADatabase:
      return {kErrUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path)};
    case store::Failure::CantOpen:
      return {kErrCannotOpen, QStringLiteral("The database '%1' cannot be opened: %2.").arg(path, o.message)};
    case store::Failure::ReadOnly:
      return {kErrReadOnly, QStringLiteral("Cannot update. Database or object is read-only.")};
    case store::Failure::Busy:
      return {kErrLocked, QStringLiteral("Could not update; the database is locked by another user.")};
    case store::Failure::Full: return {kErrDiskFull, QStringLiteral("Not enough space on disk.")};
    case store::Failure::DiskIo: return {kErrDiskIo, QStringLiteral("Disk or network error.")};
    case store::Failure::NoSuchObject:
      return {kErrObjectNotFound, QStringLiteral("The database engine could not find the object '%1'.").arg(o.message)};
    case store::Failure::ObjectExists:
      return {kErrObjectExists, QStringLiteral("Table '%1' already exists.").arg(o.message)};
    case store::Failure::NoSuchField:
      return {kErrItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(o.message)};
    case store::Failure::Interrupted: return {kErrCancelled, QStringLiteral("Operation cancelled by user.")};
    case store::Failure::Constraint:
      // An overflow arrives as a constraint failure and is told apart only by this exact text.
      if (o.message == QLatin1String("Overflow")) return {kErrOverflow, QStringLiteral("Overflow")};
      return {kErrQueryExpression, o.message};
    case store::Failure::Other: break;
  }
  return {kErrQueryExpression, o.message};
}

namespace {

const Error kNotOpen{kErrCannotOpen, QStringLiteral("The database is not open.")};

Error readOnlyError() { return errorOf({store::Failure::ReadOnly, {}}); }

}  // namespace

// Open answers a busy file with this, where errorOf would give kErrLocked and speak of an update
// that failed.
Error inUse(const QString& path) {
  return {kErrFileInUse, QStringLiteral("Could not use '%1'; file already in use by another program.").arg(path)};
}

namespace {

// The copy of the Access file read last. A program that opens the same file
// again and again (the query tool opens it for each list and each search)
// reads it once while it is unchanged.
struct AccessCopy {
  // Path, size and time together decide whether the copy still fits the file. The path is kept
  // absolute, so a relative and a full spelling of it can match.
  QString path;
  qint64 size = -1;
  QDateTime modified;
  std::shared_ptr<store::File> file;
};
// Guards g_accessCopy and is held only to compare or replace it, not while a file is read. Two
// threads may therefore read the same file at once; the copy stored later stays.
std::mutex g_accessCopyLock;
AccessCopy g_accessCopy;

// An Access file is read whole into a private copy in memory.
Error openAccessFile(const QString& path, Database::Impl& impl) {
  // Set before the shared copy is looked up, so both ways to success give a read-only database. A
  // write to the copy would show in every other database that shares it.
  impl.readOnly = true;
  impl.accessFile = true;
  const QFileInfo info(path);
  // Taken before the file is read: if the file changes meanwhile, the copy is stored under the old
  // size and time, and the next Open reads the file again.
  const AccessCopy now{info.absoluteFilePath(), info.size(), info.lastModified(), nullptr};
  {
    const std::lock_guard<std::mutex> hold(g_accessCopyLock);
    if (g_accessCopy.file && g_accessCopy.path == now.path && g_accessCopy.size == now.size && g_accessCopy.modified == now.modified) {
      impl.file = g_accessCopy.file;
      return {};
    }
  }
  std::vector<mdb::Table> tables;
  QString why;
  if (!mdb::readAccessFile(path, tables, why))
    return {kErrUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1': %2").arg(path, why)};
  store::Outcome o;
  std::shared_ptr<store::File> copy = store::File::memory(o);
  if (!copy) return errorOf(o, path);
  // One failed table gives up the whole copy, so a half-filled one reaches neither impl nor the
  // shared copy.
  for (const mdb::Table& t : tables) {
    if (store::Outcome made = copy->createTable(t.def); made) return errorOf(made, path);
    QStringList names;
    for (const Field& f : t.def.fields) names << f.name;
    if (store::Outcome filled = copy->appendRows(t.def.name, names, t.rows); filled) return errorOf(filled, path);
  }
  // Takes its share before the move below empties copy.
  impl.file = copy;
  const std::lock_guard<std::mutex> hold(g_accessCopyLock);
  // Replaces the copy of the file read before. Databases still open on that one keep it alive
  // through their own shared_ptr.
  g_accessCopy = now;
  g_accessCopy.file = std::move(copy);
  return {};
}

}  // namespace

// Year first and fixed widths, so these texts sort as the times do. The time is written as when
// holds it, without its zone; an invalid one gives an empty text.
QString dateText(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Defaulted here, where Impl is a complete type, as destroying the object that impl_ owns
// requires.
Database::Database() = default;
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

// out is closed first and takes the new Impl only on success, so after an error it is closed and
// no longer on its former database.
Error Database::Create(const QString& path, Database& out) {
  out.Close();
  if (QFileInfo::exists(path)) return {kErrDatabaseExists, QStringLiteral("Database already exists: '%1'.").arg(path)};
  auto impl = std::make_unique<Impl>();
  store::Outcome o;
  impl->file = store::File::open(path, false, true, o);
  if (!impl->file) return errorOf(o, path);
  impl->path = path;
  out.impl_ = std::move(impl);
  return {};
}

Error Database::Open(const QString& path, Access access, Database& out) {
  out.Close();
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) return {kErrFileNotFound, QStringLiteral("Could not find file '%1'.").arg(path)};
  if (!info.isReadable()) return errorOf({store::Failure::CantOpen, QStringLiteral("permission denied")}, path);
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  if (IsAccessFile(path)) {
    if (Error e = openAccessFile(path, *impl); e) return e;
  } else {
    store::Outcome o;
    impl->readOnly = access == Access::ReadOnly;
    impl->file = store::File::open(path, impl->readOnly, false, o);
    if (!impl->file) return o.failure == store::Failure::Busy ? inUse(path) : errorOf(o, path);
  }
  // Reached only when the file is open; each earlier return leaves out closed.
  out.impl_ = std::move(impl);
  return {};
}

bool Database::IsAccessFile(const QString& path) { return mdb::looksLikeAccessFile(path); }

bool Database::isOpen() const { return impl_ != nullptr; }
// Also false for a closed database, so false alone does not mean that writing is possible.
bool Database::readOnly() const { return impl_ && impl_->readOnly; }
bool Database::isAccessFile() const { return impl_ && impl_->accessFile; }
QString Database::path() const { return impl_ ? impl_->path : QString(); }
void Database::Close() { impl_.reset(); }

// objectNames takes false for tables and true for queries. A closed database gives an empty list,
// just like one without tables.
QStringList Database::TableNames() const { return impl_ ? impl_->file->objectNames(false) : QStringList(); }
QStringList Database::QueryNames() const { return impl_ ? impl_->file->objectNames(true) : QStringList(); }
bool Database::TableExists(const QString& name) const { return impl_ && impl_->file->exists(name); }

Error Database::Fields(const QString& table, std::vector<Field>& out) const {
  out.clear();
  if (!impl_) return kNotOpen;
  return errorOf(impl_->file->fields(table, out));
}

std::vector<IndexDef> Database::Indexes(const QString& table) const {
  return impl_ ? impl_->file->indexes(table) : std::vector<IndexDef>();
}

Error Database::CreateTable(const TableDef& table) {
  if (!impl_) return kNotOpen;
  if (impl_->readOnly) return readOnlyError();
  return errorOf(impl_->file->createTable(table));
}

Error Database::CreateQueryDef(const QString& name, const QString& sql) {
  if (!impl_) return kNotOpen;
  if (impl_->readOnly) return readOnlyError();
  // Checked here so that a taken name is reported as an object; errorOf's text for ObjectExists
  // would call it a table.
  if (impl_->file->exists(name)) return {kErrObjectExists, QStringLiteral("Object '%1' already exists.").arg(name)};
  return errorOf(impl_->file->createView(name, sql));
}

Error Database::AppendRows(const QString& table, const QStringList& fields, const std::vector<QVariantList>& rows) {
  if (!impl_) return kNotOpen;
  if (impl_->readOnly) return readOnlyError();
  // Asked first, so a missing table is reported by its name as kErrObjectNotFound.
  if (!impl_->file->exists(table)) return errorOf({store::Failure::NoSuchObject, table});
  return errorOf(impl_->file->appendRows(table, fields, rows));
}

Error Database::AppendNumberedRow(const QString& table, const QStringList& fields, const QVariantList& values,
                                  const QString& numberField,
                                  const std::vector<std::pair<QString, QString>>& numberedBy, qint64 limit,
                                  qint64& number) {
  if (!impl_) return kNotOpen;
  if (impl_->readOnly) return readOnlyError();
  if (!impl_->file->exists(table)) return errorOf({store::Failure::NoSuchObject, table});
  return errorOf(impl_->file->appendNumberedRow(table, fields, values, numberField, numberedBy, limit, number));
}

Error Database::DistinctValues(const QString& table, const QString& field, QStringList& out, const QString& whereField,
                               const QString& whereValue) const {
  out.clear();
  if (!impl_) return kNotOpen;
  std::vector<Field> known;
  if (Error e = Fields(table, known); e) return e;
  // An empty whereField is passed over. Names are compared exactly, so "name" is not found where
  // the field is called "Name".
  for (const QString& name : {field, whereField}) {
    if (!name.isEmpty() && std::none_of(known.begin(), known.end(), [&](const Field& f) { return f.name == name; }))
      return errorOf({store::Failure::NoSuchField, name});
  }
  return errorOf(impl_->file->distinct(table, field, whereField, whereValue, out));
}

Error Database::ReadRows(const QString& table, std::vector<QStringList>& out) const {
  out.clear();
  if (!impl_) return kNotOpen;
  if (!impl_->file->exists(table)) return errorOf({store::Failure::NoSuchObject, table});
  return errorOf(impl_->file->readRows(table, out));
}

// -1 marks a closed database, which keeps it apart from the 0 of an empty table.
qint64 Database::RowCount(const QString& table) const { return impl_ ? impl_->file->rowCount(table) : -1; }

}  // namespace platform::jet
