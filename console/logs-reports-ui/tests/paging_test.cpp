// Paging: the scale factors and scroll ranges at the boundaries, pages of
// classic and channel logs in both reading orders, the last page, an empty
// log, a scaled log, sorting a page, and every shared sample file paged to
// its end.
#include "logstest.h"

#include "console/logs-reports-ui/eventlist.h"
#include "console/logs-reports-ui/frmlogview.h"
#include "console/logs-reports-ui/logpaging.h"

#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeView>

namespace {

using test::LogsTest;

// Collects the Number text of the rows now loaded, in row order. The viewer holds one page at a
// time, so the list has at most ten entries and must be read again after each scroll.
QStringList numbers(const frmLogView& v) {
  QStringList out;
  for (int i = 0; i < v.rows().count(); ++i) out << v.rows().row(i).Number;
  return out;
}

// Both ends are included and the direction follows the arguments: range(30, 21) gives ten
// descending numbers, range(1, 10) ten ascending ones, and equal ends give a single entry. The
// results are strings so that they compare directly with numbers().
QStringList range(int from, int to) {
  QStringList out;
  for (int n = from; from <= to ? n <= to : n >= to; from <= to ? ++n : --n) out << QString::number(n);
  return out;
}

}  // namespace

TEST(LogPaging, ScaleFactorsAndRangesAtTheBoundaries) {
  // A scale of 0 means unscaled: the maximum is then the record count, up to 32767. Above that the
  // maximum is the whole quotient plus one, so 40000 at scale 10 gives 4001. At 327675 a scale of
  // 10 would give 32768, one too many for the limit, so the factor rises to 20 and the maximum is
  // 327675 / 20 + 1 = 16384.
  struct Case {
    qint32 records, maximum, scale;
  } cases[] = {{0, 0, 0},         {1, 1, 0},          {10, 10, 0},         {32767, 32767, 0},      {32768, 3277, 10},
               {40000, 4001, 10}, {100000, 10001, 10}, {327675, 16384, 20}, {1000000, 25001, 40}};
  for (const Case& c : cases) {
    const logpaging::ScrollRange r = logpaging::rangeFor(c.records);
    // The minimum stays 1 even for zero records, so an empty log is recognised by a maximum of 0
    // lying below the minimum.
    EXPECT_EQ(r.minimum, 1) << c.records;
    EXPECT_EQ(r.maximum, c.maximum) << c.records;
    EXPECT_EQ(r.scaleFactor, c.scale) << c.records;
    // The factor worked out on its own must agree with the one inside the range, since the scroll
    // bar's maximum and the start of a page both depend on it.
    EXPECT_EQ(logpaging::CalcMinimumScaleFactor(c.records, 10), c.scale) << c.records;
  }
  // A scaled position starts at (position - 1) * scale + 1, so position 2 at scale 10 starts at
  // 11. With scale 0 the position itself is the start, because multiplying by 0 would send each
  // position to 1.
  EXPECT_EQ(logpaging::startPosition(2, 10), 11);
  EXPECT_EQ(logpaging::startPosition(2, 0), 2);
  EXPECT_EQ(logpaging::startPosition(4001, 10), 40001);
}

class Paging : public LogsTest {};

