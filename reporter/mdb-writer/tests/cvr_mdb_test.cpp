// The database report on the small world: the rows of one object of each
// kind, in both kinds of domain, as a golden file of every table's rows;
// appending a second run; the run's messages.
#include "reporter/tests/reportertest.h"

#include "platform/jet/jet.h"
#include "platform/lsa/rights.h"
#include "platform/security/lookup.h"
#include "platform/ui/script.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using reportertest::SmallWorld;
using reportertest::TestReporter;
using namespace reporter;
namespace jet = platform::jet;
namespace ui = platform::ui;

// Every row of every table (or saved query) of the file, a line each: "table|field|field...".
QByteArray dump(const QString& path, bool savedQueries = false) {
  jet::Database db;
  EXPECT_FALSE(jet::Database::Open(path, jet::Access::ReadOnly, db));
  QByteArray out;
  for (const QString& table : savedQueries ? db.QueryNames() : db.TableNames()) {
    std::vector<QStringList> rows;
    db.ReadRows(table, rows);
    for (const QStringList& row : rows) out += (table + QLatin1Char('|') + row.join(QLatin1Char('|'))).toUtf8() + '\n';
  }
  return out;
}

void directoryRequest(TestReporter& t, const QString& path) {
  t.reporter.setDomainMode(dmWin2K_Native);
  t.reporter.setDomainName(QStringLiteral("corp"));
  t.reporter.setMachineName(QStringLiteral("\\\\CORPDC1"));
  t.reporter.setDomainDistinguishedName(QStringLiteral("DC=corp,DC=test"));
  t.reporter.setComputerData(COMP_GENERAL_INFO | COMP_AD_INFO | COMP_SERVICES | COMP_DEVICES | COMP_SHARES | COMP_TASKS);
  t.reporter.setReportFormat(ROS_MDB);
  t.reporter.setReportOutputPath(path);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Alice Archer,OU=Staff,DC=corp,DC=test"), rotDomainUser);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=SALESWS,OU=Staff,DC=corp,DC=test"), rotComputer);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Sales Team,OU=Staff,DC=corp,DC=test"), rotDomainGlobalGroup);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Bob Contact,OU=Staff,DC=corp,DC=test"), rotContact);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=DC1-Reports,OU=Staff,DC=corp,DC=test"), rotFileShare);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=DC1-Laser,OU=Staff,DC=corp,DC=test"), rotPrinter);
}

void ntRequest(TestReporter& t, const QString& path) {
  t.reporter.setDomainMode(dmNT4);
  t.reporter.setDomainName(QStringLiteral("LEGACY"));
  t.reporter.setMachineName(QStringLiteral("\\\\NTPDC"));
  t.reporter.setComputerData(COMP_SERVICES | COMP_SHARES);
  t.reporter.setReportFormat(ROS_MDB);
  t.reporter.setReportOutputPath(path);
  t.add(QStringLiteral("WinNT://LEGACY/jdoe,user"), rotDomainUser);
  t.add(QStringLiteral("WinNT://LEGACY/Domain Users,group"), rotDomainGlobalGroup);
  t.add(QStringLiteral("WinNT://LEGACY/NTWS1,computer"), rotComputer);
}

}  // namespace

TEST(DatabaseReport, RowsOfEachKindOfDirectoryObject) {
  SmallWorld world;
  TestReporter t;
  directoryRequest(t, world.file("report.db"));
  t.run();
  EXPECT_EQ(t.ended, 1);
  reportertest::expectGolden(QStringLiteral("database-directory.txt"), dump(world.file("report.db")));
}

