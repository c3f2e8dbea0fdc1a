// The Skeinview channel reader over a small world and over saved files:
// properties, opening and closing, batches, record fields and fallbacks.
#include "logreaders/quillon/skeinview.h"
#include "logreaders/quillon/tests/readerfields.h"
#include "testsupport/testsupport.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Builds records 1 to count, oldest first. Odd numbers get level 2 and even ones level 4, and
// every third gets task 0: record 25 has level 2 and task 12544, record 24 has level 4 and task 0.
QJsonArray records(int count) {
  QJsonArray out;
  for (int n = 1; n <= count; ++n)
    out.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1700000000 + n}, {"eventId", 4624}, {"level", n % 2 ? 2 : 4},
                           {"task", n % 3 ? 12544 : 0}, {"keywords", qint64(0x0020000000000000LL)},
                           {"source", "Microsoft-Windows-Security-Auditing"}, {"computer", "VISTA1"}, {"userSid", "S-1-5-18"},
                           {"strings", QJsonArray{QJsonObject{{"name", "TargetUserName"}, {"value", QStringLiteral("user%1").arg(n)}}}}});
  return out;
}

// Each test gets a new world: ADMIN01 as the local computer, VISTA1 with 25 Security events, and
// XP with system version 5.1. VISTA1 has no publishers, so the tests see the fallback texts.
class Quillon : public ::testing::Test {
protected:
  void SetUp() override {
    const QJsonObject fixture{
        {"local", QJsonObject{{"computer", "ADMIN01"}}},
        {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "6.0"}},
                                 QJsonObject{{"name", "VISTA1"}, {"os", "6.1"},
                                             {"logs", QJsonArray{QJsonObject{{"name", "Security"}, {"kind", "channel"}, {"records", records(25)}}}}},
                                 QJsonObject{{"name", "XP"}, {"os", "5.1"}}}}};
    world_ = std::make_unique<test::World>(fixture);
  }
  // A member, so that it outlives the Skeinview objects local to the test bodies.
  std::unique_ptr<test::World> world_;
};

}  // namespace

TEST_F(Quillon, Properties) {
  Skeinview s;
  EXPECT_EQ(s.SeekMostRecent(), -1);
  EXPECT_EQ(s.ElementArraySize(), 50);
  EXPECT_EQ(s.QueryTimeout(), -1);
  s.setServerName(QStringLiteral("\\\\VISTA1"));
  EXPECT_EQ(s.ServerName(), QStringLiteral("VISTA1"));
  // 1 is not the interface's True, so it is stored as False.
  s.setRemoveCRLF(1);
  EXPECT_EQ(s.RemoveCRLF(), 0);
  s.setRemoveCRLF(-1);
  EXPECT_EQ(s.RemoveCRLF(), -1);
  s.setCurrentRecordNumber(9);
  EXPECT_EQ(s.CurrentRecordNumber(), 0);
  EXPECT_TRUE(s.IsVista(QStringLiteral("VISTA1")));
  EXPECT_FALSE(s.IsVista(QStringLiteral("XP")));
  // A computer that cannot be found counts as Vista here, unlike XP.
  EXPECT_TRUE(s.IsVista(QStringLiteral("NOSUCH")));
  // Closing succeeds even though no log was opened.
  EXPECT_TRUE(s.CloseLog());
}

