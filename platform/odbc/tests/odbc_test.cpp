/*
 * Checks the text helpers on their own and then the connection classes against real data sources.
 * The fixture's tests run once for each source name given at the end, and share one OdbcSources
 * object that also reads tables back independently of the connection under test. Each test opens
 * its own connection and names its table after the source. If the shared sources report a problem,
 * the fixture's tests are skipped rather than failed.
 */
#include "platform/odbc/odbc.h"

#include "testsupport/odbcsources.h"

#include <gtest/gtest.h>

namespace odbc = platform::odbc;

TEST(OdbcTexts, QuotesIdentifiersAndValuesAndMasksPasswords) {
  EXPECT_EQ(odbc::quotedIdentifier(QStringLiteral("Sids"), QStringLiteral("\"")), QStringLiteral("\"Sids\""));
  EXPECT_EQ(odbc::quotedIdentifier(QStringLiteral("my \"odd\" table"), QStringLiteral("\"")), QStringLiteral("\"my \"\"odd\"\" table\""));
  EXPECT_EQ(odbc::quotedIdentifier(QStringLiteral("a`b"), QStringLiteral("`")), QStringLiteral("`a``b`"));
  EXPECT_EQ(odbc::quotedIdentifier(QStringLiteral("plain"), QString()), QStringLiteral("plain"));

  EXPECT_EQ(odbc::connectValue(QStringLiteral("corvana")), QStringLiteral("corvana"));
  EXPECT_EQ(odbc::connectValue(QStringLiteral("a;DSN=other")), QStringLiteral("{a;DSN=other}"));
  EXPECT_EQ(odbc::connectValue(QStringLiteral("x}y{")), QStringLiteral("{x}}y{}"));

  // The cases cover a kept trailing semicolon, a braced value holding ";" and a doubled brace, the
  // long key, "PWD=" inside a path, and an empty password. The last is masked too, so the output
  // does not reveal that it was empty.
  const struct {
    const char *in, *out;
  } masks[] = {
      {"DSN=pg;UID=corvana;PWD=s3cret;", "DSN=pg;UID=corvana;PWD=********;"},
      {"DSN=pg;pwd={a;b}}c};Port=5432", "DSN=pg;pwd=********;Port=5432"},
      {"DSN=pg;Password=x;UID=u", "DSN=pg;Password=********;UID=u"},
      {"DSN=lite;Database=/tmp/PWD=1.db", "DSN=lite;Database=/tmp/PWD=1.db"},
      {"DSN=pg;PWD=;", "DSN=pg;PWD=********;"},
  };
  for (const auto& m : masks) EXPECT_EQ(odbc::maskedConnectText(QString::fromLatin1(m.in)), QString::fromLatin1(m.out)) << m.in;
}

class OdbcDrivers : public ::testing::TestWithParam<QString> {
protected:
  // Runs before the suite's first test, so sources is set by the time SetUp reads it.
  static void SetUpTestSuite() { sources = &test::OdbcSources::shared(); }
  void SetUp() override {
    if (!sources->problem().isEmpty()) GTEST_SKIP() << sources->problem().toStdString();
  }
  QString connectString() const {
    // The password goes through connectValue, so a character such as ";" in it could not end the
    // attribute early.
    return QStringLiteral("DSN=") + GetParam() + QStringLiteral(";UID=") + test::OdbcSources::kUser + QStringLiteral(";PWD=") +
           odbc::connectValue(test::OdbcSources::kPassword) + u';';
  }
  static test::OdbcSources* sources;
};
test::OdbcSources* OdbcDrivers::sources = nullptr;