// A computer with every section (the world of the report contents): its
// rows in the Computer table and each detail table, and the saved queries,
// which give each detail row its computer's names.
TEST(DatabaseReport, RowsOfAComputerWithEverySectionAndTheSavedQueries) {
  SmallWorld world(QStringLiteral("contents-world.json"));
  test::registerModule(QStringLiteral(LANBRIDGE_MODULE));
  TestReporter t;
  t.reporter.setDomainMode(dmWin2K_Native);
  t.reporter.setDomainName(QStringLiteral("CORP"));
  t.reporter.setMachineName(QStringLiteral("\\\\CORPDC1"));
  t.reporter.setDomainDistinguishedName(QStringLiteral("DC=corp,DC=test"));
  t.reporter.setComputerData(COMP_AD_INFO | COMP_SERVICES | COMP_DEVICES | COMP_SHARES | COMP_PRINTERS | COMP_TASKS | COMP_DRIVES |
                             COMP_GENERAL_INFO | COMP_SOFTWARE | COMP_NET_DEVICES | COMP_STARTUP_PROGS);
  t.reporter.setReportFormat(ROS_MDB);
  t.reporter.setReportOutputPath(world.file("report.db"));
  t.add(QStringLiteral("WinNT://CORP/PC01,computer"), rotComputer);
  t.run();
  reportertest::expectGolden(QStringLiteral("database-computer.txt"),
                             dump(world.file("report.db")) + dump(world.file("report.db"), true));
}

TEST(DatabaseReport, RowsOfEachKindOfNtObjectAndASecondRun) {
  SmallWorld world;
  {
    TestReporter t;
    ntRequest(t, world.file("report.db"));
    t.run();
  }
  {
    TestReporter t;   // appended: the computer gets the next number
    ntRequest(t, world.file("report.db"));
    t.run();
  }
  reportertest::expectGolden(QStringLiteral("database-nt.txt"), dump(world.file("report.db")));
}

// A group holding rights gets one row for each, and the run ends.
TEST(DatabaseReport, EachRightOfAGroupGetsOneRow) {
  SmallWorld world;
  test::registerModule(QStringLiteral(LANBRIDGE_MODULE));
  platform::security::AccountLookup group;
  ASSERT_EQ(platform::security::LookupAccountName(QStringLiteral("CORPDC1"), QStringLiteral("Sales Team"), group), 0u);
  platform::lsa::Policy policy;
  ASSERT_EQ(platform::lsa::LsaOpenPolicy(QStringLiteral("CORPDC1"),
                                         platform::lsa::POLICY_LOOKUP_NAMES | platform::lsa::POLICY_CREATE_ACCOUNT, policy), 0);
  ASSERT_EQ(platform::lsa::LsaAddAccountRights(policy, group.sid, {QStringLiteral("SeBackupPrivilege"), QStringLiteral("SeServiceLogonRight")}), 0);
  TestReporter t;
  directoryRequest(t, world.file("report.db"));
  t.run();
  QByteArrayList rights;
  for (const QByteArray& line : dump(world.file("report.db")).split('\n'))
    if (line.contains("|Right/Privilege|")) rights << line.mid(line.lastIndexOf('|') + 1);
  EXPECT_EQ(rights, (QByteArrayList{"Back up files and directories", "Log on as a service (allow service logons)"}));
}

TEST(DatabaseReport, VerboseRunAsksToOpenTheDatabaseAndReportsAFileItCannotUse) {
  SmallWorld world;
  QFile notes(world.file("notes.db"));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("somebody's notes\n");
  notes.close();
  {
    ui::Script script;
    script.answer(ui::vbNo);
    TestReporter t;
    t.reporter.setOpMode(OM_VERBOSE);
    ntRequest(t, world.file("report.db"));
    t.run();
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().text,
              QStringLiteral("Corvana has finished outputting your network objects into Microsoft Access.\r\n\r\nWould you like to open the database now?"));
  }
  {
    ui::Script script;
    TestReporter t;
    t.reporter.setOpMode(OM_VERBOSE);
    ntRequest(t, world.file("notes.db"));
    t.run();
    ASSERT_EQ(script.kinds().count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script.shown().back().text.startsWith(
        QStringLiteral("The following error occurred while attempting to open the \r\ndestination Acccess database: ")));
  }
  EXPECT_EQ(reportertest::readAll(world.file("notes.db")), QByteArray("somebody's notes\n"));
}

