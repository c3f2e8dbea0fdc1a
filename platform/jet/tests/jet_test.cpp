/*
 * Runs the Jet database layer against files in temporary folders and checks both what it returns
 * and what stays on disk. The tests write through Database, open the file again and compare what
 * comes back; some also go to the file directly, with plain reads or a raw SQLite connection. A
 * returned Error is true when the call failed, so ASSERT_FALSE around a call means it must
 * succeed. peopleTable is the shared table definition, and PeopleFile hands its tests a new, open
 * file that already has it.
 */
#include "platform/jet/jet.h"
#include "platform/jet/tests/accessfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <thread>

using namespace platform::jet;

namespace {

// The primary key names Born before ID, the reverse of the field order, so a reader that lists key
// fields in table order fails the catalog test. Rows may share a Born as long as their ID differs.
TableDef peopleTable() {
  return {QStringLiteral("People List"),
          {{QStringLiteral("ID"), FieldType::AutoNumber},
           {QStringLiteral("Name"), FieldType::Text, 50},
           {QStringLiteral("Born"), FieldType::Date},
           {QStringLiteral("Notes"), FieldType::Memo},
           {QStringLiteral("Number"), FieldType::Integer}},
          {{QStringLiteral("PK_People List"), {QStringLiteral("Born"), QStringLiteral("ID")}, true, true},
           {QStringLiteral("IDX_NAME"), {QStringLiteral("Name")}}}};
}

// QTemporaryDir deletes the folder with its contents when it goes. Declare a Folder before the
// Database that uses it, so that the database is destroyed first.
struct Folder {
  QTemporaryDir dir;
  QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

}  // namespace

TEST(JetDatabase, OpensOnlyDatabasesAndSaysWhyNot) {
  Folder f;
  QFile text(f.file("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write(QByteArray(4096, 'x'));
  text.close();
  QFile fakeAccess(f.file("broken.mdb"));
  ASSERT_TRUE(fakeAccess.open(QIODevice::WriteOnly));
  // The length is given because the header has NULs in it: 4 bytes, 15 letters and spaces, and a
  // closing NUL make 20. With the 200 zeros the file has 220 bytes, a Jet signature with no full
  // page behind it.
  fakeAccess.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(200, '\0'));
  fakeAccess.close();
  QDir().mkdir(f.file("folder.db"));

  // A folder answers like a missing file, not like a file of the wrong format.
  struct Case { const char* name; int want; } cases[] = {
      {"missing.db", kErrFileNotFound},
      {"notes.txt", kErrUnrecognizedFormat},
      {"broken.mdb", kErrUnrecognizedFormat},
      {"folder.db", kErrFileNotFound},
  };
  for (const auto& c : cases) {
    Database db;
    // Asking for ReadWrite makes this the stricter case: even then a refused file must stay as it
    // was, which the reading below checks for notes.txt.
    EXPECT_EQ(Database::Open(f.file(c.name), Access::ReadWrite, db).number, c.want) << c.name;
    EXPECT_FALSE(db.isOpen()) << c.name;
  }
  // The file that was not a database is as it was.
  QFile again(f.file("notes.txt"));
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), QByteArray(4096, 'x'));

  Database db;
  ASSERT_FALSE(Database::Create(f.file("new.db"), db));
  // Closed first, so that the second Create is refused for the file that exists and not for a
  // database still open in db.
  db.Close();
  EXPECT_EQ(Database::Create(f.file("new.db"), db).number, kErrDatabaseExists);
}

