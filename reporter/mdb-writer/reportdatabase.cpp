#include "reporter/mdb-writer/reportdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <optional>

namespace reporter::mdb {

using platform::jet::Access;
using platform::jet::Database;
using platform::jet::Error;

namespace {

const QStringList kObjectFields{QStringLiteral("Object_Name_AD"), QStringLiteral("Object_Name_SAM"),
                                QStringLiteral("Domain_Name"), QStringLiteral("Job_TimeStamp"),
                                QStringLiteral("Property_Name"), QStringLiteral("Property_Value")};

QStringList objectFields(int objectType) {
  QStringList fields = kObjectFields;
  if (objectType == kComputerType) fields << QStringLiteral("Property_Class") << QStringLiteral("ComputerID");
  return fields;
}

// A value's text as the row stores it; none for a value without one.
std::optional<QString> textOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  switch (v.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QByteArrayList: return std::nullopt;
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
  }
}

// A new file's path beside path, for building a replacement.
QString sidePath(const QString& path) {
  const QFileInfo info(path);
  return info.dir().filePath(QStringLiteral(".%1.%2.new").arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
}

// A report database that another program has open: one that writes it
// keeps its journal beside it until the last one closes it. A file open
// elsewhere is not replaced, so that nobody's rows go into a file that is gone.
bool inUse(const QString& path) {
  Database probe;
  if (Database::Open(path, Access::ReadWrite, probe) || probe.isAccessFile()) return false;
  probe.Close();
  return QFileInfo::exists(path + QStringLiteral("-wal"));
}

Error notWritable(const QString& path) {
  return {platform::jet::kErrReadOnly,
          QStringLiteral("'%1' is an Access database, which can be read but not written here.").arg(path)};
}

}  // namespace

// Another run writing the file may make the table first: it is kept as that run made it.
Error ReportDatabase::createMissingTable(const platform::jet::TableDef& table) {
  const Error e = db_.CreateTable(table);
  return e.number == platform::jet::kErrObjectExists ? Error{} : e;
}

Error ReportDatabase::CreateObjectTables() {
  for (int type = 1; type <= kObjectTypeCount; ++type) {
    const QString name = objectTableName(type);
    if (db_.TableExists(name)) continue;   // a table the file has is never altered
    if (Error e = createMissingTable(objectTableDef(name)); e) return e;
  }
  return CreateComputerTables();
}

Error ReportDatabase::CreateComputerTables() {
  for (int t = 0; t < kDetailTableCount; ++t) {
    const auto table = DetailTable(t);
    if (db_.TableExists(detailTableName(table))) continue;
    if (Error e = createMissingTable(detailTableDef(table)); e) return e;
  }
  return {};
}

ReportDatabase::~ReportDatabase() { Close(); }

void ReportDatabase::Close() {
  SendQueued();
  db_.Close();
}

Error ReportDatabase::OpenDatabase(const QString& path, int persistence, Stage& failedAt) {
  Close();
  for (auto& batch : pending_) batch.clear();
  failedAt = Stage::Open;
  const QFileInfo info(path);
  if (!info.exists()) {
    // Another run may have made the file a moment ago: it is then added to.
    const Error e = Database::Create(path, db_);
    if (e.number == platform::jet::kErrDatabaseExists) return OpenDatabase(path, Append, failedAt);
    if (e) return e;
  } else if (persistence == Append) {
    if (Error e = Database::Open(path, Access::ReadWrite, db_); e) return e;
    if (db_.isAccessFile()) {
      db_.Close();
      return notWritable(path);
    }
  } else if (persistence == Overwrite) {
    if (!info.isFile()) return {platform::jet::kErrCannotOpen, QStringLiteral("'%1' is not a file.").arg(path)};
    if (inUse(path))
      return {platform::jet::kErrFileInUse, QStringLiteral("Cannot replace '%1': another program has it open.").arg(path)};
    // The new file is built beside the old one and takes its place whole.
    const QString side = sidePath(path);
    Database fresh;
    if (Error e = Database::Create(side, fresh); e) return e;
    db_ = std::move(fresh);
    if (Error e = CreateObjectTables(); e) {
      db_.Close();
      QFile::remove(side);
      failedAt = Stage::Schema;
      return e;
    }
    db_.Close();
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(side).toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) {
      QFile::remove(side);
      return {platform::jet::kErrFileInUse, QStringLiteral("Cannot replace '%1': %2").arg(path, QString::fromStdString(ec.message()))};
    }
    if (Error e = Database::Open(path, Access::ReadWrite, db_); e) return e;
  } else {
    failedAt = Stage::Schema;
    return {platform::jet::kErrCannotOpen, QStringLiteral("No database is open.")};
  }
  failedAt = Stage::Schema;
  if (Error e = CreateObjectTables(); e) return e;
  failedAt = Stage::None;
  return {};
}

