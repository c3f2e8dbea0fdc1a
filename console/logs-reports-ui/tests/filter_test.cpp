// Filtering: the match test field by field, the channel query, and the
// search through the window over a classic log and a channel, with the
// filtered view paged and removed again.
#include "logstest.h"

#include "console/logs-reports-ui/eventfilter.h"
#include "console/logs-reports-ui/frmfilters.h"
#include "console/logs-reports-ui/frmlogview.h"
#include "platform/ui/script.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace ui = platform::ui;

namespace {

// The record that the match tests start from. Its field values are chosen so that a part, another
// case or surrounding blanks can each be tried against them.
ReaderRecord record() {
  ReaderRecord r;
  r.DateTime = QStringLiteral("Thu Jan  5 09:07:03 2006");
  // The blanks around the name are deliberate: the source condition has to match in spite of them.
  r.Source = QStringLiteral(" Service Control Manager ");
  r.TypeOfEvent = QStringLiteral("Warning");
  r.Category = QStringLiteral("None");
  r.EventID = 7036;
  r.AccountInfo = QStringLiteral("CORP\\alice");
  r.Computer = QStringLiteral("XP1");
  return r;
}

}  // namespace

// Each case sets its condition on a fresh filter, so a failure points to one field. An event ID of
// 0 is a real condition and rejects 7036; only the untouched default lets any ID through. Type bit
// 2 stands for warnings, so the mask made of the other four bits rejects this record.
TEST(EventFilter, EachFieldMatchesAsThePartSays) {
  struct Case {
    const char* what;
    std::function<void(EventFilter&)> set;
    bool matches;
  } cases[] = {
      {"no condition", [](EventFilter&) {}, true},
      {"event ID equal", [](EventFilter& f) { f.FilterEventID = 7036; }, true},
      {"event ID other", [](EventFilter& f) { f.FilterEventID = 0; }, false},
      {"type in mask", [](EventFilter& f) { f.FilterTypeMask = 2; }, true},
      {"type not in mask", [](EventFilter& f) { f.FilterTypeMask = 1 | 4 | 8 | 16; }, false},
      {"source part, any case, trimmed", [](EventFilter& f) { f.FilterSource = QStringLiteral("  control  "); }, true},
      {"source other", [](EventFilter& f) { f.FilterSource = QStringLiteral("Disk"); }, false},
      {"category part", [](EventFilter& f) { f.FilterCategory = QStringLiteral("NON"); }, true},
      {"category other", [](EventFilter& f) { f.FilterCategory = QStringLiteral("Logon"); }, false},
      {"user part", [](EventFilter& f) { f.FilterUser = QStringLiteral("alice"); }, true},
      {"user other", [](EventFilter& f) { f.FilterUser = QStringLiteral("bob"); }, false},
      {"computer part", [](EventFilter& f) { f.FilterComputer = QStringLiteral("xp"); }, true},
      {"computer other", [](EventFilter& f) { f.FilterComputer = QStringLiteral("DC1"); }, false},
      {"date range holding it", [](EventFilter& f) {
         // Both ends equal the record's own time, 9:07:03, so the case passes only if both bounds
         // are inclusive.
         f.FilterByDateTime = true;
         f.FilterBeginDate = QDateTime(QDate(2006, 1, 5), QTime(9, 7, 3));
         f.FilterEndDate = QDateTime(QDate(2006, 1, 5), QTime(9, 7, 3));
       }, true},
      {"date range before it", [](EventFilter& f) {
         f.FilterByDateTime = true;
         f.FilterBeginDate = QDateTime(QDate(2006, 1, 1), QTime(0, 0));
         // One second before the record's time, which is just enough to exclude it.
         f.FilterEndDate = QDateTime(QDate(2006, 1, 5), QTime(9, 7, 2));
       }, false},
      {"range ending before it begins", [](EventFilter& f) {
         // The record's date lies after the end and before the beginning, so neither bound admits
         // it; the two are not swapped.
         f.FilterByDateTime = true;
         f.FilterBeginDate = QDateTime(QDate(2007, 1, 1), QTime(0, 0));
         f.FilterEndDate = QDateTime(QDate(2005, 1, 1), QTime(0, 0));
       }, false},
  };
  for (const Case& c : cases) {
    EventFilter f;
    c.set(f);
    EXPECT_EQ(eventfilter::EventMatchesFilter(f, record()), c.matches) << c.what;
  }
  ReaderRecord other = record();
  // The mask can only exclude types that have a bit of their own. "Critical" has none, so a filter
  // for warnings lets it through.
  other.TypeOfEvent = QStringLiteral("Critical");
  EventFilter warnings;
  warnings.FilterTypeMask = 2;
  EXPECT_TRUE(eventfilter::EventMatchesFilter(warnings, other)) << "a type outside the five passes";
}

