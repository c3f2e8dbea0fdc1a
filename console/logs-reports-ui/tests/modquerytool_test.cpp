/*
 * Tests the functions behind the query tool without its window: lists of tables, fields and
 * values, texts of conditions, and searches whose rows go into a tree widget. A condition becomes
 * a list item, the items become a search request, and the request becomes one SQL statement with
 * numbered parameters. Most searches run on small databases built in a temporary directory, and a
 * script object records the messages they show. A field is either a column of the table or a
 * property, which is stored as a name and a value in a row of its own, and much of what is checked
 * follows from that difference.
 */
#include "console/logs-reports-ui/modquerytool.h"

#include "console/logs-reports-ui/tests/querytoolfixture.h"
#include "reporter/mdb-writer/reportdatabase.h"
#include "testsupport/testsupport.h"

#include "platform/ui/script.h"

#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ui = platform::ui;
using platform::jet::Access;
using platform::jet::Database;

namespace {

// The members stand in the order in which NewConditionItem takes them.
struct Cond {
  const char* op;
  const char* field;
  const char* value;
};

QStringList comboItems(const QComboBox& c) {
  QStringList items;
  for (int i = 0; i < c.count(); ++i) items << c.itemText(i);
  return items;
}

// The start of each expected statement on this table, to which a case adds its WHERE part. The
// table name is passed as parameter ?1, so the values of the conditions begin at ?2.
const QString kUserSelect = QStringLiteral(
    "SELECT DISTINCT ?1 AS \"Object_Type\", \"Domain User\".\"Domain_Name\", \"Domain User\".\"Object_Name_AD\", "
    "\"Domain User\".\"Object_Name_SAM\", \"Domain User\".\"Property_Name\", \"Domain User\".\"Property_Value\" FROM \"Domain User\"");

}  // namespace

TEST(modQueryTool, ConditionTextsAndFieldKinds) {
  test::ensureApplication();
  // The text form of a condition doubles a quote inside the value and writes a negation as a
  // leading NOT. Blanks around the operator are ignored, as the " Contains " case shows.
  EXPECT_EQ(modQueryTool::BuildCondition("=", "Object_Name_SAM", "dept's"), "Object_Name_SAM = 'dept''s'");
  EXPECT_EQ(modQueryTool::BuildCondition("!=", "Domain_Name", "HR"), "NOT Domain_Name = 'HR'");
  EXPECT_EQ(modQueryTool::BuildCondition(" Contains ", "Full Name", "temp"), "Full Name LIKE '%temp%'");
  EXPECT_EQ(modQueryTool::BuildCondition("Does Not Contain", "Full Name", "temp"), "NOT Full Name LIKE '%temp%'");
  EXPECT_EQ(modQueryTool::BuildCondition(">=", "Task_Name", "b"), "Task_Name >= 'b'");
  EXPECT_TRUE(modQueryTool::IsColumnField("Object_Name_SAM"));
  EXPECT_TRUE(modQueryTool::IsColumnField("Name"));   // a text inside the column list counts as a column
  EXPECT_FALSE(modQueryTool::IsColumnField("Full Name"));
  // Operators are matched whole and by case, so "contains" is refused although "Contains" is
  // accepted. Text that merely begins with an operator, such as "= 1 OR 1", is refused too.
  for (const char* refused : {"LIKE", "= 1 OR 1", ";", "contains", ""}) EXPECT_FALSE(modQueryTool::ComparisonOf(refused)) << refused;
  QListWidget list;
  list.addItem(modQueryTool::NewConditionItem("=", "Object_Name_SAM", "x"));
  // The answer depends on the list and on the field asked about. A list with a column condition
  // alone gives false. Once Full Name is in it, another property gives true, while the column
  // Domain_Name still gives false.
  EXPECT_FALSE(modQueryTool::HasPropertyCondition("Full Name", list));
  list.addItem(modQueryTool::NewConditionItem("=", "Full Name", "x"));
  EXPECT_TRUE(modQueryTool::HasPropertyCondition("Description", list));
  EXPECT_FALSE(modQueryTool::HasPropertyCondition("Domain_Name", list));
}