void ReportDatabase::setJob(const QDateTime& stamp, const QString& domainName) {
  stamp_ = stamp;
  stampText_ = platform::jet::dateText(stamp);
  domain_ = domainName.toUpper();
}

bool ReportDatabase::WritePropertyRow(int objectType, const ObjectRow& row) {
  if (objectType < 1 || objectType > kObjectTypeCount) return false;
  const std::optional<QString> value = textOf(row.propertyValue);
  if (!value) return false;
  // The values are made in their list, not copied into it.
  QVariantList values;
  values.reserve(objectType == kComputerType ? 8 : 6);
  values.emplaceBack(row.nameAD);
  values.emplaceBack(row.nameSAM);
  values.emplaceBack(domain_);
  values.emplaceBack(stampText_);
  values.emplaceBack(row.propertyName);
  values.emplaceBack(std::move(*value));
  if (objectType == kComputerType) {
    values.emplaceBack(row.propertyClass);
    values.emplaceBack(int(row.computerID));
  }
  pending_[size_t(objectType - 1)].push_back(std::move(values));
  return true;
}

Error ReportDatabase::UpdateBatch(int objectType) {
  if (objectType < 1 || objectType > kObjectTypeCount) return {};
  std::vector<QVariantList> rows;
  rows.swap(pending_[size_t(objectType - 1)]);
  if (Error e = SendQueued(); e) return e;
  return db_.AppendRows(objectTableName(objectType), objectFields(objectType), rows);
}

namespace {
// A queue is sent once it holds this many rows or is this old.
constexpr size_t kQueuedRowsSent = 8192;
constexpr qint64 kQueuedMsSent = 1000;
}  // namespace

Error ReportDatabase::QueueBatch(int objectType) {
  if (objectType < 1 || objectType > kObjectTypeCount) return {};
  if (queuedType_ != objectType) {
    if (Error e = SendQueued(); e) {
      pending_[size_t(objectType - 1)].clear();
      return e;
    }
  }
  std::vector<QVariantList> rows;
  rows.swap(pending_[size_t(objectType - 1)]);
  if (rows.empty()) return {};
  if (queued_.empty()) queuedSince_.start();
  queuedType_ = objectType;
  queuedRows_ += rows.size();
  queued_.push_back(std::move(rows));
  if (queuedRows_ < kQueuedRowsSent && queuedSince_.elapsed() < kQueuedMsSent) return {};
  return sendQueue(true);
}

namespace {

// A queue in one transaction; when the file refuses it, each batch on its
// own, as far as the file takes them.
Error appendQueue(Database& db, int type, const std::vector<std::vector<QVariantList>>& batches) {
  const QString table = objectTableName(type);
  const QStringList fields = objectFields(type);
  if (batches.size() > 1) {
    std::vector<QVariantList> all;
    for (const auto& batch : batches) all.insert(all.end(), batch.begin(), batch.end());
    if (!db.AppendRows(table, fields, all)) return {};
  }
  for (const auto& batch : batches)
    if (Error e = db.AppendRows(table, fields, batch); e) return e;
  return {};
}

}  // namespace

