#include "reporter/mdb-writer/reportdatabase.h"

#include "testsupport/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <sys/resource.h>

using namespace reporter::mdb;
using platform::jet::Access;
using platform::jet::Database;

namespace {

QString sourceFile(const char* relative) {
  return qEnvironmentVariable("CORVANA_SOURCE_DIR") + QStringLiteral("/reporter/mdb-writer/tests/") + QString::fromLatin1(relative);
}

QByteArray schemaOf(const QString& path) {
  const test::Outcome out = test::runProgram(QStringLiteral("sqlite3"), {path, QStringLiteral(".schema")});
  EXPECT_EQ(out.exitCode, 0) << out.err.constData();
  return out.out;
}

std::vector<QStringList> rowsOf(const QString& path, const QString& table) {
  Database db;
  EXPECT_FALSE(Database::Open(path, Access::ReadOnly, db));
  std::vector<QStringList> rows;
  db.ReadRows(table, rows);
  return rows;
}

// A new file at path with only a Contact table of an older layout, one
// without Property_Value.
void writeOlderContacts(const QString& path, Database& old) {
  ASSERT_FALSE(Database::Create(path, old));
  auto contact = objectTableDef(QStringLiteral("Contact"));
  contact.fields.pop_back();
  contact.indexes.pop_back();
  ASSERT_FALSE(old.CreateTable(contact));
}

const QDateTime kFirstRun(QDate(2026, 12, 18), QTime(9, 0, 0));
const QDateTime kSecondRun(QDate(2026, 12, 18), QTime(9, 30, 5));

// A run of the first time stamp on a new file at path that has only a
// Contact table of an older layout.
void openOnOlderContacts(const QString& path, ReportDatabase& report) {
  {
    Database old;
    writeOlderContacts(path, old);
  }
  ReportDatabase::Stage stage;
  ASSERT_FALSE(report.OpenDatabase(path, Append, stage));
  report.setJob(kFirstRun, QStringLiteral("corp"));
}

}  // namespace

// The whole layout of a new file: ten object tables, nine detail tables,
// their keys and indexes, and the nine saved queries.
TEST(ReportDatabase, NewFileHasTheWholeLayout) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.db"));
  {
    ReportDatabase report;
    ReportDatabase::Stage stage;
    ASSERT_FALSE(report.OpenDatabase(path, Append, stage));
    report.CreateSavedQueries();
  }
  QFile golden(sourceFile("golden/schema.sql"));
  if (qEnvironmentVariableIsSet("CORVANA_UPDATE_GOLDEN") && golden.open(QIODevice::WriteOnly)) golden.write(schemaOf(path));
  golden.close();
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
  EXPECT_EQ(QString::fromUtf8(schemaOf(path)), QString::fromUtf8(golden.readAll()));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));   // the file stands alone once closed
}