TEST_F(Quillon, ReadsAChannelInBatches) {
  Skeinview s;
  s.setServerName(QStringLiteral("VISTA1"));
  s.setChannelName(QStringLiteral("Security"));
  s.setQueryString(QStringLiteral("*"));
  // Smaller than the 25 records, so reading has to cross batch borders, at 10 and at 20.
  s.setElementArraySize(10);
  EXPECT_EQ(s.TotalLogEntries(), 0);   // no session yet: this computer has no such channel
  ASSERT_TRUE(s.OpenLog());
  EXPECT_EQ(s.TotalLogEntries(), 25);
  EXPECT_EQ(s.OldestOrdinal(), 1);
  EXPECT_EQ(s.TotalLogEntriesHi(), 0);
  Fields f;
  // Reading before InitRC fails but uses up no event: the first one read below is still record 25.
  EXPECT_FALSE(next(s, f));
  EXPECT_EQ(s.ErrorDescription(), QStringLiteral("Error 1000:  Could not create rendering context"));
  ASSERT_TRUE(initRC(s));
  int n = 0;
  while (next(s, f)) {
    ++n;
    if (n == 1) {
      EXPECT_EQ(s.CurrentRecordNumber(), 25);   // newest first
      // The source is shown without the "Microsoft-Windows-" that the record carries.
      EXPECT_EQ(f.source, QStringLiteral("Security-Auditing"));
      EXPECT_EQ(f.levelText, QStringLiteral("Error"));
      EXPECT_EQ(f.keywordText, QStringLiteral("None"));
      EXPECT_EQ(f.task, QStringLiteral("12544"));
      EXPECT_EQ(f.eventId, 4624);
      // The upper half of the keywords 0x0020000000000000.
      EXPECT_EQ(f.hi, 0x00200000);
      EXPECT_EQ(f.account, QStringLiteral("NT AUTHORITY\\SYSTEM"));
      EXPECT_EQ(f.computer, QStringLiteral("VISTA1"));
      EXPECT_EQ(f.description, QStringLiteral("Event metadata not available: XML EventData fragment follows: <Event><EventData><Data Name='TargetUserName'>user25</Data></EventData></Event>"));
      EXPECT_EQ(s.ErrorDescription(), QStringLiteral("Warning 1004:  Could not format event description framework"));
      // Start values no result should match by chance, so a number left unwritten would show.
      qint32 hi = 7, lo = 7;
      QString text;
      EXPECT_TRUE(s.RenderEventData(QStringLiteral("Event/EventData/Data[@Name='TargetUserName']"), hi, lo, text));
      EXPECT_EQ(text, QStringLiteral("user25"));
      EXPECT_FALSE(s.RenderEventData(QStringLiteral("Event/EventData/Data[@Name='Nope']"), hi, lo, text));
      // The text held "user25" from the call before, so this shows that a failed call clears it.
      EXPECT_EQ(text, QString());
      EXPECT_TRUE(s.RenderEventData(QStringLiteral("Event/System/EventRecordID"), hi, lo, text));
      EXPECT_EQ(lo, 25);
    }
    if (n == 2) { EXPECT_EQ(f.task, QStringLiteral("None")); }   // record 24: task 0
    // Record 23, where 23 % 3 is 2: the "None" of the record before is not carried over.
    if (n == 3) { EXPECT_EQ(f.task, QStringLiteral("12544")); }
  }
  EXPECT_EQ(n, 25);
  EXPECT_EQ(s.ErrorDescription(), QStringLiteral("Error 1005:  No more event records found in the specified source"));
  // Reaching the end does not close the log. The refused call leaves the open one usable, as the
  // Seek below shows.
  EXPECT_FALSE(s.OpenLog());
  EXPECT_EQ(s.ErrorDescription(), QStringLiteral("The log has already been opened.  Close this log before trying to open it."));
  // Offset 0 is record 25 in this order, so 24 is record 1.
  EXPECT_TRUE(s.Seek(24));
  ASSERT_TRUE(next(s, f));
  EXPECT_EQ(s.CurrentRecordNumber(), 1);
  EXPECT_TRUE(s.CloseLog());
  EXPECT_EQ(s.CurrentRecordNumber(), 0);

  s.setLookupDescription(0);
  s.setSeekMostRecent(0);
  // Works after CloseLog and takes up the properties changed since, here the order and the
  // description lookup.
  ASSERT_TRUE(s.ReQuery());
  // The closed log's context does not carry over, so it is set up again.
  ASSERT_TRUE(initRC(s));
  ASSERT_TRUE(next(s, f));
  // With the lookup off, the description is the bare event data without the heading about missing
  // metadata.
  EXPECT_EQ(f.description, QStringLiteral("<Event><EventData><Data Name='TargetUserName'>user1</Data></EventData></Event>"));
  EXPECT_EQ(s.CurrentRecordNumber(), 1);
}

// Follows the stages of opening: XP already fails at the remote session, while VISTA1 gets a
// session and fails at the channel name. ReQuery reports its own text instead of the one OpenLog
// gives for the same channel.
TEST_F(Quillon, OpeningFailures) {
  Skeinview s;
  s.setServerName(QStringLiteral("XP"));
  s.setChannelName(QStringLiteral("Security"));
  EXPECT_FALSE(s.OpenLog());
  EXPECT_EQ(s.ErrorDescription(), QStringLiteral("A remote session could not be established on the target computer."));
  s.setServerName(QStringLiteral("VISTA1"));
  s.setChannelName(QStringLiteral("Nope"));
  EXPECT_FALSE(s.OpenLog());
  EXPECT_EQ(s.ErrorDescription(), QStringLiteral("A handle to the log could not be opened."));
  EXPECT_FALSE(s.ReQuery());
  EXPECT_EQ(s.ErrorDescription(), QStringLiteral("The event log could not be requeried."));
}

// Reads one file of each format to its end and compares the number of events read with
// TotalLogEntries.
TEST_F(Quillon, SavedFiles) {
  CORVANA_REQUIRE_SAMPLES();
  struct Case { const char* file; int records; bool classic; } cases[] = {
      {"/evtx/new-user-security.evtx", 4, false}, {"/evt/AppEvent.Evt", 121, true}};
  for (const Case& c : cases) {
    Skeinview s;
    s.setEVTFileName(test::samplesDir() + QString::fromLatin1(c.file));
    s.setServerName(QStringLiteral("VISTA1"));   // files are read locally all the same
    // The 121 classic records fill twelve batches and leave one record for a thirteenth; the four
    // of the other file do not fill one.
    s.setElementArraySize(10);
    s.setSeekMostRecent(0);
    ASSERT_TRUE(s.OpenLog()) << c.file;
    ASSERT_TRUE(initRC(s));
    EXPECT_EQ(s.TotalLogEntries(), c.records);
    Fields f;
    int n = 0;
    while (next(s, f)) {
      if (++n == 1 && !c.classic) {
        EXPECT_EQ(f.source, QStringLiteral("Security-Auditing"));
        EXPECT_EQ(f.eventId, 4728);
        // The number stored in the record, not its place in the file, which holds only four.
        EXPECT_EQ(s.CurrentRecordNumber(), 111);
        EXPECT_TRUE(f.xml.startsWith(QStringLiteral("<Event xmlns='http://schemas.microsoft.com/win/2004/08/events/event'><System>")));
      }
      if (n == 1 && c.classic) {
        EXPECT_EQ(f.source, QStringLiteral("LoadPerf"));
        EXPECT_EQ(f.levelText, QStringLiteral("Information"));
        // Classic strings have no names, so they appear as plain Data elements in their order, and
        // the record's binary data follows as hexadecimal digits.
        EXPECT_EQ(f.description.toStdString(), "Event metadata not available: XML EventData fragment follows: <Event><EventData><Data>RSVP</Data><Data>QoS RSVP</Data><Binary>0C140000</Binary></EventData></Event>");
      }
    }
    EXPECT_EQ(n, c.records) << c.file;
  }
}