// The query is only a first narrowing. With neither a usable source nor an ID it is "*", which
// selects everything. An ID of -1 means no condition, while 0 is written into the query. The
// source "Security-Auditing" is left out of the query, alone or beside an ID, and quotes and angle
// brackets are escaped so that they cannot end the quoted name.
TEST(EventFilter, ChannelQueryNarrowsBySourceAndId) {
  struct Case {
    const char* source;
    qint32 id, logType;
    const char* query;
  } cases[] = {
      {"", -1, 1, "*"},
      {"Disk", -1, 1, "*[System[Provider[@Name='Disk']]]"},
      {"Disk", 7, 2, "*[System[Provider[@Name='Disk'] and (EventID = 7)]]"},
      {"", 4624, 3, "*[System[(EventID = 4624)]]"},
      {"Security-Auditing", -1, 3, "*"},
      {"Security-Auditing", 0, 3, "*[System[(EventID = 0)]]"},
      {"it's <x>", -1, 1, "*[System[Provider[@Name='it&apos;s &lt;x&gt;']]]"},
  };
  for (const Case& c : cases) {
    EventFilter f;
    f.FilterSource = QString::fromUtf8(c.source);
    f.FilterEventID = c.id;
    EXPECT_EQ(eventfilter::BuildFilterQuery(f, c.logType), QString::fromLatin1(c.query)) << c.source << " " << c.id;
  }
}

// Adds nothing to the shared fixture; it gives these tests their own suite name.
class Filtering : public test::LogsTest {};

// The view pages through the matches, not the log: while the filter is on, scroll positions and
// row numbers count results from 1 to 7. Removing it brings back the 40 positions of the whole
// log.
TEST_F(Filtering, ClassicLogByTypeAndSourceThenPagedAndRemoved) {
  makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(40, "XP1"))});
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  ui::Script script;
  applyFilter(*v, script, [](frmFilters& f) {
    f.chkType[1]->setChecked(true);   // warnings: records 1, 4, 7, ... (n % 3 == 1)
    f.txtSource->setText(QStringLiteral("disk"));   // odd records
  });
  // Odd n with n % 3 == 1: 1, 7, 13, 19, 25, 31, 37.
  ASSERT_EQ(v->filteredResult().size(), 7u);
  // Results keep log order here, so index 1 is the second match, record 7.
  EXPECT_TRUE(v->filteredResult()[1].Description.contains("record 7"));
  EXPECT_EQ(v->windowTitle(), "System Log on XP1 (Filtered)");
  EXPECT_EQ(v->fraEvents->title(), "&Event Log Records (Filtered):");
  EXPECT_EQ(v->panelText("LogSize"), "Filter Applied - 7 records found.");
  // Order and refresh are locked while a filter is on; printing stays available.
  EXPECT_FALSE(v->optChronology[0]->isEnabled());
  EXPECT_FALSE(v->cmdRefresh->isEnabled());
  EXPECT_TRUE(v->cmdPrint->isEnabled());
  EXPECT_EQ(v->rows().count(), 7);
  // The number shown is the place among the matches; the record in this row is number 37 of the
  // log.
  EXPECT_EQ(v->rows().row(6).Number, "7");
  EXPECT_EQ(v->vsSeeker->maximum(), 7);
  // Position 5 starts the page at the fifth match, leaving records 25, 31 and 37.
  v->vsSeeker->setValue(5);
  EXPECT_EQ(v->rows().count(), 3);
  EXPECT_TRUE(v->rows().row(0).Description.contains("record 25"));

  v->cmbOtherActions->setCurrentText(QStringLiteral("Remove a Filter"));
  v->cmdGo->click();
  EXPECT_FALSE(v->FilterEnabled);
  EXPECT_EQ(v->windowTitle(), "System Log on XP1");
  EXPECT_EQ(v->vsSeeker->maximum(), 40);
  EXPECT_EQ(v->rows().count(), 10);
  EXPECT_TRUE(v->optChronology[1]->isEnabled());
  // The filter window is the only dialog in the whole run; removing the filter asks nothing.
  EXPECT_EQ(script.kinds(), QStringList{"exec"});
}