// Appending completes what is missing and alters nothing that is there: an
// older table keeps its own layout and the earlier run's rows stay.
TEST(ReportDatabase, AppendCompletesTheSchemaAndKeepsEarlierRuns) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.db"));
  {
    Database old;
    writeOlderContacts(path, old);
    ASSERT_FALSE(old.CreateTable(objectTableDef(QStringLiteral("Domain User"))));
    ASSERT_FALSE(old.CreateQueryDef(QStringLiteral("ServicesQuery"), QStringLiteral("SELECT 1 AS Kept")));
  }
  ReportDatabase::Stage stage;
  {
    ReportDatabase report;
    ASSERT_FALSE(report.OpenDatabase(path, Append, stage));
    report.setJob(kFirstRun, QStringLiteral("corp"));
    EXPECT_TRUE(report.WritePropertyRow(2, {QString(), QStringLiteral("ann"), QStringLiteral("Full Name"), QStringLiteral("Ann O'Neil")}));
    EXPECT_TRUE(report.WritePropertyRow(2, {QString(), QStringLiteral("ann"), QStringLiteral("Logon Count"), 7}));
    EXPECT_FALSE(report.WritePropertyRow(2, {QString(), QStringLiteral("ann"), QStringLiteral("Null"), QVariant()}));
    EXPECT_FALSE(report.WritePropertyRow(2, {QString(), QStringLiteral("ann"), QStringLiteral("List"), QStringList{"a", "b"}}));
    EXPECT_FALSE(report.WritePropertyRow(11, {QString(), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    ASSERT_FALSE(report.UpdateBatch(2));
    // The older Contact table cannot take a row: that batch is lost, nothing else.
    EXPECT_TRUE(report.WritePropertyRow(8, {QStringLiteral("CN=Carl"), QString(), QStringLiteral("Name"), QStringLiteral("Carl")}));
    EXPECT_EQ(report.UpdateBatch(8).number, platform::jet::kErrItemNotFound);
    EXPECT_EQ(report.pendingRows(8), 0);
    report.CreateSavedQueries();
  }
  {
    ReportDatabase report;
    ASSERT_FALSE(report.OpenDatabase(path, Append, stage));
    report.setJob(kSecondRun, QString());
    EXPECT_TRUE(report.WritePropertyRow(2, {QString(), QStringLiteral("bob"), QStringLiteral("Full Name"), QStringLiteral("Bob")}));
    ASSERT_FALSE(report.UpdateBatch(2));
  }
  const auto users = rowsOf(path, QStringLiteral("Domain User"));
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(users[0], (QStringList{"1", "ann", "", "CORP", "2026-12-18 09:00:00", "Full Name", "Ann O'Neil"}));
  EXPECT_EQ(users[1][6], QStringLiteral("7"));
  EXPECT_EQ(users[2], (QStringList{"3", "bob", "", "", "2026-12-18 09:30:05", "Full Name", "Bob"}));
  Database db;
  ASSERT_FALSE(Database::Open(path, Access::ReadOnly, db));
  std::vector<platform::jet::Field> fields;
  ASSERT_FALSE(db.Fields(QStringLiteral("Contact"), fields));
  EXPECT_EQ(fields.size(), 6u);
  EXPECT_EQ(db.TableNames().size(), 19);
  std::vector<QStringList> kept;
  ASSERT_FALSE(db.ReadRows(QStringLiteral("ServicesQuery"), kept));
  EXPECT_EQ(kept, (std::vector<QStringList>{{"1"}}));
  EXPECT_EQ(db.QueryNames().size(), 9);
}

TEST(ReportDatabase, RefusesWhatItCannotWriteAndLeavesItAsItWas) {
  QTemporaryDir dir;
  const QString text = dir.filePath(QStringLiteral("notes.db"));
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a database at all, but somebody's notes\n");
  f.close();
  struct Case { int persistence; ReportDatabase::Stage stage; int error; } cases[] = {
      {Append, ReportDatabase::Stage::Open, platform::jet::kErrUnrecognizedFormat},
      {7, ReportDatabase::Stage::Schema, platform::jet::kErrCannotOpen},
  };
  for (const auto& c : cases) {
    ReportDatabase report;
    ReportDatabase::Stage stage;
    EXPECT_EQ(report.OpenDatabase(text, c.persistence, stage).number, c.error) << c.persistence;
    EXPECT_EQ(stage, c.stage) << c.persistence;
  }
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("not a database at all, but somebody's notes\n"));
  f.close();
  // Overwriting replaces it with a new report database.
  ReportDatabase report;
  ReportDatabase::Stage stage;
  ASSERT_FALSE(report.OpenDatabase(text, Overwrite, stage));
  EXPECT_EQ(report.database().TableNames().size(), 19);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);   // the file, its journal and shared memory
}

