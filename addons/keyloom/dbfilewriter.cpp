/*
 * Writes account names and SIDs into a table of a database file, making the file or the table on
 * the way when it is missing. ExportToAccessTable checks the log-on, opens the file, checks the
 * table's fields and then has WriteExportRows hand its rows to a PendingRows buffer, which appends
 * them in groups. Database calls answer with a jet::Error that check turns into a thrown
 * com::Error, so a failure no step can mend ends in one catch block, which stores what is still
 * buffered and shows the message.
 */
#include "addons/keyloom/dbfilewriter.h"

#include "addons/keyloom/frmkeyloom.h"
#include "addons/keyloom/keyloom.h"
#include "platform/com/error.h"
#include "platform/jet/jet.h"
#include "platform/ui/ui.h"

#include <QLineEdit>

namespace com = platform::com;
namespace jet = platform::jet;

namespace keyloom {

namespace {

// Rows are stored in groups of this many; a failure stores the rows before it first.
constexpr size_t kRowsPerAppend = 1000;
// Rows are stored by position under these names, so the order here must match the pair built in
// PendingRows::add.
const QStringList kExportFields{QStringLiteral("AccountName"), QStringLiteral("SID")};

void check(const jet::Error& e) {
  if (e) throw com::Error::with(e.number, e.description);
}

// Logs on to the default workspace.
void logOn(const QString& userName, const QString& password) {
  // Case is ignored in the name only: "admin" with no password passes, while an empty name or any
  // password at all is refused.
  if (userName.compare(QLatin1String("Admin"), Qt::CaseInsensitive) != 0 || !password.isEmpty())
    throw com::Error::with(kErrInvalidLogon, QStringLiteral("Not a valid account name or password."));
}

// The export table, opened: both fields must be there.
void openTable(jet::Database& database, const QString& tableName) {
  std::vector<jet::Field> fields;
  check(database.Fields(tableName, fields));
  for (const QString& wanted : kExportFields) {
    const bool found = std::any_of(fields.begin(), fields.end(), [&](const jet::Field& f) { return f.name.compare(wanted, Qt::CaseInsensitive) == 0; });
    if (!found) throw com::Error::with(jet::kErrItemNotFound, QStringLiteral("Item not found in this collection."));
  }
}

// Rows waiting to be stored.
class PendingRows {
public:
  PendingRows(jet::Database& database, const QString& table) : database_(database), table_(table) {}
  void add(const QString& accountName, const QString& sid) {
    rows_.push_back({accountName, sid});
    // 2,500 rows make two appends of 1,000 here, and the last 500 wait for the caller's final
    // store.
    if (rows_.size() == kRowsPerAppend) store();
  }
  void store() {
    if (rows_.empty()) return;
    const jet::Error e = database_.AppendRows(table_, kExportFields, rows_);
    // Cleared before the check, so a group that failed to append is not sent a second time by the
    // catch block of ExportToAccessTable.
    rows_.clear();
    check(e);
  }

private:
  // Held by reference, so the database must outlive this buffer; ExportToAccessTable declares it
  // first, which destroys it last.
  jet::Database& database_;
  QString table_;
  std::vector<QVariantList> rows_;
};

}  // namespace

bool CreateExportTable(jet::Database& database, const QString& tableName) {
  jet::TableDef table;
  table.name = tableName;
  for (const QString& name : kExportFields) table.fields.push_back({name, jet::FieldType::Memo, 0});
  check(database.CreateTable(table));
  return true;
}

bool CreateExportDatabase(const QString& path, const QString& tableName) {
  jet::Database database;
  check(jet::Database::Create(path, database));
  return CreateExportTable(database, tableName);
}

bool ExportToAccessTable(frmKeyloom& window, const QString& path, const QString& tableName, const QString& serverName,
                         const SourceAccounts& source) {
  jet::Database database;
  bool madeDatabase = false, madeTable = false;
  std::unique_ptr<PendingRows> pending;
  try {
    logOn(window.txtUserName->text(), window.txtPassword->text());
    for (;;) {
      const jet::Error opened = jet::Database::Open(path, jet::Access::ReadWrite, database);
      // Only a missing file that has not been made yet goes on to creation; success or another
      // error leaves through check, and a second kErrFileNotFound is thrown instead of looping.
      if (opened.number != jet::kErrFileNotFound || madeDatabase) {
        check(opened);
        break;
      }
      EndExportDisplay(window);
      madeDatabase = true;
      if (!CreateExportDatabase(path, tableName)) return false;
    }
    for (;;) {
      try {
        openTable(database, tableName);
        break;
      } catch (const com::Error& e) {
        if (e.number != jet::kErrObjectNotFound || madeTable) throw;
        EndExportDisplay(window);
        madeTable = true;
        if (!CreateExportTable(database, tableName)) return false;
      }
    }
    pending = std::make_unique<PendingRows>(database, tableName);
    window.SetStatus(QStringLiteral("Opening database..."));
    const SourceChildren children = ShowExportProgress(window, source);
    window.SetStatus(QStringLiteral("Writing Entries..."));
    WriteExportRows(window, serverName, children, [&](const QString& accountName, const QString& sid) { pending->add(accountName, sid); });
    pending->store();
    EndExportDisplay(window);
    database.Close();
    return true;
  } catch (const com::Error& e) {
    EndExportDisplay(window);
    if (pending) {
      // A failure here is swallowed so that the message below still tells of the first one.
      try {
        pending->store();   // the rows before the failure stay
      } catch (const com::Error&) {
      }
    }
    platform::ui::MsgBox(QString::number(e.number) + u'\t' + e.description, platform::ui::vbOKOnly, kTitle);
    return false;
  }
}

}  // namespace keyloom
