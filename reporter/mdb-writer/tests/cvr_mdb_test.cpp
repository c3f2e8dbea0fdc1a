// The database report on the small world: the rows of one object of each
// kind, in both kinds of domain, as a golden file of every table's rows;
// appending a second run; the run's messages.
#include "reporter/tests/reportertest.h"

#include "platform/jet/jet.h"
#include "platform/ui/script.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using reportertest::SmallWorld;
using reportertest::TestReporter;
using namespace reporter;
namespace jet = platform::jet;
namespace ui = platform::ui;

// Every row of every table of the file, a line each: "table|field|field...".
QByteArray dump(const QString& path) {
  jet::Database db;
  EXPECT_FALSE(jet::Database::Open(path, jet::Access::ReadOnly, db));
  QByteArray out;
  for (const QString& table : db.TableNames()) {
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