TEST_F(Paging, ClassicLogPagesInBothOrdersToItsLastRecord) {
  makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(25, "XP1"))});
  // The last argument picks the reading order: false shows the oldest record first, true the
  // newest.
  std::unique_ptr<frmLogView> oldest(openViewer("XP1", 2, false));
  EXPECT_EQ(numbers(*oldest), range(1, 10));
  EXPECT_EQ(oldest->rows().row(0).Description.contains("record 1"), true) << oldest->rows().row(0).Description.toStdString();
  EXPECT_EQ(oldest->vsSeeker->maximum(), 25);
  EXPECT_EQ(oldest->panelText("LogSize"), "25 record(s)");
  EXPECT_EQ(oldest->panelText("RecordNum"), "Record 1");
  EXPECT_EQ(oldest->windowTitle(), "System Log on XP1");
  // Setting the scroll bar reloads the page at once, with no event loop in between. Position 16 of
  // 25 is the last one that still fills a page, as 25 - 16 + 1 = 10.
  oldest->vsSeeker->setValue(16);
  EXPECT_EQ(numbers(*oldest), range(16, 25));
  // A position is a starting record and not a page number, so the last position shows one row.
  oldest->vsSeeker->setValue(25);
  EXPECT_EQ(numbers(*oldest), QStringList{"25"});
  EXPECT_TRUE(oldest->rows().row(0).Description.contains("record 25"));

  std::unique_ptr<frmLogView> newest(openViewer("XP1", 2, true));
  // For a classic log the numbers count positions in the chosen order. They run from 1 to 10 here
  // too, although the first row now holds record 25, so only the description tells the two orders
  // apart.
  EXPECT_EQ(numbers(*newest), range(1, 10));
  EXPECT_TRUE(newest->rows().row(0).Description.contains("record 25"));
  EXPECT_EQ(newest->rows().row(0).Icon, IconWarning);   // record 25 is a warning
}

// Logs of one record, of one page and of a page and one more: the scroll
// range is the record count and its last position shows the last record.
TEST_F(Paging, SmallLogsAtThePageBoundaries) {
  const int sizes[] = {1, 10, 11};
  QJsonArray computers;
  for (const int records : sizes) {
    const QString name = QStringLiteral("XP%1").arg(records);
    computers.append(test::computerWithLog(name, "5.1", "System", test::classicRecords(records, name)));
  }
  makeWorld(computers);
  for (const int records : sizes) {
    SCOPED_TRACE(records);
    std::unique_ptr<frmLogView> v(openViewer(QStringLiteral("XP%1").arg(records), 2, false));
    EXPECT_EQ(v->vsSeeker->maximum(), records);
    EXPECT_EQ(v->lngScaleFactor(), 0);
    // The eleven-record log also shows ten rows at first; its eleventh is reached only by
    // scrolling.
    EXPECT_EQ(numbers(*v), range(1, std::min(records, 10)));
    v->vsSeeker->setValue(records);
    EXPECT_EQ(numbers(*v), QStringList{QString::number(records)});
    EXPECT_TRUE(v->rows().row(0).Description.contains(QStringLiteral("record %1").arg(records)));
  }
}

TEST_F(Paging, EmptyLogShowsNothing) {
  makeWorld({test::computerWithLog("XP1", "5.1", "System", {})});
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, true));
  EXPECT_EQ(v->rows().count(), 0);
  // The range is asked of the viewer because a Qt scroll bar cannot hold a maximum below its
  // minimum, which is what 1 to 0 would be.
  EXPECT_EQ(v->scrollRange().maximum, 0);
  EXPECT_EQ(v->panelText("LogSize"), "0 record(s)");
  EXPECT_TRUE(v->txtDescription->toPlainText().isEmpty());
}

TEST_F(Paging, ChannelLogPagesByEventRecordNumbers) {
  makeWorld({test::computerWithLog("VISTA1", "6.0", "Security", test::channelRecords(30, "VISTA1"), true)});
  std::unique_ptr<frmLogView> v(openViewer("VISTA1", 3, true));
  // Unlike a classic log, a channel log shows each event's own record number, so newest first
  // counts down from 30.
  EXPECT_EQ(numbers(*v), range(30, 21));
  EXPECT_EQ(v->rows().row(0).User, "CORP\\user30");
  // Position 26 skips the 25 newest records and leaves 30 - 26 + 1 = 5 rows, numbered 5 down to 1.
  v->vsSeeker->setValue(26);
  EXPECT_EQ(numbers(*v), range(5, 1));
  std::unique_ptr<frmLogView> oldest(openViewer("VISTA1", 3, false));
  EXPECT_EQ(numbers(*oldest), range(1, 10));
}

