/*
 * Gives a test process its own ODBC set-up: ini files in a temporary folder, a SQLite file and a
 * PostgreSQL server reached through a Unix socket. The constructor looks for the drivers, writes
 * the ini files, points the environment at them, then makes the cluster and starts the server. The
 * failures it detects leave their reason in problem_ instead of being thrown, so a test looks
 * there before it connects. The destructor stops the server and puts the old environment back.
 */
#include "testsupport/odbcsources.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include <sqlite3.h>

#include <dlfcn.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace test {

namespace {

// The server refuses to run as root: as root it runs as "nobody".
const char* const kServerUser = "nobody";

// Goes through the name-sorted version folders from the back, so with 15 and 16 installed 16 is
// tried first. A folder without the postgres program is passed over.
QString postgresBin() {
  const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
    const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
    if (QFile::exists(bin + QStringLiteral("/postgres"))) return bin;
  }
  return QString();
}

// The first folder that holds the file wins; an empty result becomes the constructor's problem_.
QString driverPath(const QString& name) {
  for (const QString& dir : {QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"), QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"),
                             QStringLiteral("/usr/lib/odbc")})
    if (QFile::exists(dir + u'/' + name)) return dir + u'/' + name;
  return QString();
}

bool writeFile(const QString& path, const QString& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.write(text.toUtf8());
  return true;
}

}  // namespace