TEST(modQueryTool, ListsTablesFieldsAndValues) {
  test::ensureApplication();
  QTemporaryDir dir;
  const QString path = querytest::buildReportDatabase(dir.path());
  // Blanks around a path are ignored, and a directory does not count as a file.
  EXPECT_TRUE(modQueryTool::FileExists(QStringLiteral("  ") + path + QStringLiteral(" ")));
  EXPECT_FALSE(modQueryTool::FileExists(dir.path()));
  QComboBox tables, fields, values;
  modQueryTool::FillTableList(tables, path);
  EXPECT_EQ(tables.count(), 19);   // saved queries are not tables
  EXPECT_EQ(tables.itemText(1), QStringLiteral("Domain User"));
  modQueryTool::FillFieldList(fields, path, QStringLiteral(" Domain User "));
  // The columns come first, then the property names found in the rows. Property_Name and
  // Property_Value are not offered themselves.
  EXPECT_EQ(comboItems(fields), (QStringList{"Domain_Name", "Object_Name_AD", "Object_Name_SAM", "Description", "Full Name"}));
  modQueryTool::FillFieldList(fields, path, QStringLiteral("ComputerServices"));
  // A computer's detail table offers its computer's domain and name too.
  EXPECT_EQ(comboItems(fields), (QStringList{"Domain_Name", "Object_Name_SAM", "Service_Name", "State"}));
  // ComputerServices has no domain of its own here, so the values come from the computers that its
  // rows belong to.
  modQueryTool::FillValueList(values, path, QStringLiteral("ComputerServices"), QStringLiteral("Domain_Name"));
  EXPECT_EQ(comboItems(values), (QStringList{"CORP", "HR"}));
  modQueryTool::FillValueList(values, path, QStringLiteral("Domain User"), QStringLiteral("Description"));
  // Sales is stored for two users but listed once. The values are not sorted.
  EXPECT_EQ(comboItems(values), (QStringList{"Test account", "Sales"}));
  modQueryTool::FillValueList(values, path, QStringLiteral("Domain User"), QStringLiteral("Domain_Name"));
  EXPECT_EQ(comboItems(values), (QStringList{"CORP", "HR"}));
  EXPECT_EQ(values.currentIndex(), 0);
  // The combo box still holds the values of the call before, so a count of 0 also shows that the
  // old entries were removed.
  modQueryTool::FillValueList(values, path, QStringLiteral("Domain User"), QStringLiteral("Device_Name"));
  EXPECT_EQ(values.count(), 0);   // not a column of the table: nothing to list
  // A missing file is reported through the returned error, and the tables listed earlier are
  // cleared.
  EXPECT_EQ(modQueryTool::FillTableList(tables, dir.filePath("missing.db")).number, platform::jet::kErrFileNotFound);
  EXPECT_EQ(tables.count(), 0);
}