TEST(ReportDatabase, ComputersGetNumbersOfTheirOwn) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.db"));
  ReportDatabase report;
  ReportDatabase::Stage stage;
  ASSERT_FALSE(report.OpenDatabase(path, Append, stage));
  report.setJob(kFirstRun, QStringLiteral("Corp"));
  qint16 first = 0, second = 0, third = 0;
  ASSERT_FALSE(report.NewComputerID(QString(), QStringLiteral("WS1"), QStringLiteral("WS1"), first));
  EXPECT_EQ(first, 1);
  // A computer that leaves only detail rows still holds its number.
  ASSERT_FALSE(report.WriteDetailRows(ComputerServices, 5, {{QStringLiteral("Spooler"), QStringLiteral("State"), QStringLiteral("Running")}}));
  ASSERT_FALSE(report.NewComputerID(QString(), QStringLiteral("WS2"), QStringLiteral("WS2"), second));
  EXPECT_EQ(second, 6);
  ASSERT_TRUE(report.WritePropertyRow(3, {QString(), QStringLiteral("WS2"), QStringLiteral("OS"), QStringLiteral("NT"), QStringLiteral("General"), second}));
  ASSERT_FALSE(report.UpdateBatch(3));
  ASSERT_FALSE(report.WriteDetailRows(ComputerSoftware, second, {{QStringLiteral("ignored"), QStringLiteral("Name"), QStringLiteral("Editor")}}));
  ASSERT_FALSE(report.NewComputerID(QStringLiteral("WS3"), QStringLiteral("WS3$"), QStringLiteral("WS3"), third));
  EXPECT_EQ(third, 7);
  const auto computers = rowsOf(path, QStringLiteral("Computer"));
  ASSERT_EQ(computers.size(), 4u);
  EXPECT_EQ(computers[0], (QStringList{"1", "WS1", "", "CORP", "2026-12-18 09:00:00", "Computer Name", "WS1", "General", "1"}));
  EXPECT_EQ(computers[2], (QStringList{"3", "WS2", "", "CORP", "2026-12-18 09:00:00", "OS", "NT", "General", "6"}));
  EXPECT_EQ(rowsOf(path, QStringLiteral("ComputerSoftware")),
            (std::vector<QStringList>{{"1", "6", "2026-12-18 09:00:00", "Name", "Editor"}}));
  // The saved queries name each detail row's computer; a row whose computer
  // left no Computer row keeps empty names.
  report.CreateSavedQueries();
  EXPECT_EQ(rowsOf(path, QStringLiteral("SoftwareQuery")),
            (std::vector<QStringList>{{"WS2", "", "CORP", "1", "6", "2026-12-18 09:00:00", "Name", "Editor"}}));
  EXPECT_EQ(rowsOf(path, QStringLiteral("ServicesQuery")),
            (std::vector<QStringList>{{"", "", "", "1", "5", "2026-12-18 09:00:00", "Spooler", "State", "Running"}}));
  ASSERT_FALSE(report.WriteDetailRows(ComputerServices, 32767, {{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}}));
  qint16 none = 0;
  EXPECT_EQ(report.NewComputerID(QString(), QStringLiteral("WS4"), QStringLiteral("WS4"), none).number, platform::jet::kErrOverflow);
  EXPECT_EQ(rowsOf(path, QStringLiteral("Computer")).size(), 4u);
}

