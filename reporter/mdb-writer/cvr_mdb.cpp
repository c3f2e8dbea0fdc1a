// CVR_MDB: the run of the database writer. It opens or creates the report
// database, walks the ten object types with progress and cancel, hands each
// object to the row procedure of its class and domain mode, sends each
// object's rows as one batch, stores the saved queries and, in the verbose
// mode, offers to open the database in the query tool.
#include "reporter/mdb-writer/cvr_mdb.h"

#include "reporter/engine.h"
#include "reporter/mdb-writer/rowprocedures.h"
#include "reporter/modmain/propertyread.h"
#include "reporter/modmain/requestnames.h"
#include "reporter/progress/frmmain.h"

#include "platform/com/error.h"
#include "platform/runtime/clock.h"
#include "platform/ui/ui.h"
#include "platform/world/readbatch.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace reporter {

namespace ui = platform::ui;
using platform::com::Object;

namespace {

class CVR_MDB : public _IReporter {
public:
  explicit CVR_MDB(Engine& engine) : engine_(engine) {}
  bool Report() override;

private:
  bool OpenDatabase();
  bool OutputReportBody();
  bool OutputObjectType(qint32 type);
  bool dispatch(const Object& object, qint32 type);
  bool OpenInAccess();

  Engine& engine_;
  mdb::ReportDatabase db_;
  qint32 TotalObjectCount = 0;
  qint32 CurrentObjectNumber = 0;
};

bool CVR_MDB::Report() {
  engine_.CancelRequested = false;
  TotalObjectCount = modMain::GetTotalObjectCount(ReportObjects_.get());
  CurrentObjectNumber = 0;
  if (TotalObjectCount <= 0 || !OpenDatabase()) return false;
  const QDateTime now = platform::runtime::now();
  db_.setJob(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())), engine_.settings.DomainName);
  if (!OutputReportBody()) {
    db_.Close();
    return false;
  }
  db_.CreateSavedQueries();
  db_.Close();
  if (engine_.CancelRequested) {
    engine_.CancelRequested = false;
    return false;
  }
  if (!engine_.verbose()) return false;
  if (engine_.isProgressWindowLoaded()) engine_.progressWindow().unsetCursor();
  QApplication::processEvents();
  if (engine_.MsgBox(QStringLiteral("Corvana has finished outputting your network objects into Microsoft Access.\r\n\r\n"
                                    "Would you like to open the database now?"),
                     ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
    return false;
  if (!OpenInAccess())
    ui::MsgBox(QStringLiteral("Unable to run Access.  You will need to open the database manually.\r\n\r\nThe .mdb file is located at: \r\n") +
                   engine_.settings.ReportOutputPath,
               ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Unable to start Access"));
  return false;
}

bool CVR_MDB::OpenDatabase() {
  mdb::ReportDatabase::Stage stage;
  const platform::jet::Error e = db_.OpenDatabase(engine_.settings.ReportOutputPath, engine_.settings.PersistenceBehavior, stage);
  if (!e) return true;
  if (engine_.verbose()) {
    const QString what = stage == mdb::ReportDatabase::Stage::Open ? QStringLiteral("open the \r\ndestination Acccess database: ")
                                                                   : QStringLiteral("define the \r\ndestination Acccess database schema: ");
    engine_.MsgBox(QStringLiteral("The following error occurred while attempting to ") + what + e.description, ui::vbExclamation | ui::vbOKOnly);
  }
  return false;
}

bool CVR_MDB::OutputReportBody() {
  for (qint32 type = 1; type <= TypeCollections::Count(); ++type) {
    if (OutputObjectType(type)) continue;
    if (engine_.CancelRequested) return false;
    if (engine_.verbose())
      engine_.MsgBox(QStringLiteral("An error occurred while attempting to output to file \r\nobjects of type: ") + modMain::GetObjectTypeName(type),
                     ui::vbOKOnly);
  }
  return true;
}

bool CVR_MDB::OutputObjectType(qint32 type) {
  if (!ReportObjects_) return true;
  const ObjectTypeCollection& collection = ReportObjects_->item(type);
  if (collection.empty()) return true;
  bool result = true;
  const QString typeName = modMain::GetObjectTypeName(type);
  // The rows of the objects so far reach the file before the run waits for
  // the user or the type ends.
  const auto sendQueued = [&] {
    if (const platform::jet::Error e = db_.SendQueued(); e) throw platform::com::Error(e.number, QStringLiteral("CorvanaReporter.CVR_MDB"), e.description);
  };
  try {
    for (const Object& object : collection) {
      QApplication::processEvents();
      if (engine_.CancelRequested) {
        sendQueued();
        if (engine_.MsgBox(QStringLiteral("Please confirm that you wish to cancel."), ui::vbQuestion | ui::vbYesNo) == ui::vbYes) return result;
        engine_.CancelRequested = false;
      }
      ++CurrentObjectNumber;
      engine_.progressWindow().ShowProgress(CurrentObjectNumber, TotalObjectCount,
                                            typeName.toUpper() + QLatin1Char('\\') + object.get(QStringLiteral("Name")).toString());
      {
        const platform::world::ReadBatch batch;
        result = dispatch(object, type) && result;
      }
      modMain::releaseProperties(object);
      // A computer's rows go at once: its number and its sections' rows
      // reach the file while it is written, and its rows follow them.
      if (const platform::jet::Error e = type == mdb::kComputerType ? db_.UpdateBatch(type) : db_.QueueBatch(type); e)
        throw platform::com::Error(e.number, QStringLiteral("CorvanaReporter.CVR_MDB"), e.description);
    }
    sendQueued();
  } catch (const platform::com::Error& e) {
    db_.DiscardBatch(type);
    // The error itself is said too: a full disk or a file of another layout is the user's to mend.
    if (engine_.verbose())
      engine_.MsgBox(QStringLiteral("The following error occurred while attempting to output the \r\ncollection of object type ") + typeName +
                         QStringLiteral(":\r\n") + e.description,
                     ui::vbExclamation | ui::vbOKOnly);
    return false;
  }
  return result;
}

bool CVR_MDB::dispatch(const Object& object, qint32 type) {
  mdb::RowContext c{engine_, db_};
  const QString cls = object.get(QStringLiteral("Class")).toString().toUpper();
  const qint32 mode = engine_.settings.DomainMode;
  if (mode == dmComputer || mode == dmWorkgroup || mode == dmNT4) {
    if (cls == QLatin1String("USER")) return mdb::OutputObject_User_WinNT(c, object, type);
    if (cls == QLatin1String("GROUP")) return mdb::OutputObject_Group_WinNT(c, object, type);
    if (cls == QLatin1String("COMPUTER")) return mdb::OutputObject_Computer_WinNT(c, object);
  } else if (mode == dmWin2K_Mixed || mode == dmWin2K_Native) {
    if (cls == QLatin1String("USER")) return mdb::OutputObject_User_ActDir(c, object, type);
    if (cls == QLatin1String("GROUP")) return mdb::OutputObject_Group_ActDir(c, object, type);
    if (cls == QLatin1String("CONTACT")) return mdb::OutputObject_Contact(c, object);
    if (cls == QLatin1String("VOLUME")) return mdb::OutputObject_FileShare(c, object);
    if (cls == QLatin1String("PRINTQUEUE")) return mdb::OutputObject_Printer(c, object);
    if (cls == QLatin1String("COMPUTER")) return mdb::OutputObject_Computer_ActDir(c, object);
  }
  return true;
}

// The finished database opens in the console's query tool, a program of this
// installation beside the engine.
bool CVR_MDB::OpenInAccess() {
  const QString console = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("corvan"));
  if (!QFileInfo(console).isExecutable()) return false;
  return QProcess::startDetached(console, {QStringLiteral("--query-tool"), engine_.settings.ReportOutputPath});
}

}  // namespace

std::unique_ptr<_IReporter> newCVR_MDB(Engine& engine) { return std::make_unique<CVR_MDB>(engine); }

}  // namespace reporter