TEST_F(Paging, ALogPastTheScrollBarIsScaled) {
  // 32768 is the first count that no longer fits an unscaled scroll bar.
  makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(32768, "XP1", 4))});
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  EXPECT_EQ(v->lngScaleFactor(), 10);
  EXPECT_EQ(v->vsSeeker->maximum(), 3277);
  v->vsSeeker->setValue(2);
  EXPECT_EQ(numbers(*v), range(11, 20));
  // The last position starts at (3277 - 1) * 10 + 1 = 32761, which leaves eight rows. Scaling must
  // still let the user reach the final record.
  v->vsSeeker->setValue(3277);
  EXPECT_EQ(numbers(*v), range(32761, 32768));
}

TEST_F(Paging, SortingAPageByAColumnsText) {
  makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(12, "XP1"))});
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  const QStringList before = numbers(*v);
  // Columns are counted from 1 here, while the model's headerData counts from 0, so this is the
  // model's column 3. The first click sorts descending and a second click on the same column
  // ascending.
  v->lvEvents_ColumnClick(4);   // "Event ID": descending by text
  QStringList ids;
  for (int i = 0; i < v->rows().count(); ++i) ids << v->rows().row(i).EventID;
  QStringList sorted = ids;
  // The expected order compares strings and not numbers. Only the IDs are compared, so the order
  // of rows with equal IDs is left open.
  std::sort(sorted.begin(), sorted.end(), std::greater<QString>());
  EXPECT_EQ(ids, sorted);
  v->lvEvents_ColumnClick(4);
  ids.clear();
  for (int i = 0; i < v->rows().count(); ++i) ids << v->rows().row(i).EventID;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(ids, sorted);
  const QStringList sortedNumbers = numbers(*v);
  v->lvEvents_ColumnClick(1);   // "Date and Time": sorting off, the order stays
  EXPECT_EQ(numbers(*v), sortedNumbers);
  v->vsSeeker->setValue(2);     // a new page comes in reading order
  EXPECT_EQ(numbers(*v), range(2, 11));
  // Proves that the clicks really moved rows; without it, a page that happened to be in ID order
  // would pass unsorted.
  EXPECT_NE(before, sortedNumbers);
}

TEST_F(Paging, AScreenReaderReadsEachRowsDateTypeSourceAndId) {
  makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(3, "XP1", 1))});
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  const QString spoken = v->rows().data(v->rows().index(0, 0), Qt::AccessibleTextRole).toString();
  EXPECT_TRUE(spoken.startsWith(v->rows().row(0).DateAndTime + ", Error, Disk, Event ID 1001")) << spoken.toStdString();
  EXPECT_EQ(v->rows().headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Event ID");
  EXPECT_EQ(v->lvEvents->accessibleName(), "Event Log Records");
}

TEST_F(Paging, EverySharedSampleOpensAndPagesToItsLastRecord) {
  CORVANA_REQUIRE_SAMPLES();
  // No computers are needed, as each viewer below is given the path of a log file.
  makeWorld({});
  const QDir samples(test::samplesDir());
  QStringList files;
  for (const QString& folder : {QStringLiteral("evt"), QStringLiteral("evtx")})
    for (const QString& f : QDir(samples.filePath(folder)).entryList({"*.evt", "*.Evt", "*.evtx"}, QDir::Files))
      files << samples.filePath(folder + "/" + f);
  // Stops here if the folders hold too few files, since the loop would otherwise pass without
  // checking anything.
  ASSERT_GE(files.size(), 8);
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    // Files ending in .evt, in either letter case, open oldest first and the .evtx files newest
    // first, so the samples cover both orders.
    std::unique_ptr<frmLogView> v(openViewer(QString(), 1, !file.endsWith(".Evt", Qt::CaseInsensitive), file));
    const qint32 total = v->reader().TotalLogEntries();
    ASSERT_GT(total, 0);
    EXPECT_GT(v->rows().count(), 0);
    v->vsSeeker->setValue(v->vsSeeker->maximum());
    ASSERT_GT(v->rows().count(), 0);
    const qint32 start = logpaging::startPosition(v->vsSeeker->maximum(), v->lngScaleFactor());
    // The last page holds whatever remains from its start, capped at ten: an unscaled log of 25
    // starts at 25 and shows one row, a scaled one of 32768 starts at 32761 and shows eight.
    EXPECT_EQ(v->rows().count(), std::min<qint32>(10, total - start + 1));
  }
}
