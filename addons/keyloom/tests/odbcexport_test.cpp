// The export to ODBC data sources: a SQLite file and a PostgreSQL server of
// the test's own, through the data-source dialog, the writer and read back.
#include "keyloomtest.h"

#include "addons/keyloom/frmdatasource.h"
#include "addons/keyloom/odbcwriter.h"
#include "addons/keyloom/sidtablestore.h"
#include "testsupport/odbcsources.h"

#include <QJsonArray>
#include <QListWidget>

using keyloomtest::KeyloomTest;

namespace {

// The "..." button in ODBC mode, the data-source dialog answered with a data source and a log-on.
void connectThroughDialog(platform::ui::Script& script, frmKeyloom& w, const QString& source, const QString& user, const QString& password) {
  // The ODBC format has to be chosen first: with the other formats the button opens a file dialog
  // instead.
  w.optFileFormat[2]->click();
  // The answer is set up before the click at the end, since the click runs the dialog and does not
  // return until it is closed. The strings are captured by value.
  script.dialog([=](QDialog& d) {
    auto& dialog = static_cast<frmDataSource&>(d);
    // The row is found by the data source name in its user data, not by the text shown. Without a
    // match the selection stays as the dialog made it.
    for (int r = 0; r < dialog.lstDataSources->count(); ++r)
      if (dialog.lstDataSources->item(r)->data(Qt::UserRole).toString() == source) dialog.lstDataSources->setCurrentRow(r);
    dialog.txtLogonUser->setText(user);
    dialog.txtLogonPassword->setText(password);
    dialog.cmdOK->click();
  });
  w.cmdBrowse->click();
}

const QString kComplete = QStringLiteral("SID Export is complete!  Please check your data file or database table to view the results.");

// Each test runs once for each data source, whose name is the parameter. The sources are shared
// and nothing here drops a table between tests, so the tests keep to table names of their own.
class OdbcExport : public KeyloomTest, public ::testing::WithParamInterface<QString> {
protected:
  // Runs before the first SetUp of the suite, which already reads the pointer.
  static void SetUpTestSuite() { sources = &test::OdbcSources::shared(); }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs, so closing must
    // also work when no connection was ever made.
    if (!sources->problem().isEmpty()) GTEST_SKIP() << sources->problem().toStdString();
  }
  // The connection belongs to the add-on, not to the window, and would outlast the window made in
  // the test body. Closing it here keeps it out of the next test.
  void TearDown() override { keyloom::CloseOdbcConnection(); }

  // The "..." button in ODBC mode, the dialog answered with a data source and a log-on.
  void connect(frmKeyloom& w, const QString& source, const QString& user, const QString& password) {
    connectThroughDialog(script, w, source, user, password);
  }
  void connect(frmKeyloom& w) { connect(w, GetParam(), test::OdbcSources::kUser, test::OdbcSources::kPassword); }
  void exportTo(frmKeyloom& w, const QString& table) {
    w.txtTableName->setText(table);
    w.txtSourceServer->setEditText(QStringLiteral("DC1"));
    w.cmdBeginExport->click();
  }
  // The table's rows as "AccountName,SID" lines, in the order written.
  QStringList rowsOf(const QString& table) const {
    // A quote inside the name is doubled and the whole is put in quotes: my "odd" table becomes
    // "my ""odd"" table". The work is done on a copy because replace changes its string.
    QString quoted = table;
    quoted = u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"';
    const QString text = sources->query(GetParam(), QStringLiteral("SELECT AccountName || ',' || SID FROM ") + quoted);
    // Empty parts are skipped so that a table without rows gives an empty list and not a list of
    // one empty string.
    return text.split(u'\n', Qt::SkipEmptyParts);
  }

  static test::OdbcSources* sources;
};
test::OdbcSources* OdbcExport::sources = nullptr;

}  // namespace

// The statements take a table name that is already quoted, and the values go in as parameters, so
// the quote in O'Brien needs no treatment. In the connect string the braces keep a semicolon
// inside the password: a;DSN=x stays one value and does not name a second data source. An empty
// password gets no braces.
TEST(OdbcStatements, NameTheTableAsAQuotedIdentifierAndBindTheValues) {
  EXPECT_EQ(keyloom::sidtablestore::createTable(QStringLiteral("\"Sids\"")), QStringLiteral("CREATE TABLE \"Sids\" (AccountName TEXT,  SID TEXT);"));
  EXPECT_EQ(keyloom::sidtablestore::insertRow(QStringLiteral("\"Sids\"")), QStringLiteral("INSERT INTO \"Sids\"(AccountName,SID) VALUES (?, ?);"));
  EXPECT_EQ(frmDataSource::connectStringFor(QStringLiteral("pg"), QStringLiteral("u"), QStringLiteral("a;DSN=x")),
            QStringLiteral("DSN=pg;UID=u;PWD={a;DSN=x};"));
  EXPECT_EQ(frmDataSource::connectStringFor(QStringLiteral("pg"), QString(), QString()), QStringLiteral("DSN=pg;UID=;PWD=;"));
}

