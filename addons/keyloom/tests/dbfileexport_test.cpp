// The export into a database file: made with its table when missing, the
// table made in an existing file, rows appended, the workspace's log-on.
#include "keyloomtest.h"

#include "addons/keyloom/dbfilewriter.h"
#include "platform/jet/jet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using keyloomtest::KeyloomTest;

namespace {

using DbFileExport = KeyloomTest;
namespace jet = platform::jet;

// The jet calls return a value that is true on failure, hence the early returns inside the ifs.
// The markers keep an absent file or table apart from an empty list, which means a table without
// rows.
QStringList rowsOf(const QString& path, const QString& table) {
  jet::Database db;
  if (jet::Database::Open(path, jet::Access::ReadOnly, db)) return {QStringLiteral("<no database>")};
  std::vector<QStringList> rows;
  if (db.ReadRows(table, rows)) return {QStringLiteral("<no table>")};
  QStringList out;
  for (const QStringList& r : rows) out << r.join(u',');
  return out;
}

}  // namespace

// Three exports into one path: the first makes the file and its table, the second adds to that
// table, the third makes another table beside it. One information box per run gives the count of
// three at the end.
TEST_F(DbFileExport, MakesTheFileAndTableThenAppends) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sids.mdb"));
  const auto w = window();
  setExport(*w, 0, path, QStringLiteral("Sids"), QStringLiteral("DC1"));
  w->cmdBeginExport->click();
  EXPECT_EQ(rowsOf(path, QStringLiteral("Sids")), dc1Rows());
  std::vector<jet::Field> fields;
  jet::Database db;
  ASSERT_FALSE(jet::Database::Open(path, jet::Access::ReadOnly, db));
  ASSERT_FALSE(db.Fields(QStringLiteral("Sids"), fields));
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].name, QStringLiteral("AccountName"));
  EXPECT_EQ(fields[1].type, jet::FieldType::Memo);
  // Closed before the next click, so that the test's own handle is not open on the file while the
  // export writes to it.
  db.Close();

  w->cmdBeginExport->click();   // the same table again
  // Rows are appended without a search for duplicates, so the same accounts appear twice, in the
  // same order.
  EXPECT_EQ(rowsOf(path, QStringLiteral("Sids")), dc1Rows() + dc1Rows());
  w->txtTableName->setText(QStringLiteral("Second Table"));   // a new table in the existing file
  w->cmdBeginExport->click();
  EXPECT_EQ(rowsOf(path, QStringLiteral("Second Table")), dc1Rows());
  EXPECT_EQ(rowsOf(path, QStringLiteral("Sids")).size(), dc1Rows().size() * 2);
  ASSERT_EQ(script.shown().size(), 3u);
  for (const auto& box : script.shown()) EXPECT_EQ(box.icon, platform::ui::vbInformation);
  EXPECT_FALSE(w->prgExport->isVisible());
}

// All five names go into one file. If a name were read as SQL, or cut short at a quote or blank,
// its rows would be absent or would sit in another table.
TEST_F(DbFileExport, TableNamesWithQuotesBlanksAndSqlWordsNameOneTableEach) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("names.mdb"));
  const auto w = window();
  const QString names[] = {QStringLiteral("Keep"), QStringLiteral("my \"odd\" table"), QStringLiteral("select"),
                           QStringLiteral("x; DROP TABLE Keep; --"), QStringLiteral("O'Brien's")};
  for (const QString& name : names) {
    setExport(*w, 0, path, name, QStringLiteral("DC1"));
    w->cmdBeginExport->click();
  }
  // The tables are read after the last export, so damage done to an earlier one by a later name,
  // such as to Keep by the DROP text, would be found here.
  for (const QString& name : names) EXPECT_EQ(rowsOf(path, name), dc1Rows()) << name.toStdString();
  EXPECT_EQ(script.shown().size(), std::size(names));
}

TEST_F(DbFileExport, FailuresShowTheirNumberAndDescription) {
  QTemporaryDir dir;
  const QString notADatabase = dir.filePath(QStringLiteral("text.mdb"));
  writeFile(notADatabase, "just some text, no database here");
  const QString good = dir.filePath(QStringLiteral("good.mdb"));
  // The first two cases fail at the log-on, one through a password given for Admin and one through
  // another user name. The third gets past the log-on and fails because the file's content is not
  // a database.
  const struct {
    QString path, user, password;
    int number;
  } cases[] = {
      {good, QStringLiteral("Admin"), QStringLiteral("pw"), keyloom::kErrInvalidLogon},
      {good, QStringLiteral("someone"), QString(), keyloom::kErrInvalidLogon},
      {notADatabase, QStringLiteral("Admin"), QString(), jet::kErrUnrecognizedFormat},
  };
  const auto w = window();
  for (const auto& c : cases) {
    setExport(*w, 0, c.path, QStringLiteral("Sids"), QStringLiteral("DC1"));
    w->txtUserName->setText(c.user);
    w->txtPassword->setText(c.password);
    w->cmdBeginExport->click();
    ASSERT_FALSE(script.shown().empty());
    EXPECT_TRUE(script.shown().back().text.startsWith(QString::number(c.number) + u'\t')) << script.shown().back().text.toStdString();
    EXPECT_EQ(script.shown().back().icon, 0);
    EXPECT_FALSE(w->prgExport->isVisible());
    EXPECT_EQ(w->lblStatus->text(), QString());
  }
  EXPECT_FALSE(QFile::exists(good));   // a refused log-on opens nothing
  // A missing folder, and one that may not be written (root writes anyway).
  QDir(dir.path()).mkdir(QStringLiteral("locked"));
  QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const bool root = QFileInfo(dir.filePath(QStringLiteral("locked"))).isWritable();
  for (const char* place : {"missing/sids.mdb", "locked/sids.mdb"}) {
    if (root && QByteArrayView(place).startsWith("locked")) continue;
    const QString path = dir.filePath(QLatin1String(place));
    setExport(*w, 0, path, QStringLiteral("Sids"), QStringLiteral("DC1"));
    // The same log-on got as far as the file itself in the third case above, so a failure here
    // comes from the path.
    w->txtUserName->setText(QStringLiteral("Admin"));
    w->txtPassword->setText(QString());
    const size_t before = script.shown().size();
    w->cmdBeginExport->click();
    ASSERT_EQ(script.shown().size(), before + 1) << place;
    // The error's number is left open here; the message just must not be the success text.
    EXPECT_FALSE(script.shown().back().text.startsWith(QStringLiteral("SID Export is complete!"))) << place;
    EXPECT_FALSE(QFile::exists(path)) << place;
    EXPECT_FALSE(w->prgExport->isVisible());
  }
}

TEST_F(DbFileExport, ATableWithoutTheExportFieldsIsRefusedBeforeAnyRow) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("other.mdb"));
  jet::Database db;
  ASSERT_FALSE(jet::Database::Create(path, db));
  // The table has AccountName but no SID column, so the export finds the table and must then fail
  // on the absent field.
  jet::TableDef table{QStringLiteral("Sids"), {{QStringLiteral("AccountName"), jet::FieldType::Memo, 0}}, {}};
  ASSERT_FALSE(db.CreateTable(table));
  db.Close();
  const auto w = window();
  setExport(*w, 0, path, QStringLiteral("Sids"), QStringLiteral("DC1"));
  w->cmdBeginExport->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith(QString::number(jet::kErrItemNotFound) + u'\t'));
  // An empty list, not the "<no table>" marker: the table is still there and no half-filled row
  // was written to it.
  EXPECT_EQ(rowsOf(path, QStringLiteral("Sids")), QStringList());
}