// A file whose user table has another layout takes no user rows: the run
// says why, writes the other types and leaves what the file held.
TEST(DatabaseReport, ATableOfAnotherLayoutIsReportedWithItsError) {
  SmallWorld world;
  const QString path = world.file("older.db");
  {
    jet::Database old;
    ASSERT_FALSE(jet::Database::Create(path, old));
    ASSERT_FALSE(old.CreateTable({QStringLiteral("Domain User"), {{QStringLiteral("Object_Name_SAM"), jet::FieldType::Text, 255}}, {}}));
    ASSERT_FALSE(old.AppendRows(QStringLiteral("Domain User"), {QStringLiteral("Object_Name_SAM")}, {{QStringLiteral("kept")}}));
  }
  ui::Script script;
  script.answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbNo);
  TestReporter t;
  t.reporter.setOpMode(OM_VERBOSE);
  ntRequest(t, path);
  t.run();
  QStringList messages;
  for (const ui::Shown& s : script.shown())
    if (s.kind == QLatin1String("MsgBox")) messages << s.text;
  ASSERT_EQ(messages.size(), 3);   // the failure, the type's failure, the closing question
  EXPECT_TRUE(messages[0].startsWith(
      QStringLiteral("The following error occurred while attempting to output the \r\ncollection of object type Domain User:\r\nItem '")))
      << messages[0].toStdString();
  EXPECT_EQ(messages[1], QStringLiteral("An error occurred while attempting to output to file \r\nobjects of type: Domain User"));
  jet::Database db;
  ASSERT_FALSE(jet::Database::Open(path, jet::Access::ReadOnly, db));
  std::vector<QStringList> users;
  ASSERT_FALSE(db.ReadRows(QStringLiteral("Domain User"), users));
  EXPECT_EQ(users, (std::vector<QStringList>{{QStringLiteral("kept")}}));
  EXPECT_GT(db.RowCount(QStringLiteral("Global Group")), 0);
}

// Cancel clicked on the progress window once the first object is written:
// each Yes ends the type in progress (the next type asks again), a No lets
// the run go on in full; rows written before stay, and the saved queries are
// made either way. Types in run order: Domain User, Computer, Global Group.
TEST(DatabaseReport, CancelEndsTheTypesConfirmedAndKeepsWhatWasWritten) {
  struct Case {
    std::vector<int> answers;   // to the cancel questions, then to the closing question
    QStringList tablesWithRows;
    qsizetype questions;        // message boxes shown
  };
  const QString finished = QStringLiteral("Corvana has finished outputting your network objects into Microsoft Access.\r\n\r\n"
                                          "Would you like to open the database now?");
  const std::vector<Case> cases = {
      {{ui::vbYes, ui::vbYes}, {QStringLiteral("Domain User")}, 2},
      {{ui::vbYes, ui::vbNo, ui::vbNo}, {QStringLiteral("Domain User"), QStringLiteral("Global Group")}, 3},
      {{ui::vbNo, ui::vbNo}, {QStringLiteral("Computer"), QStringLiteral("Domain User"), QStringLiteral("Global Group")}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tablesWithRows.join(u',').toStdString());
    SmallWorld world;
    ui::Script script;
    for (const int a : c.answers) script.answer(a);
    TestReporter t;
    t.reporter.setOpMode(OM_VERBOSE);
    ntRequest(t, world.file("report.db"));
    // The progress window's Cancel, clicked once its status names the first object.
    bool clicked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        const auto* status = w->findChild<QLabel*>(QStringLiteral("lblStatus"));
        auto* cancel = w->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        if (!clicked && status && cancel && status->text().contains(QLatin1Char('\\'))) {
          clicked = true;
          cancel->click();
        }
      }
    });
    watch.start(0);
    t.run();
    EXPECT_TRUE(clicked);
    QStringList questions;   // the message boxes' texts
    for (const ui::Shown& shown : script.shown())
      if (shown.kind == QLatin1String("MsgBox")) questions << shown.text;
    ASSERT_EQ(questions.size(), c.questions) << questions.join(u'|').toStdString();
    EXPECT_EQ(questions.front(), QStringLiteral("Please confirm that you wish to cancel."));
    EXPECT_EQ(questions.back() == finished, c.answers.back() == ui::vbNo);
    QStringList tables;
    for (const QByteArray& line : dump(world.file("report.db")).split('\n'))
      if (const QString table = QString::fromUtf8(line.left(line.indexOf('|'))); !line.isEmpty() && !tables.contains(table)) tables << table;
    tables.sort();
    EXPECT_EQ(tables.join(u','), c.tablesWithRows.join(u','));
    jet::Database db;
    ASSERT_FALSE(jet::Database::Open(world.file("report.db"), jet::Access::ReadOnly, db));
    EXPECT_TRUE(db.TableExists(QStringLiteral("ServicesQuery")));
  }
}