// The first run makes the table and writes six rows. The second finds it there and adds the same
// six, which makes twelve.
TEST_P(OdbcExport, WritesEveryAccountIntoANewTableAndAppendsOnTheNextRun) {
  const auto w = window();
  connect(*w);
  // Everything after this needs the connection, so the test stops here without one and prints the
  // last message shown, which may tell why.
  ASSERT_NE(keyloom::OdbcConnection(), nullptr) << (script.shown().empty() ? "" : script.shown().back().text.toStdString());
  const QString shown = w->txtPathFileName->text();
  // The path field shows the connect string with the data source in it, but the password must not
  // be readable there.
  EXPECT_TRUE(shown.contains(QStringLiteral("DSN=") + GetParam())) << shown.toStdString();
  EXPECT_FALSE(shown.contains(test::OdbcSources::kPassword)) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("s3cret"))) << shown.toStdString();

  exportTo(*w, QStringLiteral("Sids"));
  EXPECT_EQ(rowsOf(QStringLiteral("Sids")), dc1Rows());
  exportTo(*w, QStringLiteral("Sids"));   // the same connection, a second set of rows
  EXPECT_EQ(rowsOf(QStringLiteral("Sids")), dc1Rows() + dc1Rows());
  EXPECT_EQ(script.shown().back().text, kComplete);
  // One dialog for the connection and one completion message for each run: the second export does
  // not ask for the data source again.
  EXPECT_EQ(script.kinds(), (QStringList{QStringLiteral("exec"), QStringLiteral("MsgBox"), QStringLiteral("MsgBox")}));
  EXPECT_FALSE(w->prgExport->isVisible());
}

// Each name has to reach the server as one quoted identifier. Unquoted, "select" would be a syntax
// error and the semicolon in the third name would end the statement early.
TEST_P(OdbcExport, TableNamesWithQuotesBlanksAndSqlWordsNameOneTableEach) {
  const auto w = window();
  connect(*w);
  const QString names[] = {QStringLiteral("my \"odd\" table"), QStringLiteral("select"), QStringLiteral("x; DROP TABLE Keep; --"),
                           QStringLiteral("O'Brien's")};
  for (const QString& name : names) {
    exportTo(*w, name);
    EXPECT_EQ(rowsOf(name), dc1Rows()) << name.toStdString();
  }
  // One data-source dialog and one completion message for each of the four names, five in all.
  EXPECT_EQ(script.shown().size(), 1u + std::size(names));
}

// The clash comes at the fifth of the six rows. The four before it stay, and the sixth, Helpdesk,
// is not written although the table would take it.
TEST_P(OdbcExport, ARowTheTableRefusesEndsTheExportAndKeepsTheRowsBeforeIt) {
  const auto w = window();
  connect(*w);
  platform::odbc::Connection& c = *keyloom::OdbcConnection()->connection;
  // The table is there before the export, so the rows are added to it. One made by the export
  // itself has no UNIQUE column and would refuse nothing.
  ASSERT_TRUE(c.ExecDirect(QStringLiteral("CREATE TABLE \"Unique\" (AccountName TEXT UNIQUE, SID TEXT)")));
  ASSERT_TRUE(c.ExecDirect(QStringLiteral("INSERT INTO \"Unique\" VALUES ('CORP\\Domain Users', 'there before')")));
  exportTo(*w, QStringLiteral("Unique"));
  EXPECT_EQ(script.kinds(), QStringList{QStringLiteral("exec")});   // no completion, no message of its own
  EXPECT_EQ(rowsOf(QStringLiteral("Unique")), QStringList{QStringLiteral("CORP\\Domain Users,there before")} + dc1Rows().mid(0, 4));
  EXPECT_FALSE(w->prgExport->isVisible());
}