// Each condition list gives one statement, with every value a parameter,
// and finds what it should in the small database.
TEST(modQueryTool, SearchesByConditionLists) {
  test::ensureApplication();
  QTemporaryDir dir;
  const QString path = querytest::buildReportDatabase(dir.path());
  // The second argument leaves out the computers, for the cases marked bare.
  const QString bare = querytest::buildReportDatabase(dir.path(), false);
  // One search and its expected outcome. The trailing members have defaults, so most cases stop at
  // rows.
  struct Case {
    const char* table;
    std::vector<Cond> conditions;
    // True joins the conditions with AND, false with OR. The pair user01 and carol shows the
    // difference: no row has both names, so AND finds 0, while OR finds the two rows of each, 4 in
    // all.
    bool andMode;
    QString sql;          // empty: not compared
    // Compared only when sql is given. A value for Contains is escaped and then wrapped in percent
    // signs, so "50%" becomes "%50\%%" and its own percent sign is matched literally. For the same
    // reason "_" finds nothing instead of matching any character.
    QVariantList parameters;
    // The user table has six rows, two each for carol, dept's and user01, so ">= dept's" gives 4
    // and "> dept's" gives 2. Device_Name counts as a column that this table lacks, hence -1. An
    // unknown name such as "x' OR '1'='1" is taken as a property name and finds 0.
    int rows;             // -1: the search fails with a message
    // The cells of the first row joined with "|", or null when they are not compared.
    const char* firstRow = nullptr;
    // Searches the database without computers. There is no table to join, so the computer name
    // becomes the constant 'N/A', and a condition on the domain finds no rows.
    bool bare = false;
  } cases[] = {
      {"Domain User", {{"=", "Object_Name_SAM", "user01"}}, true,
       kUserSelect + " WHERE (\"Domain User\".\"Object_Name_SAM\" = ?2)", {"Domain User", "user01"}, 2},
      {"Domain User", {{"=", "Object_Name_SAM", "dept's"}}, true, {}, {}, 2},
      {"Domain User", {{"=", "Object_Name_SAM", "DEPT'S"}}, true, {}, {}, 2},
      {"Domain User", {{"!=", "Domain_Name", "corp"}}, true,
       kUserSelect + " WHERE (NOT \"Domain User\".\"Domain_Name\" = ?2)", {"Domain User", "corp"}, 2},
      {"Domain User", {{"Contains", "Full Name", "50%"}}, true,
       kUserSelect + " WHERE (\"Domain User\".\"Property_Name\" = ?2 AND \"Domain User\".\"Property_Value\" LIKE ?3 ESCAPE '\\')",
       {"Domain User", "Full Name", "%50\\%%"}, 1, "Domain User|CORP||dept's|Full Name|O'Brien 50% off"},
      {"Domain User", {{"Contains", "Full Name", "_"}}, true, {}, {}, 0},
      {"Domain User", {{"Does Not Contain", "Full Name", "TEMP"}}, true, {}, {}, 2},
      {"Domain User", {{"=", "Object_Name_SAM", "user01"}, {"=", "Object_Name_SAM", "carol"}}, false,
       kUserSelect + " WHERE (\"Domain User\".\"Object_Name_SAM\" = ?2) OR (\"Domain User\".\"Object_Name_SAM\" = ?3)",
       {"Domain User", "user01", "carol"}, 4},
      {"Domain User", {{"=", "Object_Name_SAM", "user01"}, {"=", "Object_Name_SAM", "carol"}}, true, {}, {}, 0},
      {"Domain User", {{"=", "Domain_Name", "CORP"}, {"Contains", "Description", "sales"}}, true, {}, {}, 1},
      {"Domain User", {{"<", "Object_Name_SAM", "d"}}, true, {}, {}, 2},
      {"Domain User", {{"<=", "Object_Name_SAM", "carol"}}, true, {}, {}, 2},
      {"Domain User", {{">", "Object_Name_SAM", "dept's"}}, true, {}, {}, 2},
      {"Domain User", {{">=", "Object_Name_SAM", "dept's"}}, true, {}, {}, 4},
      {"Domain User", {{"=", "x' OR '1'='1", "y"}}, true, {}, {}, 0},
      {"Domain User", {{"=", "Device_Name", "y"}}, true, {}, {}, -1},
      {"ComputerServices", {{"=", "Service_Name", "spooler"}, {"=", "State", "Running"}}, true,
       "SELECT DISTINCT ?1 AS \"Object_Type\", \"Computer\".\"Object_Name_SAM\", \"ComputerServices\".\"Service_Name\", "
       "\"ComputerServices\".\"Property_Name\", \"ComputerServices\".\"Property_Value\" FROM \"ComputerServices\" INNER JOIN "
       "(SELECT DISTINCT \"ComputerID\", \"Object_Name_SAM\" FROM \"Computer\") AS \"Computer\" ON "
       "\"ComputerServices\".\"Computer_ID\" = \"Computer\".\"ComputerID\" WHERE (\"ComputerServices\".\"Service_Name\" = ?2) AND "
       "(\"ComputerServices\".\"Property_Name\" = ?3 AND \"ComputerServices\".\"Property_Value\" = ?4)",
       {"ComputerServices", "spooler", "State", "Running"}, 2, "ComputerServices|WS1|Spooler|State|Running"},
      // The computer's domain, through the computer the row belongs to.
      {"ComputerServices", {{"=", "Service_Name", "Spooler"}, {"=", "Domain_Name", "hr"}}, true,
       "SELECT DISTINCT ?1 AS \"Object_Type\", \"Computer\".\"Object_Name_SAM\", \"ComputerServices\".\"Service_Name\", "
       "\"ComputerServices\".\"Property_Name\", \"ComputerServices\".\"Property_Value\" FROM \"ComputerServices\" INNER JOIN "
       "(SELECT DISTINCT \"ComputerID\", \"Object_Name_SAM\", \"Domain_Name\" FROM \"Computer\") AS \"Computer\" ON "
       "\"ComputerServices\".\"Computer_ID\" = \"Computer\".\"ComputerID\" WHERE (\"ComputerServices\".\"Service_Name\" = ?2) AND "
       "(\"Computer\".\"Domain_Name\" = ?3)",
       {"ComputerServices", "Spooler", "hr"}, 1, "ComputerServices|WS3|Spooler|State|Running"},
      {"ComputerServices", {{"Does Not Contain", "Object_Name_SAM", "1"}}, true, {}, {}, 2},   // WS2 and WS3
      {"ComputerServices", {{"=", "Domain_Name", "CORP"}}, true, {}, {}, 0, nullptr, true},   // no computers: no domain
      {"ComputerServices", {{"=", "Service_Name", "Spooler"}}, true,
       "SELECT DISTINCT ?1 AS \"Object_Type\", 'N/A' AS \"ComputerName\", \"ComputerServices\".\"Service_Name\", "
       "\"ComputerServices\".\"Property_Name\", \"ComputerServices\".\"Property_Value\" FROM \"ComputerServices\" "
       "WHERE (\"ComputerServices\".\"Service_Name\" = ?2)",
       {"ComputerServices", "Spooler"}, 2, "ComputerServices|N/A|Spooler|State|Running", true},
  };
  for (const Case& c : cases) {
    const QString db = c.bare ? bare : path;
    QListWidget list;
    for (const Cond& k : c.conditions) list.addItem(modQueryTool::NewConditionItem(k.op, k.field, k.value));
    const QString describe = QStringLiteral("%1: %2").arg(c.table, list.count() ? list.item(0)->text() : QString());
    Database opened;
    // An error converts to true when something failed, so ASSERT_FALSE here means that the call
    // succeeded.
    ASSERT_FALSE(Database::Open(db, Access::ReadOnly, opened));
    if (!c.sql.isEmpty()) {
      platform::jet::SearchStatement statement;
      // The result columns are worked out from the open database, because they depend on what it
      // holds: the same table gives a join in one database and 'N/A' in the other.
      const auto request = modQueryTool::BuildSearchRequest(QString::fromUtf8(c.table),
                                                            modQueryTool::BuildResultColumns(opened, QString::fromUtf8(c.table)), list, c.andMode);
      ASSERT_FALSE(platform::jet::BuildSearchStatement(opened, request, statement)) << describe.toStdString();
      EXPECT_EQ(statement.sql, c.sql) << describe.toStdString();
      EXPECT_EQ(statement.parameters, c.parameters) << describe.toStdString();
    }
    // Made anew for each case, so the number of messages starts at 0.
    ui::Script script;
    QTreeWidget results;
    // A header and a row from before the search show what happens to old results. A search that
    // fails must keep them, while one that runs and finds nothing must clear them.
    results.setHeaderLabels({QStringLiteral("before")});
    results.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("kept")}));
    modQueryTool::RunSearch(results, db, QString::fromUtf8(c.table), list, c.andMode, nullptr);
    if (c.rows < 0) {
      ASSERT_EQ(script.shown().size(), 1u) << describe.toStdString();
      // The message starts with the error number and a line break, followed by the text.
      EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("3265\r\n"))) << script.shown()[0].text.toStdString();
      EXPECT_EQ(results.topLevelItemCount(), 1) << describe.toStdString();   // left as it was
      continue;
    }
    EXPECT_EQ(results.topLevelItemCount(), c.rows) << describe.toStdString();
    // Finding nothing is not an error, but the user is told so. A search with rows shows no
    // message at all.
    if (c.rows == 0) {
      ASSERT_EQ(script.shown().size(), 1u) << describe.toStdString();
      EXPECT_EQ(script.shown()[0].text, QStringLiteral("No Records were found matching the criteria specified."));
    } else {
      EXPECT_TRUE(script.shown().empty()) << describe.toStdString();
    }
    if (c.firstRow) {
      QStringList texts;
      for (int col = 0; col < results.columnCount(); ++col) texts << results.topLevelItem(0)->text(col);
      EXPECT_EQ(texts.join('|'), QString::fromUtf8(c.firstRow)) << describe.toStdString();
    }
  }
}

