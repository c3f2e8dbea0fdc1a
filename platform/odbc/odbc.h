// Real ODBC through the unixODBC driver manager: the data sources it knows,
// connections opened from a connection string without any prompt of the
// driver manager, statements run directly or prepared with bound text
// parameters, and transactions. Text crosses as UTF-16 (the driver manager's
// wide calls). Nothing here throws: a call that fails answers false and
// leaves the driver's diagnostics in lastError().
//
// The data sources and drivers are those of the driver manager's own files;
// ODBCSYSINI and ODBCINI choose others (tests use private ones).
#pragma once

#include "platform/export.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::odbc {

// One diagnostic record of a failed call.
struct CORVANA_PLATFORM_EXPORT Diagnostic {
  QString sqlState;       // five characters, e.g. "42S02"
  qint32 nativeError = 0;
  QString message;
};

struct CORVANA_PLATFORM_EXPORT Failure {
  std::vector<Diagnostic> records;
  bool isEmpty() const { return records.empty(); }
  // The messages of every record, one a line.
  QString text() const;
  // Whether a record carries one of the states (exact, or a two-character class such as "08").
  bool hasState(const QStringList& states) const;
};

struct CORVANA_PLATFORM_EXPORT DataSource {
  QString name;
  QString driver;   // the driver's description, as the data source names it
};

// SQLDataSources: the user and system data sources, in the driver manager's order.
CORVANA_PLATFORM_EXPORT std::vector<DataSource> DataSources();

class Connection;

// A statement prepared once and run with text parameters bound to its
// markers ("?"): the values never become part of the statement's text.
class CORVANA_PLATFORM_EXPORT PreparedStatement {
public:
  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;
  // Runs the statement with values for its markers, in order.
  bool Execute(const QStringList& values);
  // Runs it once for each row of values, in one call to the driver where it
  // takes arrays of parameters (one row at a time where it does not). On a
  // failure the rows before it may or may not have been run: callers run
  // the batch in a transaction they can roll back.
  bool ExecuteBatch(const std::vector<QStringList>& rows);
  const Failure& lastError() const { return failure_; }

private:
  friend class Connection;
  PreparedStatement() = default;
  void* handle_ = nullptr;
  Failure failure_;
};

class CORVANA_PLATFORM_EXPORT Connection {
public:
  Connection();
  ~Connection();   // disconnects
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // SQLDriverConnect with no prompt. completed receives the connection
  // string the driver completed (it may hold the password: show it only
  // through maskedConnectText).
  bool DriverConnect(const QString& connectString, QString& completed);
  bool isOpen() const { return open_; }
  // Runs one statement that returns no rows the caller reads.
  bool ExecDirect(const QString& statement);
  std::unique_ptr<PreparedStatement> Prepare(const QString& statement);
  // Manual commit (on: false) or every statement on its own (true, the start).
  bool SetAutoCommit(bool on);
  bool Commit();
  bool Rollback();
  // The driver's identifier quote ("\"" for most; empty when it has none).
  QString IdentifierQuote();
  const Failure& lastError() const { return failure_; }

private:
  void* env_ = nullptr;
  void* dbc_ = nullptr;
  bool open_ = false;
  Failure failure_;
};

// A name as a quoted identifier of the driver: quote + name with every quote
// doubled + quote. A driver without quotes gets the name as it is.
CORVANA_PLATFORM_EXPORT QString quotedIdentifier(const QString& name, const QString& quote);

// A connection string as it may be shown: every password attribute ("PWD",
// "Password", any case) has its value replaced by a fixed row of asterisks,
// which gives away neither the password nor its length.
CORVANA_PLATFORM_EXPORT QString maskedConnectText(const QString& connectString);
// The value to put after "KEY=" in a connection string: in braces (with "}"
// doubled) when it holds a character that would end or open one.
CORVANA_PLATFORM_EXPORT QString connectValue(const QString& value);

}  // namespace platform::odbc