TEST_P(OdbcExport, ARefusedLogonOrACancelLeavesNoConnection) {
  const auto w = window();
  connect(*w);
  ASSERT_NE(keyloom::OdbcConnection(), nullptr);
  // Browsing again gives up the current connection even when the dialog is cancelled, and the path
  // field is emptied with it.
  script.dialog(QDialog::Rejected);   // cancelled: the earlier connection is gone too
  w->cmdBrowse->click();
  EXPECT_EQ(keyloom::OdbcConnection(), nullptr);
  EXPECT_EQ(w->txtPathFileName->text(), QString());
  // The SQLite run ends here, as a SQLite file has no log-on that could be refused.
  if (GetParam() != test::OdbcSources::kPostgres) return;
  connect(*w, GetParam(), test::OdbcSources::kUser, QStringLiteral("wrong-password"));
  EXPECT_EQ(keyloom::OdbcConnection(), nullptr);
  EXPECT_EQ(w->txtPathFileName->text(), QString());
  ASSERT_EQ(script.shown().back().kind, QStringLiteral("MsgBox"));
  // The message names the data source, but must not repeat the password that was typed.
  EXPECT_TRUE(script.shown().back().text.startsWith(QStringLiteral("The connection to CorvanaPostgres failed.")));
  EXPECT_FALSE(script.shown().back().text.contains(QStringLiteral("wrong-password")));
}

// Works on a connection of its own, without a window. A missing table and a statement that cannot
// be parsed both fail in ExecDirect, yet must give different error numbers.
TEST_P(OdbcExport, MissingTablesAreReportedAsObjectNotFound) {
  {
    platform::odbc::Connection c;
    QString completed;
    ASSERT_TRUE(c.DriverConnect(frmDataSource::connectStringFor(GetParam(), test::OdbcSources::kUser, test::OdbcSources::kPassword), completed));
    EXPECT_FALSE(c.ExecDirect(keyloom::sidtablestore::tableTest(QStringLiteral("\"nothing here\""))));
    EXPECT_EQ(keyloom::ErrorNumberOf(c.lastError()), keyloom::kObjectNotFound);
    EXPECT_FALSE(c.ExecDirect(QStringLiteral("CREATE TABLE ((")));
    EXPECT_EQ(keyloom::ErrorNumberOf(c.lastError()), keyloom::kOdbcCallFailed);
  }
}

// The source name becomes the end of the test name. Googletest takes letters, digits and
// underscores there, so the names of the sources have to keep to these.
INSTANTIATE_TEST_SUITE_P(BothDrivers, OdbcExport, ::testing::Values(test::OdbcSources::kSqlite, test::OdbcSources::kPostgres),
                         [](const auto& info) { return info.param.toStdString(); });

// A user of the server who may not make tables or write into one, and a
// server that goes away: the writer ends without a message and keeps what
// was written.
class OdbcRefusals : public KeyloomTest {
protected:
  void SetUp() override {
    if (!sources.problem().isEmpty()) GTEST_SKIP() << sources.problem().toStdString();
    sources.psql(QStringLiteral("CREATE ROLE reader LOGIN PASSWORD 'r-pass'"));   // the first time only
    // The table is made without a GRANT, so the role reader, which does not own it, may neither
    // write into it nor read it.
    sources.psql(QStringLiteral("CREATE TABLE \"Locked\" (AccountName TEXT, SID TEXT)"));
  }
  // The connection is closed first, then the server is started for the tests that follow. This
  // also runs after a test that never stopped it, so starting has to work with a server already
  // up.
  void TearDown() override {
    keyloom::CloseOdbcConnection();
    sources.startPostgres();
  }
  // The same instance the OdbcExport tests use, so a server left stopped here would be missing
  // there too.
  test::OdbcSources& sources = test::OdbcSources::shared();
};