// The search reads the log in batches and reads its matches again in runs:
// matches on both sides of a batch's end keep their own records.
TEST_F(Filtering, ClassicMatchesAcrossBatchesKeepTheirRecords) {
  makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(600, "XP1"))});
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  ui::Script script;
  applyFilter(*v, script, [](frmFilters& f) { f.txtSource->setText(QStringLiteral("disk")); });   // odd records
  const auto& found = v->filteredResult();
  ASSERT_EQ(found.size(), 300u);
  // Match i is record 2i + 1, so these are records 1, 249, 251, 501 and 599. The word boundary in
  // the pattern keeps "record 1" from being satisfied by "record 199".
  for (const size_t i : {size_t(0), size_t(124), size_t(125), size_t(250), size_t(299)})
    EXPECT_TRUE(found[i].Description.contains(QRegularExpression(QStringLiteral("record %1\\b").arg(2 * i + 1))))
        << i << ": " << found[i].Description.toStdString();
}

// The bounds are taken from the times the rows show, so the test also depends on that text being
// readable in the format below.
TEST_F(Filtering, ByEventIdAndDateRangeBothEndsIncluded) {
  makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(30, "XP1"))});
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  const QString format = QStringLiteral("M/d/yyyy h:mm:ss AP");
  // The log is shown oldest first, so row index 2 is record 3.
  const QDateTime begin = QDateTime::fromString(v->rows().row(2).DateAndTime, format);   // record 3
  const QDateTime end = QDateTime::fromString(v->rows().row(8).DateAndTime, format);     // record 9
  ASSERT_TRUE(begin.isValid() && end.isValid()) << v->rows().row(2).DateAndTime.toStdString();
  ui::Script script;
  applyFilter(*v, script, [&](frmFilters& f) {
    f.optFilterByDate[0]->click();
    f.dtBegin->setDateTime(begin);
    f.dtEnd->setDateTime(end);
  });
  // Records 3 to 9 are seven only if both ends count; leaving out either one would give six.
  ASSERT_EQ(v->filteredResult().size(), 7u);
  applyFilter(*v, script, [&](frmFilters& f) {
    f.optFilterByDate[0]->click();
    f.dtBegin->setDateTime(begin);
    f.dtEnd->setDateTime(end);
    f.txtEventID->setText(QStringLiteral("1004"));   // 1000 + n % 7: records 4 and 11, 18, 25; in range only 4
  });
  ASSERT_EQ(v->filteredResult().size(), 1u);
  EXPECT_TRUE(v->filteredResult()[0].Description.contains("record 4"));
}

// The second filter finds more records than the ten with ID 4625, which shows that the event ID of
// the first is not carried over into it.
TEST_F(Filtering, ChannelSearchThroughTheQueryReader) {
  makeWorld({test::computerWithLog("VISTA1", "6.0", "Security", test::channelRecords(50, "VISTA1"), true)});
  std::unique_ptr<frmLogView> v(openViewer("VISTA1", 3, true));
  ui::Script script;
  applyFilter(*v, script, [](frmFilters& f) { f.txtEventID->setText(QStringLiteral("4625")); });
  ASSERT_EQ(v->filteredResult().size(), 10u);
  EXPECT_EQ(v->filteredResult()[0].User, "CORP\\user50");   // newest first
  EXPECT_EQ(v->filteredResult()[0].EventID, 4625);
  // The user is matched as a part of the name, so "user1" also takes in the names that continue
  // it.
  applyFilter(*v, script, [](frmFilters& f) { f.txtUser->setText(QStringLiteral("user1")); });
  // user1, user10..user19: eleven records.
  EXPECT_EQ(v->filteredResult().size(), 11u);
}

// A search without matches turns the filter off again instead of leaving an empty filtered view.
TEST_F(Filtering, NothingFoundSaysSoAndShowsTheWholeLog) {
  makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(12, "XP1"))});
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, true));
  ui::Script script;
  applyFilter(*v, script, [](frmFilters& f) { f.txtComputer->setText(QStringLiteral("NOSUCH")); });
  ASSERT_EQ(script.kinds(), (QStringList{"exec", "MsgBox"}));
  // Entry 0 is the filter window itself; the message comes after it.
  EXPECT_EQ(script.shown()[1].text, "No matching events found.");
  EXPECT_FALSE(v->FilterEnabled);
  EXPECT_EQ(v->rows().count(), 10);
  EXPECT_EQ(v->windowTitle(), "System Log on XP1");
}