TEST_P(OdbcDrivers, ListsConnectsAndRunsBoundStatements) {
  QStringList names;
  for (const odbc::DataSource& s : odbc::DataSources()) names << s.name;
  EXPECT_TRUE(names.contains(GetParam())) << names.join(u',').toStdString();

  odbc::Connection c;
  QString completed;
  ASSERT_TRUE(c.DriverConnect(connectString(), completed)) << c.lastError().text().toStdString();
  EXPECT_EQ(c.IdentifierQuote(), QStringLiteral("\""));
  // The space in the name makes the statements work only if the quoting does.
  const QString table = odbc::quotedIdentifier(QStringLiteral("bound ") + GetParam(), c.IdentifierQuote());
  ASSERT_TRUE(c.ExecDirect(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (a TEXT, b TEXT)"))) << c.lastError().text().toStdString();
  // From here the inserts wait for the Commit below.
  ASSERT_TRUE(c.SetAutoCommit(false));
  auto insert = c.Prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (a, b) VALUES (?, ?)"));
  ASSERT_TRUE(insert);
  // The first value would end the literal and start a new statement if it were pasted into the
  // SQL; bound, it must come back unchanged. The second checks that text outside Latin-1 survives
  // the UTF-16 path.
  const QStringList values{QStringLiteral("O'Brien'); DROP TABLE x; --"), QStringLiteral("Дмитрий €")};
  ASSERT_TRUE(insert->Execute(values)) << insert->lastError().text().toStdString();
  // A null QString is bound with length 0. It may be stored as empty text or as null, so the
  // comparison below accepts either.
  ASSERT_TRUE(insert->Execute({QString(), QStringLiteral("second")}));
  ASSERT_TRUE(c.Commit());
  ASSERT_TRUE(c.SetAutoCommit(true));
  c.ExecDirect(QStringLiteral("SELECT 1"));   // nothing left open on the file
  const QString read = sources->query(GetParam(), QStringLiteral("SELECT coalesce(a, '<null>') || '|' || b FROM ") + table);
  EXPECT_TRUE(read == QStringLiteral("O'Brien'); DROP TABLE x; --|Дмитрий €\n|second\n") ||
              read == QStringLiteral("O'Brien'); DROP TABLE x; --|Дмитрий €\n<null>|second\n"))
      << read.toStdString();

  // A missing table must give both a record and a readable message.
  EXPECT_FALSE(c.ExecDirect(QStringLiteral("SELECT * FROM ") + odbc::quotedIdentifier(QStringLiteral("no such"), QStringLiteral("\""))));
  EXPECT_FALSE(c.lastError().isEmpty());
  EXPECT_FALSE(c.lastError().text().isEmpty());
}

TEST_P(OdbcDrivers, ABatchThatFailsIsRolledBackWhole) {
  odbc::Connection c;
  QString completed;
  ASSERT_TRUE(c.DriverConnect(connectString(), completed));
  const QString table = odbc::quotedIdentifier(QStringLiteral("batch ") + GetParam(), c.IdentifierQuote());
  ASSERT_TRUE(c.ExecDirect(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (a TEXT UNIQUE)")));
  ASSERT_TRUE(c.SetAutoCommit(false));
  auto insert = c.Prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (a) VALUES (?)"));
  ASSERT_TRUE(insert);
  // Lengths of 3, 26 and 0 share cells of 27 units, so a wrong stride or length would show up as
  // padding or mixed-up values.
  ASSERT_TRUE(insert->ExecuteBatch({{QStringLiteral("one")}, {QStringLiteral("a much longer second value")}, {QString()}}));
  ASSERT_TRUE(c.Commit());
  // The third row repeats the committed "one" and breaks the UNIQUE rule. The rows before it may
  // already be in, and it takes the Rollback to remove them.
  EXPECT_FALSE(insert->ExecuteBatch({{QStringLiteral("x")}, {QStringLiteral("y")}, {QStringLiteral("one")}, {QStringLiteral("z")}}));
  EXPECT_FALSE(insert->lastError().isEmpty());
  ASSERT_TRUE(c.Rollback());
  ASSERT_TRUE(c.SetAutoCommit(true));
  // The empty value sorts first and gives the leading blank line; "x", "y" and "z" must be absent.
  EXPECT_EQ(sources->query(GetParam(), QStringLiteral("SELECT a FROM ") + table + QStringLiteral(" ORDER BY a")),
            QStringLiteral("\na much longer second value\none\n"));
}

TEST_P(OdbcDrivers, RefusedLogonAndUnknownSourceFail) {
  odbc::Connection c;
  QString completed;
  const bool opened = c.DriverConnect(QStringLiteral("DSN=") + GetParam() + QStringLiteral(";UID=corvana;PWD=wrong;"), completed);
  // Only this source is expected to refuse a wrong password; for the other the outcome is left
  // unchecked.
  if (GetParam() == test::OdbcSources::kPostgres) {
    EXPECT_FALSE(opened);
    EXPECT_TRUE(c.lastError().hasState({QStringLiteral("08")})) << c.lastError().records.front().sqlState.toStdString();
    // The message may end up on screen or in a log, so it must not repeat the password.
    EXPECT_FALSE(c.lastError().text().contains(QStringLiteral("wrong")));
  }
  // A fresh object is needed: c may be open by now, and DriverConnect would then refuse with its
  // own error instead of the driver manager's.
  odbc::Connection none;
  EXPECT_FALSE(none.DriverConnect(QStringLiteral("DSN=NoSuchSource;"), completed));
  // IM002 is the driver manager's own state for an unknown source, so no driver is involved.
  EXPECT_TRUE(none.lastError().hasState({QStringLiteral("IM002")}));
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, OdbcDrivers, ::testing::Values(test::OdbcSources::kSqlite, test::OdbcSources::kPostgres),
                         [](const auto& info) { return info.param.toStdString(); });