// A database of another layout: its tables are listed, and a search in one
// says that it is no table of a report, leaving the results as they were.
TEST(modQueryTool, SaysATableOfAnotherLayoutIsNotAReportTable) {
  test::ensureApplication();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("other.db"));
  {
    // The inner scope closes the new database before the calls below open the file again.
    Database db;
    ASSERT_FALSE(Database::Create(path, db));
    ASSERT_FALSE(db.CreateTable({QStringLiteral("Notes"), {{QStringLiteral("Object_Name_SAM"), platform::jet::FieldType::Text, 50}}, {}}));
  }
  QComboBox tables;
  // Listing works for any layout, and the search is the step that refuses the table.
  EXPECT_FALSE(modQueryTool::FillTableList(tables, path));
  EXPECT_EQ(tables.count(), 1);
  QListWidget list;
  list.addItem(modQueryTool::NewConditionItem("=", "Object_Name_SAM", "x"));
  QTreeWidget results;
  results.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("kept")}));
  ui::Script script;
  modQueryTool::RunSearch(results, path, QStringLiteral("Notes"), list, true, nullptr);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("3265\r\nThe table 'Notes' is not one of a report database")))
      << script.shown()[0].text.toStdString();
  EXPECT_EQ(results.topLevelItemCount(), 1);
}