// Three windows in turn work on the same EventFilter, so each one starts from what the one before
// left in it. OK writes the fields and turns the filter on, Cancel only turns it off.
TEST_F(Filtering, TheFilterWindowWritesTheViewersVariables) {
  EventFilter f;
  {
    frmFilters d;
    d.InitForm(&f);
    EXPECT_FALSE(d.dtBegin->isEnabled());
    EXPECT_FALSE(d.lblEndDate->isEnabled());
    EXPECT_TRUE(d.optFilterByDate[1]->isChecked());
    // Option 0 switches the date range on and option 1 switches it off; the date fields are
    // enabled to match.
    d.optFilterByDate[0]->click();
    EXPECT_TRUE(d.dtEnd->isEnabled());
    d.optFilterByDate[1]->click();
    d.cmdOK->click();
  }
  EXPECT_TRUE(f.FilterEnabled);
  EXPECT_FALSE(f.FilterByDateTime);
  // With no type ticked the mask is 0, and a blank event ID is stored as -1; both mean no
  // condition.
  EXPECT_EQ(f.FilterTypeMask, 0);
  EXPECT_EQ(f.FilterEventID, -1);
  EXPECT_TRUE(f.FilterSource.isEmpty());
  {
    frmFilters d;
    d.InitForm(&f);
    d.chkType[1]->setChecked(true);
    d.chkType[3]->setChecked(true);
    d.txtEventID->setText(QStringLiteral("4624"));
    d.cmdOK->click();
  }
  // Box k sets bit k, so boxes 1 and 3 give 2 + 8 = 10.
  EXPECT_EQ(f.FilterTypeMask, 10);
  EXPECT_EQ(f.FilterEventID, 4624);
  {
    ui::Script script;
    frmFilters d;
    d.InitForm(&f);
    // Not a whole number, so OK shows a message and stores nothing, not even the valid source
    // entered beside it.
    d.txtEventID->setText(QStringLiteral("12x"));
    d.txtSource->setText(QStringLiteral("changed"));
    d.cmdOK->click();
    EXPECT_EQ(script.kinds(), QStringList{"MsgBox"});
    EXPECT_EQ(d.result(), 0);   // still open
    d.cmdCancel->click();
  }
  EXPECT_FALSE(f.FilterEnabled);
  EXPECT_EQ(f.FilterSource, "");   // Cancel changes nothing but FilterEnabled
  EXPECT_EQ(f.FilterEventID, 4624);
}

// Closing must not destroy the window while its own search is still on the call stack. The search
// has to stop first, the command has to return, and only then may the window be deleted.
TEST_F(Filtering, ClosingTheWindowDuringASearchStopsItAndClosesAfterwards) {
  makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(2000, "XP1"))});
  // Held as a plain pointer because the window deletes itself on closing; an owning pointer would
  // delete it a second time.
  frmLogView* v = openViewer("XP1", 2, false);
  v->setAttribute(Qt::WA_DeleteOnClose, true);
  // Becomes null when the window is destroyed, so it can be tested safely afterwards.
  QPointer<frmLogView> alive(v);
  ui::Script script;
  // OK is pressed with no condition entered, so a search that ran to its end would match all 2000
  // records.
  script.dialog([](QDialog& d) { static_cast<frmFilters&>(d).cmdOK->click(); });
  // The user closes the window as soon as the search lets messages through.
  QTimer::singleShot(0, v, [v] { v->cmdClose->click(); });
  v->cmbOtherActions->setCurrentText(QStringLiteral("Apply a Filter"));
  v->cmdGo->click();
  ASSERT_FALSE(alive.isNull()) << "still there while its command returns";
  // Fewer than 2000 results therefore proves that the search was cut short.
  EXPECT_LT(v->filteredResult().size(), 2000u) << "the search stopped";
  EXPECT_FALSE(v->isVisible());
  for (int i = 0; i < 3 && alive; ++i) {
    QCoreApplication::processEvents();
    // Deferred deletions are sent explicitly, since processEvents alone does not carry them out
    // when no event loop is running. The loop ends as soon as the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(alive.isNull()) << "closed for good afterwards";
}
