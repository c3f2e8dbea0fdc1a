// The report database: its layout (ten object tables of name/value rows,
// nine computer detail tables, nine saved queries), opening or creating the
// file by persistence mode, completing its schema, and the rows of a run.
//
// Object rows wait in one batch per object type until UpdateBatch sends
// them; a computer section's detail rows go as one batch. Each batch is one
// transaction: a run that fails leaves whatever earlier batches and earlier
// runs wrote as it was. A writer of many objects queues each object's batch
// instead (QueueBatch), and the queue goes to the file as one transaction
// now and then: the file ends the same as if each batch had gone alone.
// A full queue goes to the file on a thread of its own while the writer
// reads its next objects; every other use of the file waits for it first.
#pragma once

#include "platform/jet/jet.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QVariant>

#include <array>
#include <future>
#include <vector>

namespace reporter::mdb {

inline constexpr int kObjectTypeCount = 10;
inline constexpr int kComputerType = 3;   // rotComputer

// The object table of an object type (1 to 10); "" for any other.
QString objectTableName(int objectType);

enum DetailTable { ComputerServices, ComputerDevices, ComputerShares, ComputerPrinters, ComputerTasks,
                   ComputerDrives, ComputerSoftware, ComputerNetDevices, ComputerStartupPrograms };
inline constexpr int kDetailTableCount = 9;
QString detailTableName(DetailTable table);
QString detailItemColumn(DetailTable table);   // "" for ComputerSoftware

platform::jet::TableDef objectTableDef(const QString& name);
platform::jet::TableDef detailTableDef(DetailTable table);

struct SavedQuery {
  QString name;
  QString sql;
};
std::vector<SavedQuery> savedQueries();

// One object row: a property of an object. propertyClass and computerID
// reach the file only in the Computer table.
struct ObjectRow {
  QString nameAD;
  QString nameSAM;
  QString propertyName;
  QVariant propertyValue;
  QString propertyClass = QStringLiteral("General");
  qint16 computerID = 0;
};

// One detail row: a property of one item of a computer's section.
struct DetailRow {
  QString item;   // left out in ComputerSoftware
  QString propertyName;
  QString propertyValue;
};

enum PersistenceBehavior { Append = 0, Overwrite = 1 };

class ReportDatabase {
public:
  // Which step of opening failed: the file itself, or its schema.
  enum class Stage { None, Open, Schema };

  // Opens the file at path, or creates it when there is none; an existing
  // file is kept (Append) or replaced (Overwrite; the new file takes the old
  // one's place only once its schema is complete, so a failure leaves the old
  // one as it was). Then creates the tables the file lacks, leaving every
  // table it has as it is.
  platform::jet::Error OpenDatabase(const QString& path, int persistence, Stage& failedAt);
  bool isOpen() const { return db_.isOpen(); }
  // Sends the queue (see QueueBatch) and closes the file.
  void Close();
  ~ReportDatabase();
  ReportDatabase() = default;
  ReportDatabase(const ReportDatabase&) = delete;
  ReportDatabase& operator=(const ReportDatabase&) = delete;

  // The run's time stamp and domain, written into every row.
  void setJob(const QDateTime& stamp, const QString& domainName);
  QDateTime jobTimeStamp() const { return stamp_; }

  // Adds a row to the type's pending batch; false (and no row) for a value
  // that has no text form (a null, a list) or a type outside 1 to 10.
  bool WritePropertyRow(int objectType, const ObjectRow& row);
  // Sends the type's pending rows as one batch; they are gone from the batch
  // whether or not the file took them.
  platform::jet::Error UpdateBatch(int objectType);
  // Moves the type's pending rows, as one batch, to the end of the queue of
  // batches to send. The queue is sent when it holds many rows or has waited
  // a second, when SendQueued asks, before any other write and on Close. A
  // queue is sent in one transaction; when the file refuses it, its batches
  // go one by one in order, up to the first the file refuses. A queue that
  // has grown full is sent while the caller goes on: the answer is the error
  // of the send before it, which this call waited for (the queue is then
  // dropped unsent), or of a send this call made; the queue is empty after a
  // send whether or not the file took it.
  platform::jet::Error QueueBatch(int objectType);
  // Sends the queue and waits until the file has it.
  platform::jet::Error SendQueued();
  void DiscardBatch(int objectType);
  int pendingRows(int objectType) const;

  // A computer's number: the largest ComputerID or Computer_ID in the file
  // plus 1, taken together with the computer's first row ("Computer Name"),
  // so that two runs writing one file never give two computers one number,
  // and every computer has a row in the Computer table. kErrOverflow past 32767.
  platform::jet::Error NewComputerID(const QString& nameAD, const QString& nameSAM, const QString& computerName,
                                     qint16& computerID);
  // A section's rows as one batch.
  platform::jet::Error WriteDetailRows(DetailTable table, qint16 computerID, const std::vector<DetailRow>& rows);

  // Stores the saved queries the file lacks; failures are passed over.
  void CreateSavedQueries();

  // The file, once no queue is on its way to it.
  const platform::jet::Database& database() const;

private:
  // Waits for the queue on its way to the file; its error is kept for the
  // next send to answer.
  void finishSending() const;
  // Sends the queue: while the caller goes on, or before the answer.
  platform::jet::Error sendQueue(bool inBackground);
  platform::jet::Error CreateObjectTables();
  platform::jet::Error CreateComputerTables();
  platform::jet::Error createMissingTable(const platform::jet::TableDef& table);
  platform::jet::Database db_;
  QDateTime stamp_;
  QString stampText_;   // the time stamp as every row stores it
  QString domain_;
  std::array<std::vector<QVariantList>, kObjectTypeCount> pending_;
  // The queued batches, all of one object type, and their rows in all.
  int queuedType_ = 0;
  std::vector<std::vector<QVariantList>> queued_;
  size_t queuedRows_ = 0;
  QElapsedTimer queuedSince_;
  mutable std::future<platform::jet::Error> sending_;
  mutable platform::jet::Error sendFailed_;
};

}  // namespace reporter::mdb