Error ReportDatabase::SendQueued() { return sendQueue(false); }

void ReportDatabase::finishSending() const {
  if (!sending_.valid()) return;
  if (Error e = sending_.get(); e && !sendFailed_) sendFailed_ = e;
}

const Database& ReportDatabase::database() const {
  finishSending();
  return db_;
}

Error ReportDatabase::sendQueue(bool inBackground) {
  std::vector<std::vector<QVariantList>> batches;
  batches.swap(queued_);
  queuedRows_ = 0;
  const int type = queuedType_;
  // A queue on its way keeps its type: a batch of another type waits for it.
  if (!inBackground) queuedType_ = 0;
  finishSending();
  if (sendFailed_) {
    const Error e = sendFailed_;
    sendFailed_ = {};
    return e;
  }
  if (batches.empty()) return {};
  // The file is this connection's alone until the send is over: every other
  // use of it waits for the send first. The rows are let go where they were sent.
  auto send = [this, type, batches = std::move(batches)]() mutable {
    const Error e = appendQueue(db_, type, batches);
    batches.clear();
    return e;
  };
  if (!inBackground) return send();
  sending_ = std::async(std::launch::async, std::move(send));
  return {};
}

void ReportDatabase::DiscardBatch(int objectType) {
  if (objectType >= 1 && objectType <= kObjectTypeCount) pending_[size_t(objectType - 1)].clear();
}

int ReportDatabase::pendingRows(int objectType) const {
  return objectType >= 1 && objectType <= kObjectTypeCount ? int(pending_[size_t(objectType - 1)].size()) : 0;
}

Error ReportDatabase::NewComputerID(const QString& nameAD, const QString& nameSAM, const QString& computerName,
                                    qint16& computerID) {
  if (!db_.isOpen()) return {platform::jet::kErrCannotOpen, QStringLiteral("No database is open.")};
  if (Error e = SendQueued(); e) return e;
  std::vector<std::pair<QString, QString>> numberedBy{{objectTableName(kComputerType), QStringLiteral("ComputerID")}};
  for (int t = 0; t < kDetailTableCount; ++t) numberedBy.emplace_back(detailTableName(DetailTable(t)), QStringLiteral("Computer_ID"));
  QStringList fields = kObjectFields;
  fields << QStringLiteral("Property_Class");
  qint64 number = 0;
  Error e = db_.AppendNumberedRow(objectTableName(kComputerType), fields,
                                  {nameAD, nameSAM, domain_, stampText_, QStringLiteral("Computer Name"), computerName,
                                   QStringLiteral("General")},
                                  QStringLiteral("ComputerID"), numberedBy, 32767, number);
  if (!e) computerID = qint16(number);
  return e;
}

Error ReportDatabase::WriteDetailRows(DetailTable table, qint16 computerID, const std::vector<DetailRow>& rows) {
  const QString item = detailItemColumn(table);
  QStringList fields{QStringLiteral("Job_TimeStamp"), QStringLiteral("Computer_ID")};
  if (!item.isEmpty()) fields << item;
  fields << QStringLiteral("Property_Name") << QStringLiteral("Property_Value");
  if (Error e = SendQueued(); e) return e;
  std::vector<QVariantList> values;
  values.reserve(rows.size());
  for (const DetailRow& r : rows) {
    QVariantList v{stampText_, int(computerID)};
    if (!item.isEmpty()) v << r.item;
    v << r.propertyName << r.propertyValue;
    values.push_back(std::move(v));
  }
  return db_.AppendRows(detailTableName(table), fields, values);
}

void ReportDatabase::CreateSavedQueries() {
  finishSending();
  for (const SavedQuery& q : savedQueries()) db_.CreateQueryDef(q.name, q.sql);   // an existing one stays
}

}  // namespace reporter::mdb