TEST(JetDatabase, KeepsTheCatalogItWasGiven) {
  Folder f;
  {
    // The inner scope ends this Database before the file is opened again, so the checks after it
    // read what was stored and not what an object remembers.
    Database db;
    ASSERT_FALSE(Database::Create(f.file("people.db"), db));
    ASSERT_FALSE(db.CreateTable(peopleTable()));
    EXPECT_EQ(db.CreateTable(peopleTable()).number, kErrObjectExists);
    ASSERT_FALSE(db.CreateQueryDef(QStringLiteral("Named"), QStringLiteral("SELECT \"Name\" FROM \"People List\"")));
    EXPECT_EQ(db.CreateQueryDef(QStringLiteral("Named"), QStringLiteral("SELECT 1")).number, kErrObjectExists);
  }
  Database db;
  ASSERT_FALSE(Database::Open(f.file("people.db"), Access::ReadOnly, db));
  EXPECT_EQ(db.TableNames(), QStringList{QStringLiteral("People List")});
  EXPECT_EQ(db.QueryNames(), QStringList{QStringLiteral("Named")});
  // Table names are found without regard to case.
  EXPECT_TRUE(db.TableExists(QStringLiteral("people list")));
  std::vector<Field> fields;
  ASSERT_FALSE(db.Fields(QStringLiteral("People List"), fields));
  const TableDef want = peopleTable();
  ASSERT_EQ(fields.size(), want.fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].name, want.fields[i].name);
    // AutoNumber has to come back as AutoNumber, not as the Integer it resembles, and sizes must
    // survive for fields that gave none as well.
    EXPECT_EQ(fields[i].type, want.fields[i].type) << fields[i].name.toStdString();
    EXPECT_EQ(fields[i].size, want.fields[i].size) << fields[i].name.toStdString();
  }
  const auto indexes = db.Indexes(QStringLiteral("People List"));
  ASSERT_EQ(indexes.size(), 2u);
  EXPECT_EQ(indexes[0].name, QStringLiteral("PK_People List"));
  EXPECT_TRUE(indexes[0].primaryKey);
  EXPECT_EQ(indexes[0].fields, (QStringList{QStringLiteral("Born"), QStringLiteral("ID")}));
  EXPECT_EQ(indexes[1].name, QStringLiteral("IDX_NAME"));
  EXPECT_FALSE(indexes[1].primaryKey);
  EXPECT_EQ(db.Fields(QStringLiteral("Nobody"), fields).number, kErrObjectNotFound);
  // The table and the field both exist, so the only thing left to refuse this row is the read-only
  // opening.
  EXPECT_EQ(db.AppendRows(QStringLiteral("People List"), {QStringLiteral("Name")}, {{QStringLiteral("x")}}).number,
            kErrReadOnly);
}