// A value of 64 KB with quotes, a percent sign and a NUL in it is found by a
// part of it and listed whole.
TEST(modQueryTool, FindsAndListsLongValuesWithAnyCharacter) {
  test::ensureApplication();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.db"));
  // 65536 letters, 7 characters with the quotes and percent sign, one NUL and 7 more make 65551
  // characters. The NUL is added as a QChar so that no string literal has to carry it.
  const QString value = QString(65536, QLatin1Char('x')) + QStringLiteral("'100%' ") + QChar(0) + QStringLiteral(" \"tail\"");
  {
    reporter::mdb::ReportDatabase report;
    reporter::mdb::ReportDatabase::Stage stage;
    // Opening for append also creates the file, which does not exist yet.
    ASSERT_FALSE(report.OpenDatabase(path, reporter::mdb::Append, stage));
    report.setJob(QDateTime(QDate(2026, 12, 1), QTime(8, 0)), QStringLiteral("corp"));
    // Queues a row with an empty AD name, the SAM name ann, the property Notes and its value.
    // UpdateBatch then writes it out, and the same number 2 in both calls selects the user table
    // that is searched below.
    ASSERT_TRUE(report.WritePropertyRow(2, {QString(), QStringLiteral("ann"), QStringLiteral("Notes"), value}));
    ASSERT_FALSE(report.UpdateBatch(2));
  }
  // The first part tests the quotes and the percent sign. The second begins with the NUL, so it
  // would fail if the search text or the stored value were cut off there.
  for (const QString& part : {QStringLiteral("'100%' "), QString(QChar(0)) + QStringLiteral(" \"tail")}) {
    QListWidget list;
    list.addItem(modQueryTool::NewConditionItem("Contains", "Notes", part));
    QTreeWidget results;
    ui::Script script;
    modQueryTool::RunSearch(results, path, QStringLiteral("Domain User"), list, true, nullptr);
    ASSERT_EQ(results.topLevelItemCount(), 1);
    // Column 5 is the property value, after the object type, the domain, two names and the
    // property name. Comparing the whole text shows that the list does not shorten it.
    EXPECT_EQ(results.topLevelItem(0)->text(5), value);
  }
}

