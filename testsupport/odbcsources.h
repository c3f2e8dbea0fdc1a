// ODBC data sources of a test's own: a PostgreSQL server started for the
// test (a cluster in a temporary folder, a private socket folder, no network
// port, stopped at the end) and a SQLite file, named in a private odbc.ini
// and odbcinst.ini that ODBCSYSINI and ODBCINI point the driver manager at.
// Used by tests and benchmarks.
#pragma once

#include <QString>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace test {

class OdbcSources {
public:
  // The data sources' names.
  static inline const QString kSqlite = QStringLiteral("CorvanaSQLite");
  static inline const QString kPostgres = QStringLiteral("CorvanaPostgres");
  // The server's log-on.
  static inline const QString kUser = QStringLiteral("corvana");
  static inline const QString kPassword = QStringLiteral("s3cret;pw{x}");

  // Starts the server and writes the files; withPostgres false leaves the
  // server out (its data source is still named).
  explicit OdbcSources(bool withPostgres = true);
  // The process's one set (the driver manager reads its files once per
  // process): made on first use, stopped when the process ends.
  static OdbcSources& shared();
  ~OdbcSources();
  OdbcSources(const OdbcSources&) = delete;
  OdbcSources& operator=(const OdbcSources&) = delete;

  // Empty when everything started; else why not.
  QString problem() const { return problem_; }
  bool postgresRunning() const { return running_; }
  QString sqliteFile() const;
  QString folder() const { return dir_.path(); }
  // Runs statement through psql on the server: its rows, fields joined by
  // "|", each row ended by "\n".
  QString psql(const QString& statement) const;
  // The same on the SQLite data source's file.
  QString sqlite(const QString& statement) const;
  // The rows a data source's query gives, as above.
  QString query(const QString& dataSource, const QString& statement) const {
    return dataSource == kPostgres ? psql(statement) : sqlite(statement);
  }
  // Stops the server at once (a server that goes away under a connection),
  // and starts it again on the same cluster.
  void stopPostgres();
  bool startPostgres();

private:
  // The command as the server's user, told to end when this process ends.
  std::pair<QString, QStringList> asServer(const QStringList& command) const;
  bool runAsServer(const QStringList& command, QString* output = nullptr) const;
  bool serverReady() const;
  QString socketDir() const;
  QTemporaryDir dir_;
  std::unique_ptr<QProcess> server_;
  QString bin_, problem_;
  QByteArray oldSysIni_, oldIni_;
  bool running_ = false;
};

}  // namespace test