OdbcSources::OdbcSources(bool withPostgres) : bin_(postgresBin()) {
  // Saved before the first return, because the destructor restores both however far the
  // constructor came.
  oldSysIni_ = qgetenv("ODBCSYSINI");
  oldIni_ = qgetenv("ODBCINI");
  if (!dir_.isValid()) {
    problem_ = QStringLiteral("no temporary folder");
    return;
  }
  const QString sqliteDriver = driverPath(QStringLiteral("libsqlite3odbc.so")), pgDriver = driverPath(QStringLiteral("psqlodbcw.so"));
  // No return here: the ini files and the environment are still set up, and the test of problem_
  // further down keeps the server from being started.
  if (sqliteDriver.isEmpty() || pgDriver.isEmpty()) problem_ = QStringLiteral("the SQLite or PostgreSQL ODBC driver is not installed");
  // The drivers stay loaded to the end even when the driver manager lets
  // them go, so the leak checker can name the few blocks they keep.
  for (const QString& driver : {sqliteDriver, pgDriver})
    if (!driver.isEmpty()) dlopen(driver.toLocal8Bit().constData(), RTLD_NOW | RTLD_NODELETE);
  writeFile(dir_.filePath(QStringLiteral("odbcinst.ini")),
            QStringLiteral("[SQLite3]\nDriver=%1\n\n[PostgreSQL Unicode]\nDriver=%2\n").arg(sqliteDriver, pgDriver));
  // Servername is a folder: libpq takes a host that starts with a slash as the place of a Unix
  // socket. The port is part of the socket file's name, so it must agree with the one serverReady
  // asks for.
  writeFile(dir_.filePath(QStringLiteral("odbc.ini")),
            QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\n\n[%3]\nDriver=PostgreSQL Unicode\nServername=%4\nPort=5432\n"
                           "Database=postgres\n")
                .arg(kSqlite, sqliteFile(), kPostgres, socketDir()));
  // ODBCSYSINI names the folder that holds odbcinst.ini, ODBCINI the odbc.ini file itself.
  qputenv("ODBCSYSINI", dir_.path().toLocal8Bit());
  qputenv("ODBCINI", dir_.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
  if (!withPostgres || !problem_.isEmpty()) return;
  if (bin_.isEmpty()) {
    problem_ = QStringLiteral("PostgreSQL is not installed");
    return;
  }
  const QString data = dir_.filePath(QStringLiteral("pg")), pwfile = dir_.filePath(QStringLiteral("pwfile"));
  // The server does not create its socket folder, so it must exist before the start, and before
  // the chown below.
  QDir().mkpath(socketDir());
  // initdb reads the password from this file, which keeps it off the command line.
  writeFile(pwfile, kPassword + u'\n');
  if (geteuid() == 0) {
    const passwd* server = getpwnam(kServerUser);
    // A QTemporaryDir is open to its owner alone, so the server's user could not enter it without
    // this. The cluster folder needs no chown, since initdb creates it as that user.
    if (!server || chown(dir_.path().toLocal8Bit().constData(), server->pw_uid, server->pw_gid) != 0 ||
        chown(socketDir().toLocal8Bit().constData(), server->pw_uid, server->pw_gid) != 0 ||
        chown(pwfile.toLocal8Bit().constData(), server->pw_uid, server->pw_gid) != 0) {
      problem_ = QStringLiteral("the server's folders cannot be given to its user");
      return;
    }
  }
  QString output;
  // With scram-sha-256 the password is checked on the socket too, so a wrong one is refused.
  // Skipping the sync to disk saves time, and the cluster is thrown away anyway.
  if (!runAsServer({bin_ + QStringLiteral("/initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"), kUser, QStringLiteral("--pwfile"),
                    pwfile, QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
                   &output)) {
    problem_ = QStringLiteral("initdb failed: ") + output;
    return;
  }
  QFile::remove(pwfile);
  if (!startPostgres()) problem_ = QStringLiteral("the server did not start");
}

OdbcSources& OdbcSources::shared() {
  static OdbcSources sources;
  return sources;
}

// Works for the first start and for a restart after stopPostgres, because the cluster folder stays
// in place. running_ turns true only once the server accepts connections.
bool OdbcSources::startPostgres() {
  if (running_) return true;
  const QString data = dir_.filePath(QStringLiteral("pg"));
  // The server is a child of this process that ends with it, however it ends.
  server_ = std::make_unique<QProcess>();
  server_->setWorkingDirectory(dir_.path());
  server_->setStandardOutputFile(dir_.filePath(QStringLiteral("pg.log")));
  // Append, so that opening the log a second time for errors does not cut off what the first
  // opening wrote.
  server_->setStandardErrorFile(dir_.filePath(QStringLiteral("pg.log")), QIODevice::Append);
  // Empty listen_addresses turns TCP off, and -k puts the socket in the private folder, so another
  // server on port 5432 does not clash with this one.
  const auto [program, args] = asServer({bin_ + QStringLiteral("/postgres"), QStringLiteral("-D"), data, QStringLiteral("-c"),
                                         QStringLiteral("listen_addresses="), QStringLiteral("-k"), socketDir()});
  server_->start(program, args);
  // waitForFinished serves as the pause: 600 passes of up to 100 ms give about a minute plus the
  // probes' own time. A server that exits ends the loop early.
  for (int i = 0; i < 600 && server_->state() != QProcess::NotRunning && !serverReady(); ++i) server_->waitForFinished(100);
  // Asked again because the loop also ends when the server has died or the passes have run out.
  if (!serverReady()) {
    stopPostgres();
    return false;
  }
  running_ = true;
  return true;
}

OdbcSources::~OdbcSources() {
  // The server must be gone before dir_ is destroyed, which happens after this body and removes
  // the cluster.
  stopPostgres();
  const auto restore = [](const char* name, const QByteArray& old) {
    // A null array means the variable was not set, an empty one that it was set to nothing; only
    // the first is unset again.
    if (old.isNull()) qunsetenv(name);
    else qputenv(name, old);
  };
  restore("ODBCSYSINI", oldSysIni_);
  restore("ODBCINI", oldIni_);
}

// Does nothing more than clear the flag when no server runs, so the destructor may call it after a
// test already has.
void OdbcSources::stopPostgres() {
  running_ = false;
  if (!server_ || server_->state() == QProcess::NotRunning) return;
  ::kill(pid_t(server_->processId()), SIGQUIT);   // an immediate stop: the clients may still be connected
  // The server gets 30 seconds to end by itself before it is killed; the second wait collects the
  // killed process.
  if (!server_->waitForFinished(30000)) server_->kill();
  server_->waitForFinished(5000);
}

// pg_isready exits with 0 only when the server accepts connections, and it needs no log-on for
// that.
bool OdbcSources::serverReady() const {
  QProcess probe;
  probe.start(bin_ + QStringLiteral("/pg_isready"), {QStringLiteral("-q"), QStringLiteral("-h"), socketDir(), QStringLiteral("-p"), QStringLiteral("5432")});
  return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

QString OdbcSources::sqliteFile() const { return dir_.filePath(QStringLiteral("export.sqlite")); }

QString OdbcSources::socketDir() const { return dir_.filePath(QStringLiteral("socket")); }

// setpriv replaces itself with the command, so the process id stays the server's own and the
// signal from stopPostgres reaches postgres directly.
std::pair<QString, QStringList> OdbcSources::asServer(const QStringList& command) const {
  QStringList args{QStringLiteral("--pdeathsig"), QStringLiteral("QUIT")};
  // Changing the user takes root; anyone else runs the command under their own account.
  if (geteuid() == 0)
    if (const passwd* server = getpwnam(kServerUser))
      args << QStringLiteral("--reuid=%1").arg(server->pw_uid) << QStringLiteral("--regid=%1").arg(server->pw_gid)
           << QStringLiteral("--clear-groups");
  return {QStringLiteral("setpriv"), args + command};
}

bool OdbcSources::runAsServer(const QStringList& command, QString* output) const {
  const auto [program, args] = asServer(command);
  QProcess p;
  p.setWorkingDirectory(dir_.path());
  // Merged, so that the output quoted in problem_ holds the error messages too.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (output) *output = QString::fromLocal8Bit(p.readAll());
  return ok;
}

// PGPASSWORD spares psql its prompt, and -At drops headers, padding and the row count. Only
// standard output is returned, so a failed statement gives no rows, not an error.
QString OdbcSources::psql(const QString& statement) const {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PGPASSWORD"), kPassword);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("psql"), {QStringLiteral("-h"), socketDir(), QStringLiteral("-U"), kUser, QStringLiteral("-d"),
                                   QStringLiteral("postgres"), QStringLiteral("-At"), QStringLiteral("-c"), statement});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace test

namespace test {

// Read-only opening does not create a missing file; that and a malformed statement both give an
// empty text. A NULL column becomes an empty field: the row 1, NULL comes out as "1|".
QString OdbcSources::sqlite(const QString& statement) const {
  sqlite3* db = nullptr;
  QString out;
  if (sqlite3_open_v2(sqliteFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList fields;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
          fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        out += fields.join(u'|') + u'\n';
      }
    }
    sqlite3_finalize(stmt);
  }
  // SQLite hands out a handle even when opening fails, so the close stands outside the test;
  // closing a null handle does nothing.
  sqlite3_close(db);
  return out;
}

}  // namespace test