// The bar goes from 0 to 100 and never back, through the half once a row is
// found; a search stopped on the way finds nothing.
TEST(modQueryTool, SearchProgressGoesOnlyForwardAndCanBeStopped) {
  test::ensureApplication();
  QTemporaryDir dir;
  const QString path = querytest::buildReportDatabase(dir.path());
  Database db;
  // The search is called on the database directly, without RunSearch, so the test can supply its
  // own progress callback and see the error that comes back.
  ASSERT_FALSE(Database::Open(path, Access::ReadOnly, db));
  QListWidget list;
  list.addItem(modQueryTool::NewConditionItem("Contains", "Description", "a"));
  const auto request = modQueryTool::BuildSearchRequest(QStringLiteral("Domain User"),
                                                        modQueryTool::BuildResultColumns(db, QStringLiteral("Domain User")), list, true);
  std::vector<int> seen;
  std::vector<QStringList> rows;
  // The callback returns true to go on. Three rows match, the one with Test account and the two
  // with Sales.
  ASSERT_FALSE(platform::jet::Search(db, request, rows, [&](int percent) {
    seen.push_back(percent);
    return true;
  }));
  EXPECT_EQ(rows.size(), 3u);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 50), seen.end());
  // is_sorted allows the same percentage twice in a row but fails on any step back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The callback says stop at the first report of 50 or more, by which time a row has been found.
  // The vector still holds the three rows of the first search, so its being empty shows that a
  // stopped search leaves neither old rows nor partial ones.
  const platform::jet::Error stopped = platform::jet::Search(db, request, rows, [](int percent) { return percent < 50; });
  EXPECT_EQ(stopped.number, platform::jet::kErrCancelled);
  EXPECT_TRUE(rows.empty());
}

TEST(modQueryTool, SearchWithinResultsKeepsOnlyRowsFoundAgain) {
  test::ensureApplication();
  QTemporaryDir dir;
  const QString path = querytest::buildReportDatabase(dir.path());
  QListWidget list;
  list.addItem(modQueryTool::NewConditionItem("Contains", "Description", "a"));
  QTreeWidget results;
  ui::Script script;
  modQueryTool::RunSearch(results, path, QStringLiteral("Domain User"), list, true, nullptr);
  ASSERT_EQ(results.topLevelItemCount(), 3);   // Test account, Sales twice
  // The new condition joins the old one with AND, so the search now matches carol's row alone. Of
  // the three rows listed, that is the one found again and kept. Column 3 holds the SAM name.
  list.addItem(modQueryTool::NewConditionItem("=", "Domain_Name", "HR"));
  modQueryTool::RunSearchWithinResults(results, path, QStringLiteral("Domain User"), list, true, nullptr);
  ASSERT_EQ(results.topLevelItemCount(), 1);
  EXPECT_EQ(results.topLevelItem(0)->text(3), QStringLiteral("carol"));
  // A narrowing search that finds nothing says so and leaves the list.
  list.addItem(modQueryTool::NewConditionItem("=", "Object_Name_SAM", "nobody"));
  modQueryTool::RunSearchWithinResults(results, path, QStringLiteral("Domain User"), list, true, nullptr);
  EXPECT_EQ(results.topLevelItemCount(), 1);
  // One message for three searches: the first two found rows, so it belongs to the last. Unlike
  // RunSearch, narrowing keeps the listed rows when nothing matches.
  EXPECT_EQ(script.kinds(), QStringList{QStringLiteral("MsgBox")});
}