// Two runs that start on a file that is not there yet both write it: one
// makes it, the other adds to it, and their computers get numbers of their own.
TEST(ReportDatabase, TwoRunsStartingOnANewFileAtOnceBothWriteIt) {
  QTemporaryDir dir;
  for (int round = 0; round < 10; ++round) {
    const QString path = dir.filePath(QStringLiteral("report%1.db").arg(round));
    platform::jet::Error failed[2];
    qint16 ids[2][5] = {};
    auto run = [&](int r) {
      ReportDatabase report;
      ReportDatabase::Stage stage;
      if ((failed[r] = report.OpenDatabase(path, Append, stage))) return;
      report.setJob(kFirstRun, QStringLiteral("corp"));
      for (int c = 0; c < 5 && !failed[r]; ++c)
        failed[r] = report.NewComputerID(QString(), QStringLiteral("WS%1-%2").arg(r).arg(c), QStringLiteral("WS"), ids[r][c]);
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    ASSERT_FALSE(failed[0]) << failed[0].description.toStdString();
    ASSERT_FALSE(failed[1]) << failed[1].description.toStdString();
    QSet<qint16> numbers;
    for (const auto& perRun : ids)
      for (qint16 id : perRun) numbers.insert(id);
    EXPECT_EQ(numbers.size(), 10) << round;
    EXPECT_EQ(rowsOf(path, QStringLiteral("Computer")).size(), 10u) << round;
  }
}

// A file that another run is writing is not replaced under it: the run
// that would overwrite it is told so, and the other run's rows all stay.
TEST(ReportDatabase, OverwriteLeavesAFileAnotherRunIsWriting) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.db"));
  ReportDatabase first;
  ReportDatabase::Stage stage;
  ASSERT_FALSE(first.OpenDatabase(path, Append, stage));
  first.setJob(kFirstRun, QStringLiteral("corp"));
  ASSERT_TRUE(first.WritePropertyRow(2, {QString(), QStringLiteral("ann"), QStringLiteral("Full Name"), QStringLiteral("Ann")}));
  ASSERT_FALSE(first.UpdateBatch(2));
  {
    ReportDatabase second;
    EXPECT_EQ(second.OpenDatabase(path, Overwrite, stage).number, platform::jet::kErrFileInUse);
  }
  ASSERT_TRUE(first.WritePropertyRow(2, {QString(), QStringLiteral("bob"), QStringLiteral("Full Name"), QStringLiteral("Bob")}));
  ASSERT_FALSE(first.UpdateBatch(2));
  first.Close();
  EXPECT_EQ(rowsOf(path, QStringLiteral("Domain User")).size(), 2u);
  // Once nobody has it open, it is replaced.
  ReportDatabase third;
  ASSERT_FALSE(third.OpenDatabase(path, Overwrite, stage));
  EXPECT_EQ(third.database().RowCount(QStringLiteral("Domain User")), 0);
}

// Queued batches reach the file in order, numbered as if each had gone on its
// own: when the type changes, when asked, and not before; a queue the file
// refuses is gone, and nothing of it is in the file.
TEST(ReportDatabase, QueuedBatchesReachTheFileInOrder) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.db"));
  ReportDatabase report;
  openOnOlderContacts(path, report);
  const auto row = [&](int type, const char* name, const char* value) {
    EXPECT_TRUE(report.WritePropertyRow(type, {QString(), QString::fromLatin1(name), QStringLiteral("Full Name"), QString::fromLatin1(value)}));
  };
  row(2, "ann", "Ann");
  row(2, "ann", "Ann O'Neil");
  ASSERT_FALSE(report.QueueBatch(2));
  row(2, "bob", "Bob");
  ASSERT_FALSE(report.QueueBatch(2));
  EXPECT_EQ(report.database().RowCount(QStringLiteral("Domain User")), 0);
  row(8, "carl", "Carl");
  ASSERT_FALSE(report.QueueBatch(8));
  const auto users = rowsOf(path, QStringLiteral("Domain User"));
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(users[1], (QStringList{"2", "ann", "", "CORP", "2026-12-18 09:00:00", "Full Name", "Ann O'Neil"}));
  EXPECT_EQ(users[2][0], QStringLiteral("3"));
  EXPECT_EQ(users[2][1], QStringLiteral("bob"));
  row(8, "dora", "Dora");
  ASSERT_FALSE(report.QueueBatch(8));
  EXPECT_EQ(report.SendQueued().number, platform::jet::kErrItemNotFound);
  EXPECT_FALSE(report.SendQueued());
  EXPECT_EQ(report.database().RowCount(QStringLiteral("Contact")), 0);
}