// A file another program holds locked keeps a reader out only a moment,
// with a message that says so; once it is free it opens.
TEST(JetDatabase, AReaderKeptOutOfALockedFileIsToldSoAtOnce) {
  Folder f;
  const QString path = f.file("locked.db");
  {
    Database db;
    ASSERT_FALSE(Database::Create(path, db));
    ASSERT_FALSE(db.CreateTable(peopleTable()));
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
  // The journal mode is set first because BEGIN EXCLUSIVE shuts readers out only with a rollback
  // journal; in WAL mode they could still read, and the Open below would succeed.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  QElapsedTimer waited;
  waited.start();
  Database db;
  const Error e = Database::Open(path, Access::ReadOnly, db);
  EXPECT_EQ(e.number, kErrFileInUse);
  EXPECT_TRUE(e.description.contains(QStringLiteral("in use"))) << e.description.toStdString();
  // In milliseconds: an Open that waited much longer for the lock would fail here even with the
  // right error.
  EXPECT_LT(waited.elapsed(), 5000);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The same db object is used again after its failed Open, so a failure must leave it fit for
  // another try.
  ASSERT_FALSE(Database::Open(path, Access::ReadOnly, db));
  EXPECT_EQ(db.TableNames(), QStringList{QStringLiteral("People List")});
}

// An Access file opens read-only, whatever is asked: its user tables with
// their fields and rows (the catalog, a system table, is not listed), and
// nothing can be written to it.
TEST(JetDatabase, ReadsAnAccessFileAndWritesNothingToIt) {
  Folder f;
  const QString path = f.file("people.mdb");
  const QDateTime born(QDate(1999, 12, 31), QTime(23, 59, 58));
  const QString awkward = QStringLiteral("O'Brien 50% \u00e9t\u00e9 a_b");
  ASSERT_TRUE(jettest::writeAccessFile(
      path, {{QStringLiteral("People List"),
              {{QStringLiteral("ID"), jettest::AccessColumn::Long},
               {QStringLiteral("Name"), jettest::AccessColumn::Text},
               {QStringLiteral("Born"), jettest::AccessColumn::Date},
               {QStringLiteral("Notes"), jettest::AccessColumn::Text}},
              {{1, QStringLiteral("ann"), born, awkward}, {2, QStringLiteral("bob"), QVariant(), QVariant()}}},
             {QStringLiteral("Empty"), {{QStringLiteral("Name"), jettest::AccessColumn::Text}}, {}}}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Kept for two uses: to show that reading changed no byte, and as the source of the damaged
  // copies at the end, since the file itself is rewritten in between.
  const QByteArray before = file.readAll();
  file.close();
  EXPECT_TRUE(Database::IsAccessFile(path));
  Database db;
  ASSERT_FALSE(Database::Open(path, Access::ReadWrite, db));
  EXPECT_TRUE(db.isAccessFile());
  EXPECT_TRUE(db.readOnly());
  EXPECT_EQ(db.TableNames(), (QStringList{QStringLiteral("People List"), QStringLiteral("Empty")}));
  std::vector<Field> fields;
  ASSERT_FALSE(db.Fields(QStringLiteral("People List"), fields));
  ASSERT_EQ(fields.size(), 4u);
  // A Long of the Access file is reported as Integer, and its Text columns with the size 255, the
  // longest text the writer takes.
  EXPECT_EQ(fields[0].type, FieldType::Integer);
  EXPECT_EQ(fields[1].type, FieldType::Text);
  EXPECT_EQ(fields[1].size, 255);
  EXPECT_EQ(fields[2].type, FieldType::Date);
  std::vector<QStringList> rows;
  ASSERT_FALSE(db.ReadRows(QStringLiteral("People List"), rows));
  // Values come back as text: a date as year to second, and a null as an empty string.
  EXPECT_EQ(rows, (std::vector<QStringList>{{"1", "ann", "1999-12-31 23:59:58", awkward}, {"2", "bob", "", ""}}));
  EXPECT_EQ(db.RowCount(QStringLiteral("Empty")), 0);
  EXPECT_EQ(db.AppendRows(QStringLiteral("People List"), {QStringLiteral("Name")}, {{QStringLiteral("x")}}).number, kErrReadOnly);
  EXPECT_EQ(db.CreateTable(peopleTable()).number, kErrReadOnly);
  // Closed before the comparison, so that anything written on closing would show as well.
  db.Close();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  file.close();

  // Opened again it gives the same; once the file has changed, what it holds now.
  ASSERT_FALSE(Database::Open(path, Access::ReadOnly, db));
  EXPECT_EQ(db.RowCount(QStringLiteral("People List")), 2);
  // The file is replaced while db still has it open, and with other columns and three rows instead
  // of two, so an answer kept from the earlier opening cannot pass.
  ASSERT_TRUE(jettest::writeAccessFile(path, {{QStringLiteral("People List"),
                                               {{QStringLiteral("Name"), jettest::AccessColumn::Text}},
                                               {{QStringLiteral("cy")}, {QStringLiteral("di")}, {QStringLiteral("ed")}}}}));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Two writes this close together can carry the same modification time. Moving it 60 seconds
  // ahead makes the change visible to a reader that goes by the time. Qt sets file times only on
  // an open file, hence the open before it.
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  file.close();
  ASSERT_FALSE(Database::Open(path, Access::ReadOnly, db));
  EXPECT_EQ(db.RowCount(QStringLiteral("People List")), 3);
  db.Close();

  // Damaged: cut short before its catalog's rows, or a table's definition
  // page wiped. The file is refused with mdbtools' word for what it cannot read.
  struct Damage { const char* name; qsizetype keep; qsizetype wipe; const char* says; } damages[] = {
      {"short.mdb", before.size() - 4096, -1, "catalog"},
      {"wiped.mdb", before.size(), 4 * 4096, "table 'People List'"},
  };
  // Each case starts from the intact bytes: keep cuts the end off, and wipe is the offset of a
  // page to clear, or -1 for none. 4 * 4096 clears bytes 16384 to 20479, the fifth page.
  for (const Damage& d : damages) {
    QByteArray bytes = before.left(d.keep);
    // As many bytes go in as come out, so the pages behind the wiped one keep their places and
    // only its content is lost.
    if (d.wipe >= 0) bytes.replace(d.wipe, 4096, QByteArray(4096, '\0'));
    QFile damaged(f.file(d.name));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();
    const Error e = Database::Open(damaged.fileName(), Access::ReadOnly, db);
    EXPECT_EQ(e.number, kErrUnrecognizedFormat) << d.name;
    EXPECT_TRUE(e.description.contains(QLatin1String(d.says))) << e.description.toStdString();
  }
}

// A new file with the people table, and the birth date its rows are given.
struct PeopleFile : testing::Test {
  // A fatal failure here makes gtest skip the test body, so the tests can take db as open and the
  // table as there.
  void SetUp() override {
    ASSERT_FALSE(Database::Create(f.file("people.db"), db));
    ASSERT_FALSE(db.CreateTable(peopleTable()));
  }
  // Members are destroyed in reverse order: db goes before the folder that holds its file.
  Folder f;
  Database db;
  const QDateTime born{QDate(2001, 2, 3), QTime(4, 5, 6)};
};

TEST_F(PeopleFile, AppendsAllRowsOfABatchOrNone) {
  const QStringList fields{QStringLiteral("Name"), QStringLiteral("Born"), QStringLiteral("Notes")};
  // The NUL in the middle shows whether a text is stored by its length; one taken up to the first
  // NUL would lose " end".
  const QString awkward = QStringLiteral("O'Brien \"50%\" a_b ") + QChar(0) + QStringLiteral(" end");
  // 65536 characters is one more than a 16-bit length can count.
  const QString long64k(65536, QLatin1Char('w'));
  ASSERT_FALSE(db.AppendRows(QStringLiteral("People List"), fields,
                             {{QStringLiteral("ann"), born, awkward}, {QStringLiteral("bob"), born, long64k}}));
  // A batch the file refuses leaves nothing of itself: the same key twice.
  Error e = db.AppendRows(QStringLiteral("People List"), {QStringLiteral("ID"), QStringLiteral("Born")},
                          {{99, born}, {99, born}});
  // Born and ID together are the key, so the second row clashes with the first. This line only
  // asks for an error; that the first row went too is shown by the count of two below.
  EXPECT_TRUE(e);
  EXPECT_EQ(db.AppendRows(QStringLiteral("People List"), {QStringLiteral("Nope")}, {{1}}).number, kErrItemNotFound);
  EXPECT_EQ(db.AppendRows(QStringLiteral("Nobody"), {QStringLiteral("Name")}, {{1}}).number, kErrObjectNotFound);
  std::vector<QStringList> rows;
  ASSERT_FALSE(db.ReadRows(QStringLiteral("People List"), rows));
  ASSERT_EQ(rows.size(), 2u);
  // ID was not among the fields given, yet the rows are numbered from 1. The fifth field, Number,
  // was not given either and is left out of the comparison.
  EXPECT_EQ(rows[0].mid(0, 4), (QStringList{QStringLiteral("1"), QStringLiteral("ann"), QStringLiteral("2001-02-03 04:05:06"), awkward}));
  EXPECT_EQ(rows[1][0], QStringLiteral("2"));
  EXPECT_EQ(rows[1][3], long64k);
  // Numbers go on after the largest, also in a later batch.
  ASSERT_FALSE(db.AppendRows(QStringLiteral("People List"), {QStringLiteral("Name"), QStringLiteral("Born")},
                             {{QStringLiteral("cy"), born}}));
  ASSERT_FALSE(db.ReadRows(QStringLiteral("People List"), rows));
  // Had the refused batch left its 99 behind, this row would be 100.
  EXPECT_EQ(rows.back()[0], QStringLiteral("3"));
  QStringList names;
  ASSERT_FALSE(db.DistinctValues(QStringLiteral("People List"), QStringLiteral("Name"), names,
                                 QStringLiteral("Name"), QStringLiteral("ANN")));
  EXPECT_EQ(names, QStringList{QStringLiteral("ann")});   // text compares without regard to case, as Jet's does
}

// A batch of more rows than one statement takes: the rows keep their order
// and numbers, a text that is not ASCII and a row with fewer values than
// fields go in as given, and a row refused in the batch's last statement
// takes the earlier statements' rows back with it. A text every row of a
// batch has reaches each of its rows.
TEST_F(PeopleFile, ALargeBatchGoesInWholeInOrderOrNotAtAll) {
  const QStringList fields{QStringLiteral("Name"), QStringLiteral("Born"), QStringLiteral("Number")};
  std::vector<QVariantList> batch;
  for (int i = 0; i < 150; ++i) batch.push_back({QStringLiteral("n%1").arg(i), born, i});
  batch[70][0] = QStringLiteral("\u00e9t\u00e9 %1").arg(70);
  // One value for three fields: Born and Number are missing and must read back empty, although
  // Born is part of the primary key.
  batch[71] = {QStringLiteral("short")};
  ASSERT_FALSE(db.AppendRows(QStringLiteral("People List"), {QStringLiteral("ID"), QStringLiteral("Born")}, {{1, born}}));
  std::vector<QVariantList> clash;
  // IDs 2 to 131 are free and go in; the 131st row repeats ID 1 with the same Born and is the only
  // one refused. The count must then be back at 1.
  for (int i = 0; i < 130; ++i) clash.push_back({i + 2, born});
  clash.push_back({1, born});   // the key of the row already there
  EXPECT_TRUE(db.AppendRows(QStringLiteral("People List"), {QStringLiteral("ID"), QStringLiteral("Born")}, clash));
  EXPECT_EQ(db.RowCount(QStringLiteral("People List")), 1);
  ASSERT_FALSE(db.AppendRows(QStringLiteral("People List"), fields, batch));
  std::vector<QStringList> rows;
  ASSERT_FALSE(db.ReadRows(QStringLiteral("People List"), rows));
  ASSERT_EQ(rows.size(), 151u);
  for (int i = 0; i < 150; ++i) {
    // The row already there has number 1 and comes first, so batch row i is found at i + 1 with
    // number i + 2: row 0 at 1 with number 2. The refused batch must not have used up any numbers.
    EXPECT_EQ(rows[size_t(i) + 1][0], QString::number(i + 2));
    if (i == 70) EXPECT_EQ(rows[71][1], QStringLiteral("\u00e9t\u00e9 70"));
    else if (i == 71) EXPECT_EQ(rows[72].mid(1, 2), (QStringList{QStringLiteral("short"), QString()}));
    else EXPECT_EQ(rows[size_t(i) + 1][1], QStringLiteral("n%1").arg(i));
  }
  const QString shared = QStringLiteral("\u00e9t\u00e9 for all");
  std::vector<QVariantList> alike;
  // The copy of a QString shares its characters with the original, so one text stands in two
  // columns of every row. Born is a date field, but a text given to it is stored and read back as
  // it is.
  for (int i = 0; i < 99; ++i) alike.push_back({QStringLiteral("m%1").arg(i), shared, QString(shared)});
  ASSERT_FALSE(db.AppendRows(QStringLiteral("People List"), {QStringLiteral("Name"), QStringLiteral("Notes"), QStringLiteral("Born")}, alike));
  ASSERT_FALSE(db.ReadRows(QStringLiteral("People List"), rows));
  ASSERT_EQ(rows.size(), 250u);
  // 151 rows were there before, so row i of this batch is at i + 151 with number i + 152, up to
  // index 249 and number 250.
  for (int i = 0; i < 99; ++i)
    EXPECT_EQ(rows[size_t(i) + 151].mid(0, 4), (QStringList{QString::number(i + 152), QStringLiteral("m%1").arg(i), shared, shared}));
}

// Two writers of one file, each on its own connection and thread, take
// numbers at once: no number is given twice.
TEST(JetDatabase, NumberedRowsOfTwoWritersNeverShareANumber) {
  Folder f;
  const QString path = f.file("numbers.db");
  {
    Database db;
    ASSERT_FALSE(Database::Create(path, db));
    // Neither table has an index, so nothing in them would refuse a number given twice; it has to
    // come from AppendNumberedRow itself.
    ASSERT_FALSE(db.CreateTable({QStringLiteral("Main"),
                                 {{QStringLiteral("Who"), FieldType::Text, 10}, {QStringLiteral("No"), FieldType::Integer}},
                                 {}}));
    ASSERT_FALSE(db.CreateTable({QStringLiteral("Detail"), {{QStringLiteral("No"), FieldType::Integer}}, {}}));
    ASSERT_FALSE(db.AppendRows(QStringLiteral("Detail"), {QStringLiteral("No")}, {{7}}));
  }
  // The places whose largest number counts. Main starts empty, so a first number of 8 can only
  // come from looking at Detail too.
  const std::vector<std::pair<QString, QString>> by{{QStringLiteral("Main"), QStringLiteral("No")},
                                                    {QStringLiteral("Detail"), QStringLiteral("No")}};
  std::vector<qint64> taken[2];
  // Each thread opens its own Database and adds only to its own taken[w], so the vectors need no
  // lock. A failed Open or append records nothing and shows up as a count below 80 after the join.
  auto writer = [&](int w) {
    Database db;
    if (Database::Open(path, Access::ReadWrite, db)) return;
    for (int i = 0; i < 40; ++i) {
      qint64 n = 0;
      if (!db.AppendNumberedRow(QStringLiteral("Main"), {QStringLiteral("Who")}, {w}, QStringLiteral("No"), by, 32767, n))
        taken[w].push_back(n);
    }
  };
  std::thread a(writer, 0), b(writer, 1);
  a.join();
  b.join();
  ASSERT_EQ(taken[0].size() + taken[1].size(), 80u);
  std::vector<qint64> all(taken[0]);
  all.insert(all.end(), taken[1].begin(), taken[1].end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all.front(), 8);   // after the detail table's 7
  // Sorting puts equal numbers side by side, so finding no equal neighbours means no number was
  // given twice.
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());

  Database db;
  ASSERT_FALSE(Database::Open(path, Access::ReadWrite, db));
  qint64 n = 0;
  // 80 numbers from 8 on end at 87. With 87 as the limit the next one, 88, is over it: the call
  // must report overflow and add no row.
  EXPECT_EQ(db.AppendNumberedRow(QStringLiteral("Main"), {QStringLiteral("Who")}, {QStringLiteral("x")},
                                 QStringLiteral("No"), by, 87, n).number, kErrOverflow);
  EXPECT_EQ(db.RowCount(QStringLiteral("Main")), 80);
}

// Texts compare without regard to case as the engine's own NOCASE compares
// them: an index written here from texts of every kind (long common starts,
// letters of either case, characters between the cases' letters, a NUL,
// texts that are not ASCII) is in order for a program that knows only the
// engine's own.
TEST_F(PeopleFile, IndexesOfTextsKeepTheEnginesOrder) {
  {
    // "[" and "_" lie between "Z" and "a", so the direction of folding decides their order: NOCASE
    // folds to lower case and puts "_" before "A", where folding to upper case would put it after.
    // NOCASE folds ASCII letters only, so the two accented letters stay different.
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("Z"),
                              QStringLiteral("["), QStringLiteral("_"), QStringLiteral("@"), QString(QChar(0)),
                              QStringLiteral("\u00e9"), QStringLiteral("\u00c9"), QStringLiteral(" ")};
    // The second and third start are equal for their first 16 characters apart from case, so
    // comparisons have to go far into the text.
    const QString starts[] = {QString(), QStringLiteral("Terminal Server "), QStringLiteral("TERMINAL SERVER HOME ")};
    std::vector<QVariantList> rows;
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    quint32 seed = 12345;
    for (int i = 0; i < 3000; ++i) {
      QString text = starts[i % 3];
      seed = seed * 1103515245u + 12345u;
      // The upper bits are used because the low bits of such generators repeat quickly. The first
      // seed is 3554416254: shifted by 16 it is 54236, and % 20 gives 16 pieces; shifted by 20 it
      // is 3389, and % 11 gives 1, the piece "A". A count of 0 leaves the bare start.
      for (quint32 n = (seed >> 16) % 20, s = seed; n > 0; --n, s = s * 69069u + 1u) text += pieces[(s >> 20) % 11];
      rows.push_back({text});
    }
    ASSERT_FALSE(db.AppendRows(QStringLiteral("People List"), {QStringLiteral("Name")}, rows));
    db.Close();
  }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(f.file("people.db").toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  // integrity_check walks the indexes and compares neighbouring entries with this connection's
  // NOCASE, the built-in one. It gives the single row "ok" or else rows naming the problems, so
  // the first row is enough.
  ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  // The statement goes first: sqlite3_close refuses a connection that still has one.
  sqlite3_finalize(check);
  sqlite3_close(raw);
}