TEST_F(OdbcRefusals, NoRightsMeansNoRowsAndNoMessage) {
  const auto w = window();
  connectThroughDialog(script, *w, test::OdbcSources::kPostgres, QStringLiteral("reader"), QStringLiteral("r-pass"));
  ASSERT_NE(keyloom::OdbcConnection(), nullptr);
  // "NewOne" needs a table to be made, "Locked" exists and needs rows written: the log-on works,
  // and each export is refused at a different point.
  for (const char* table : {"NewOne", "Locked"}) {
    w->txtTableName->setText(QString::fromLatin1(table));
    w->txtSourceServer->setEditText(QStringLiteral("DC1"));
    w->cmdBeginExport->click();
  }
  EXPECT_EQ(script.kinds(), QStringList{QStringLiteral("exec")});   // neither export says anything
  // Both counts go through psql and not through the add-on's connection, whose user may not read
  // the table.
  EXPECT_EQ(sources.psql(QStringLiteral("SELECT count(*) FROM \"Locked\"")), QStringLiteral("0\n"));
  EXPECT_EQ(sources.psql(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'NewOne'")), QStringLiteral("0\n"));
  EXPECT_FALSE(w->prgExport->isVisible());
  EXPECT_EQ(w->lblStatus->text(), QString());
}

// The connection is made while the server runs and is still held when the server stops, so the
// second export starts on a connection that no longer works.
TEST_F(OdbcRefusals, AServerThatGoesAwayKeepsTheRowsWrittenBefore) {
  const auto w = window();
  connectThroughDialog(script, *w, test::OdbcSources::kPostgres, test::OdbcSources::kUser, test::OdbcSources::kPassword);
  ASSERT_NE(keyloom::OdbcConnection(), nullptr);
  w->txtTableName->setText(QStringLiteral("Kept"));
  w->txtSourceServer->setEditText(QStringLiteral("DC1"));
  w->cmdBeginExport->click();
  // Counted before the server stops, since nothing can be asked of it afterwards. The value is
  // compared at the end.
  const QString written = sources.psql(QStringLiteral("SELECT count(*) FROM \"Kept\""));
  sources.stopPostgres();
  w->cmdBeginExport->click();
  EXPECT_EQ(script.kinds(), (QStringList{QStringLiteral("exec"), QStringLiteral("MsgBox")}));   // the first run's completion only
  EXPECT_EQ(written, QString::number(dc1Rows().size()) + u'\n');
  // The failed run must take back any cursor it set, or the whole application would keep it.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OdbcRefusals, AServerThatStopsMidwayKeepsTheRowsItCommitted) {
  // DC1 with more users than one group of rows, and the server stopped by
  // the progress bar halfway through the second group.
  QJsonArray accounts;
  for (int i = 0; i < 2 * keyloom::kRowsPerCommit; ++i) accounts.append(QJsonObject{{"name", QStringLiteral("user%1").arg(i)}});
  // The fixture's world is destroyed before the new one is built. The assignment alone would build
  // the second while the first still stands.
  world.reset();
  world = std::make_unique<test::World>(QJsonObject{
      {"local", QJsonObject{{"computer", "WS1"}, {"domain", "CORP"}}},
      {"domains", QJsonArray{QJsonObject{{"netbios", "CORP"}, {"kind", "nt4"}, {"sid", "S-1-5-21-1-2-3"}, {"controllers", QJsonArray{"DC1"}},
                                         {"accounts", accounts}}}},
      {"computers", QJsonArray{QJsonObject{{"name", "DC1"}, {"domain", "CORP"}}, QJsonObject{{"name", "WS1"}, {"domain", "CORP"}}}}});
  // Registered again after the new world is made, in the same order as in the fixture's
  // constructor.
  test::registerModule(QStringLiteral(LANBRIDGE_MODULE));
  const auto w = window();
  connectThroughDialog(script, *w, test::OdbcSources::kPostgres, test::OdbcSources::kUser, test::OdbcSources::kPassword);
  ASSERT_NE(keyloom::OdbcConnection(), nullptr);
  // The signal comes from within setValue, so the server stops inside the export loop. With groups
  // of 1000 rows it stops at value 1500: the first 1000 rows are committed, and those of the
  // second group are lost.
  QObject::connect(w->prgExport, &QProgressBar::valueChanged, [&](int value) {
    if (value == keyloom::kRowsPerCommit * 3 / 2) sources.stopPostgres();
  });
  w->txtTableName->setText(QStringLiteral("Midway"));
  w->txtSourceServer->setEditText(QStringLiteral("DC1"));
  w->cmdBeginExport->click();
  EXPECT_EQ(script.kinds(), QStringList{QStringLiteral("exec")});   // no completion, no message of its own
  EXPECT_FALSE(w->prgExport->isVisible());
  EXPECT_EQ(w->lblStatus->text(), QString());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The rows cannot be counted without the server, so this does not wait for TearDown.
  ASSERT_TRUE(sources.startPostgres());
  // The names compare as text, so user999 ranks above user1000. It is the count that shows the
  // second group is not in the table.
  EXPECT_EQ(sources.psql(QStringLiteral("SELECT count(*), min(AccountName), max(AccountName) FROM \"Midway\"")),
            QStringLiteral("%1|CORP\\user0|CORP\\user999\n").arg(keyloom::kRowsPerCommit));
}