// A full queue goes to the file while the writer goes on with the next one:
// the rows still reach the file in order and numbered as before, and when
// the file refuses such a queue, the next send says so and drops its own.
TEST(ReportDatabase, AFullQueueGoesWhileTheNextFills) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.db"));
  ReportDatabase report;
  openOnOlderContacts(path, report);
  const auto object = [&](int type, const QString& name, int rows) {
    for (int i = 0; i < rows; ++i)
      EXPECT_TRUE(report.WritePropertyRow(type, {QString(), name, QStringLiteral("Row"), QString::number(i)}));
    return report.QueueBatch(type);
  };
  const int full = 8192;
  ASSERT_FALSE(object(2, QStringLiteral("ann"), full));
  ASSERT_FALSE(object(2, QStringLiteral("bob"), 2));
  ASSERT_FALSE(report.SendQueued());
  const auto users = rowsOf(path, QStringLiteral("Domain User"));
  ASSERT_EQ(users.size(), size_t(full) + 2);
  EXPECT_EQ(users[full - 1].mid(0, 2), (QStringList{QString::number(full), QStringLiteral("ann")}));
  EXPECT_EQ(users[full + 1].mid(0, 2), (QStringList{QString::number(full + 2), QStringLiteral("bob")}));

  ASSERT_FALSE(object(8, QStringLiteral("carl"), full));   // refused, while the run goes on
  ASSERT_FALSE(object(8, QStringLiteral("dora"), 1));
  EXPECT_EQ(report.SendQueued().number, platform::jet::kErrItemNotFound);
  EXPECT_FALSE(report.SendQueued());
  EXPECT_EQ(report.database().RowCount(QStringLiteral("Contact")), 0);
}

// A file that can grow no more during a run (a full disk, a size limit): the
// run is told so, and the rows of the run before it stay whole in a file that
// is still sound.
TEST(ReportDatabase, AFileThatCanGrowNoMoreLeavesEarlierRunsWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.db"));
  const auto write = [](ReportDatabase& report, int row) {
    return report.WritePropertyRow(2, {QString(), QStringLiteral("user%1").arg(row / 50), QStringLiteral("Row %1").arg(row % 50),
                                       QString(200, QLatin1Char('x'))});
  };
  ReportDatabase::Stage stage;
  {
    ReportDatabase first;
    ASSERT_FALSE(first.OpenDatabase(path, Append, stage));
    first.setJob(kFirstRun, QStringLiteral("corp"));
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(write(first, i));
    ASSERT_FALSE(first.UpdateBatch(2));
    first.Close();
  }
  // No file may grow past 256 KB more than the report has now.
  rlimit unlimited{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
  const rlimit limited{rlim_t(QFileInfo(path).size() + 256 * 1024), unlimited.rlim_max};
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  platform::jet::Error error;
  {
    ReportDatabase second;
    error = second.OpenDatabase(path, Append, stage);
    if (!error) {
      second.setJob(kSecondRun, QStringLiteral("corp"));
      for (int i = 0; i < 100000 && !error; ++i) {
        write(second, i);
        if (i % 50 == 49) error = second.QueueBatch(2);
      }
      if (!error) error = second.SendQueued();
      second.Close();
    }
  }
  setrlimit(RLIMIT_FSIZE, &unlimited);
  std::signal(SIGXFSZ, oldHandler);
  // A size limit is refused as a write the disk does not take (a full disk
  // gives kErrDiskFull, "Not enough space on disk.").
  EXPECT_EQ(error.number, platform::jet::kErrDiskIo) << error.description.toStdString();
  EXPECT_EQ(error.description, QStringLiteral("Disk or network error."));
  const auto users = rowsOf(path, QStringLiteral("Domain User"));
  int firstRun = 0;
  for (const QStringList& row : users) firstRun += row.value(4) == QStringLiteral("2026-12-18 09:00:00");
  EXPECT_EQ(firstRun, 100);
  const test::Outcome check = test::runProgram(QStringLiteral("sqlite3"), {path, QStringLiteral("PRAGMA integrity_check")});
  EXPECT_EQ(check.out.trimmed(), QByteArray("ok")) << check.err.constData();
}
