#include "addons/keyloom/odbcwriter.h"

#include "addons/keyloom/frmdatasource.h"
#include "addons/keyloom/frmkeyloom.h"
#include "addons/keyloom/keyloom.h"
#include "addons/keyloom/sidtablestore.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QLineEdit>

#include <functional>

namespace com = platform::com;
namespace odbc = platform::odbc;

namespace keyloom {

namespace {

std::unique_ptr<OdbcSession> current;

// A failed call of the data source, as the error the writer branches on.
com::Error errorOf(const odbc::Failure& failure) {
  const qint32 number = ErrorNumberOf(failure);
  const QString detail = failure.text();
  return com::Error::with(number, number == kObjectNotFound ? QStringLiteral("The table could not be found.") + u'\n' + detail
                                                             : QStringLiteral("ODBC--call failed.") + u'\n' + detail);
}

void check(bool ok, const odbc::Failure& failure) {
  if (!ok) throw errorOf(failure);
}

// The rows of one export, handed to the data source a group at a time by
// the prepared insert, each group in a transaction of its own.
class TableRows {
public:
  TableRows(odbc::Connection& connection, const QString& quotedTable) : connection_(connection), table_(quotedTable) {}
  ~TableRows() { connection_.SetAutoCommit(true); }

  void testTable() { check(connection_.ExecDirect(sidtablestore::tableTest(table_)), connection_.lastError()); }
  void begin() { check(connection_.SetAutoCommit(false), connection_.lastError()); }
  void write(const QString& accountName, const QString& sid) {
    pending_.push_back({accountName, sid});
    if (pending_.size() == size_t(kRowsPerCommit)) store();
  }
  // Stores the rows handed over. When the group fails it is rolled back and
  // its rows go one by one: those before the failing row are kept, the
  // failing row and those after it wait for the next store.
  void store() {
    if (pending_.empty()) return;
    if (!insert_) {
      insert_ = connection_.Prepare(sidtablestore::insertRow(table_));
      if (!insert_) throw errorOf(connection_.lastError());
    }
    if (insert_->ExecuteBatch(pending_)) {
      check(connection_.Commit(), connection_.lastError());
      pending_.clear();
      return;
    }
    connection_.Rollback();
    size_t stored = 0;
    while (stored < pending_.size() && insert_->Execute(pending_[stored])) ++stored;
    const odbc::Failure failure = insert_->lastError();
    const bool committed = connection_.Commit();
    pending_.erase(pending_.begin(), pending_.begin() + qsizetype(stored));
    if (!pending_.empty()) throw errorOf(failure);
    check(committed, connection_.lastError());
  }
  // The next store prepares the insert again (after the table was made).
  void forgetInsert() { insert_.reset(); }

private:
  odbc::Connection& connection_;
  QString table_;
  std::unique_ptr<odbc::PreparedStatement> insert_;
  std::vector<QStringList> pending_;
};

}  // namespace

qint32 ErrorNumberOf(const odbc::Failure& failure) {
  if (failure.hasState({QStringLiteral("42S02"), QStringLiteral("42P01")})) return kObjectNotFound;
  for (const odbc::Diagnostic& d : failure.records)
    if (d.message.contains(QLatin1String("no such table"), Qt::CaseInsensitive)) return kObjectNotFound;
  return kOdbcCallFailed;
}

OdbcSession* OdbcConnection() { return current.get(); }

void CloseOdbcConnection() { current.reset(); }

bool OpenOdbcConnection(frmKeyloom& window, QString& ConnectText) {
  current.reset();
  frmDataSource dialog(window.txtUserName->text(), window.txtPassword->text(), &window);
  if (platform::ui::exec(dialog) != QDialog::Accepted) return false;
  auto session = std::make_unique<OdbcSession>();
  session->connection = dialog.takeConnection();
  if (!session->connection) return false;
  session->connectText = odbc::maskedConnectText(dialog.completedConnectString());
  ConnectText = session->connectText;
  current = std::move(session);
  return true;
}

bool CreateSidTable(odbc::Connection& connection, const QString& TableName) {
  return connection.ExecDirect(sidtablestore::createTable(odbc::quotedIdentifier(TableName, connection.IdentifierQuote())));
}

bool ExportToOdbcTable(frmKeyloom& window, OdbcSession& session, const QString& TableName, const QString& SourceServer,
                       const SourceAccounts& source) {
  odbc::Connection& connection = *session.connection;
  TableRows rows(connection, odbc::quotedIdentifier(TableName, connection.IdentifierQuote()));
  bool tableMade = false;
  // A missing table is made once; the step that missed it then runs again.
  const auto madeAfter = [&](const com::Error& e) {
    if ((e.number != kObjectNotFound && e.number != kOdbcCallFailed) || tableMade) return false;
    tableMade = CreateSidTable(connection, TableName);
    rows.forgetInsert();
    return tableMade;
  };
  // A step that misses the table makes it and then runs retry.
  const auto orMakeTable = [&](const std::function<void()>& step, const std::function<void()>& retry) {
    try {
      step();
    } catch (const com::Error& e) {
      if (!madeAfter(e)) throw;
      retry();
    }
  };
  try {
    rows.begin();
    orMakeTable([&] { rows.testTable(); },
                [&] {
                  EndExportDisplay(window);
                  rows.testTable();
                });
    window.SetStatus(QStringLiteral("Opening database..."));
    const SourceChildren children = ShowExportProgress(window, source);
    window.SetStatus(QStringLiteral("Writing Entries..."));
    const auto store = [&] { rows.store(); };
    WriteExportRows(window, SourceServer, children, [&](const QString& accountName, const QString& sid) {
      orMakeTable([&] { rows.write(accountName, sid); }, store);
    });
    orMakeTable(store, store);
    EndExportDisplay(window);
    return true;
  } catch (const com::Error& e) {
    EndExportDisplay(window);
    try {
      rows.store();   // the rows before the failure stay
    } catch (const com::Error&) {
      // The failure said below is the first one.
    }
    if (e.number == kObjectNotFound || e.number == kOdbcCallFailed) return false;   // the table could not be made: no message
    platform::ui::MsgBox(QString::number(e.number) + u'\t' + e.description, platform::ui::vbOKOnly, kTitle);
    return false;
  }
}

}  // namespace keyloom
