// The channel calls over a small world and over saved files: query texts,
// batches, seeking, rendered values and XML, log information, backups and
// exports.
#include "platform/wevt/wevt.h"
#include "platform/eventlog/computerfiles.h"
#include "platform/eventlog/eventlog.h"
#include "platform/wevt/evtxfile.h"
#include "testsupport/testsupport.h"

#include <QBuffer>
#include <QJsonArray>

#include <algorithm>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::wevt;

namespace {

// Runs the channel calls against a made-up network and sample files, and compares what comes back
// with values worked out from the fixture or read directly from the file. The builders here
// describe 25 Security records and one publisher; the fixture class puts them on VISTA1 and opens
// a session there. Most tests then follow the same path: a query gives a results handle, batches
// of event handles are read from it, and each event is rendered as values or XML. Changing a
// record's pattern changes the expected lists in the tests below.
QJsonArray channelRecords() {
  QJsonArray out;
  // Each property follows from the record number, so a query's matches can be worked out by hand.
  // Record 15 is odd and divides by 3 and 5: event 4624, level 2, source Other. Record 1 alone has
  // a user SID, and record 25 alone carries both keyword bits.
  for (int n = 1; n <= 25; ++n)
    out.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1700000000 + n}, {"eventId", n % 2 ? 4624 : 4625},
                           {"level", n % 3 ? 4 : 2}, {"task", 12544}, {"keywords", qint64(n == 25 ? 0x0030000000000000LL : 0x0020000000000000LL)},
                           {"source", n % 5 ? "Microsoft-Windows-Security-Auditing" : "Other"}, {"computer", "VISTA1"},
                           {"userSid", n == 1 ? "S-1-5-18" : ""},
                           {"strings", QJsonArray{QJsonObject{{"name", "TargetUserName"}, {"value", QStringLiteral("user%1").arg(n)}},
                                                  QStringLiteral("plain <%1>").arg(n)}}});
  return out;
}

QJsonObject securityPublisher() {
  // The gaps matter as much as the entries: there is no opcode text, the only parameter is 1053,
  // and the 4625 message asks for three values while a record holds two strings. The tests of
  // missing texts rest on these.
  const QJsonArray texts{
      QJsonObject{{"kind", "level"}, {"value", 2}, {"text", "Error"}},
      QJsonObject{{"kind", "level"}, {"value", 4}, {"text", "Information"}},
      QJsonObject{{"kind", "task"}, {"value", 12544}, {"text", "Logon"}},
      QJsonObject{{"kind", "keyword"}, {"value", qint64(0x0020000000000000LL)}, {"text", "Audit Success"}},
      QJsonObject{{"kind", "keyword"}, {"value", qint64(0x0010000000000000LL)}, {"text", "Audit Failure"}},
      QJsonObject{{"kind", "event"}, {"value", 4624}, {"text", "An account was successfully logged on.%n%nAccount Name:%t%1"}},
      QJsonObject{{"kind", "event"}, {"value", 4625}, {"text", "An account failed to log on: %1 %2 %3"}},
      QJsonObject{{"kind", "parameter"}, {"value", 1053}, {"text", "no answer in time"}},
  };
  return QJsonObject{{"name", "Microsoft-Windows-Security-Auditing"}, {"guid", "{54849625-5478-4994-A5BA-3E3B0328C30D}"}, {"texts", texts}};
}

// The record numbers of every event of the results, read count at a time.
std::vector<quint64> recordIdsOf(const EVT_HANDLE& results, quint32 count) {
  EVT_HANDLE context;
  std::vector<quint64> ids;
  // One path gives one value per event, which is why the loop below reads just the first value.
  EvtCreateRenderContext({QStringLiteral("Event/System/EventRecordID")}, EvtRenderContextValues, context);
  std::vector<EVT_HANDLE> batch;
  // Any status but success ends the reading, so a failure halfway shows up in the caller's
  // comparison as a list that is too short.
  while (EvtNext(results, count, batch) == ERROR_SUCCESS)
    for (const EVT_HANDLE& e : batch) {
      std::vector<Value> values;
      EvtRender(context, e, values);
      ids.push_back(values.at(0).integer());
    }
  return ids;
}

// Google Test makes a new object of this class for each test, so every test starts with its own
// world and its own session to VISTA1.
class Channels : public ::testing::Test {
protected:
  void SetUp() override {
    // Four computers for four situations: ADMIN01 is the local one and has no logs, VISTA1 has the
    // Security channel and its publisher, XP has an older system version, and DOWN cannot be
    // reached.
    const QJsonObject fixture{
        {"local", QJsonObject{{"computer", "ADMIN01"}}},
        {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "6.0"}},
                                 QJsonObject{{"name", "VISTA1"}, {"os", "6.1"},
                                             {"logs", QJsonArray{QJsonObject{{"name", "Security"}, {"kind", "channel"}, {"maxSize", 20971520}, {"retention", 0},
                                                                             {"records", channelRecords()}}}},
                                             {"publishers", QJsonArray{securityPublisher()}}},
                                 QJsonObject{{"name", "XP"}, {"os", "5.1"}},
                                 QJsonObject{{"name", "DOWN"}, {"os", "6.0"}, {"reachable", false}}}}};
    world_ = std::make_unique<test::World>(fixture);
    // The world has to exist before a session can find VISTA1 in it. A fatal failure here keeps
    // the test's body from running.
    ASSERT_EQ(EvtOpenSession(QStringLiteral("VISTA1"), session_), ERROR_SUCCESS);
  }

  // Gives the record numbers a query passes on VISTA1's Security channel. A refused query gives
  // 9999, which no record has, so it cannot be taken for a query without matches. Reading 7 at a
  // time splits 25 events into three full batches and one of 4.
  std::vector<quint64> recordIds(const QString& query, quint32 direction = EvtQueryForwardDirection) {
    EVT_HANDLE results;
    if (EvtQuery(session_, QStringLiteral("Security"), query, EvtQueryChannelPath | direction, results) != ERROR_SUCCESS) return {9999};
    return recordIdsOf(results, 7);
  }

  // Declared before the session, so it is destroyed after it.
  std::unique_ptr<test::World> world_;
  EVT_HANDLE session_;
};

}  // namespace

TEST_F(Channels, Sessions) {
  EVT_HANDLE s;
  // XP is there but its version 5.1 has no channel service to answer, while DOWN does not answer
  // at all; the two give different errors.
  EXPECT_EQ(EvtOpenSession(QStringLiteral("XP"), s), RPC_S_SERVER_UNAVAILABLE);
  EXPECT_EQ(EvtOpenSession(QStringLiteral("DOWN"), s), ERROR_BAD_NETPATH);
  // A computer name may carry its leading backslashes. The calls below use this session.
  EXPECT_EQ(EvtOpenSession(QStringLiteral("\\\\VISTA1"), s), ERROR_SUCCESS);
  EVT_HANDLE results;
  EXPECT_EQ(EvtQuery(s, QStringLiteral("Nope"), QStringLiteral("*"), EvtQueryChannelPath, results), ERROR_EVT_CHANNEL_NOT_FOUND);
  // An empty session handle means the local computer, ADMIN01, which has no Security channel in
  // the fixture; the same name opens on VISTA1.
  EXPECT_EQ(EvtQuery({}, QStringLiteral("Security"), QStringLiteral("*"), EvtQueryChannelPath, results), ERROR_EVT_CHANNEL_NOT_FOUND);
  // A path is either a channel or a file, so both flags together are refused.
  EXPECT_EQ(EvtQuery(s, QStringLiteral("Security"), QStringLiteral("*"), EvtQueryChannelPath | EvtQueryFilePath, results), ERROR_INVALID_PARAMETER);
  EvtClose(s);
  EXPECT_FALSE(isValid(s));
}

TEST_F(Channels, QueryTexts) {
  std::vector<quint64> all(25);
  for (quint64 i = 0; i < 25; ++i) all[i] = i + 1;
  // Wanted numbers follow from the record pattern. Level 2 falls on multiples of 3, so below 13
  // and without 3 that leaves 6, 9 and 12. Source Other falls on multiples of 5; of these 5, 15
  // and 25 are event 4624, and 10 comes in by its number. An empty text means the same as a star,
  // and an escaped less-than sign is read as the plain one.
  struct Case { const char* query; std::vector<quint64> want; } cases[] = {
      {"*", all},
      {"", all},
      {"*[System[EventRecordID=3]]", {3}},
      {"*[System[EventRecordID>=23]]", {23, 24, 25}},
      {"*[System[EventRecordID&lt;3]]", {1, 2}},
      {"*[System[(EventID=4625) and EventRecordID<=6]]", {2, 4, 6}},
      {"*[System[Provider[@Name='Other']]]", {5, 10, 15, 20, 25}},
      {"*[System[Provider[@Name=\"Other\"] and (EventID=4624 or EventRecordID=10)]]", {5, 10, 15, 25}},
      {"*[System[Level=2 and EventRecordID!=3 and EventRecordID < 13]]", {6, 9, 12}},
      {"*[System/EventRecordID=7]", {7}},
      {"*[System[EventID=1]]", {}},
      {"*[System[((((((((((EventRecordID=7))))))))))]]", {7}},
  };
  for (const Case& c : cases) EXPECT_EQ(recordIds(QString::fromLatin1(c.query)), c.want) << c.query;
  // Each text fails in its own way: no star to start with, brackets left open, a word where a
  // number belongs, an unknown element, and an unknown operator.
  for (const char* bad : {"Event", "*[System[", "*[System[EventID=abc]]", "*[System[Foo=1]]", "*[System[EventID=1 xor EventID=2]]"}) {
    EVT_HANDLE results;
    EXPECT_EQ(EvtQuery(session_, QStringLiteral("Security"), QString::fromLatin1(bad), EvtQueryChannelPath, results), ERROR_EVT_INVALID_QUERY) << bad;
  }
  // Nesting that no real query has is refused, not followed until the stack runs out.
  const QString deep[] = {"*[System[" + QString(100000, QLatin1Char('(')) + "EventID=1" + QString(100000, QLatin1Char(')')) + "]]",
                          "*[" + QStringLiteral("System/").repeated(100000) + "EventID=1]"};
  // One text nests parentheses and the other chains path steps, since either could drive a
  // recursive parser deep. Only the first 20 characters go into a failure message, as the texts
  // are over 200000 long.
  for (const QString& bad : deep) {
    EVT_HANDLE results;
    EXPECT_EQ(EvtQuery(session_, QStringLiteral("Security"), bad, EvtQueryChannelPath, results), ERROR_EVT_INVALID_QUERY) << bad.left(20).toStdString();
  }
  // Direction changes the order of the matches, not which records match.
  std::vector<quint64> reversed = recordIds(QStringLiteral("*[System[EventRecordID>=23]]"), EvtQueryReverseDirection);
  EXPECT_EQ(reversed, (std::vector<quint64>{25, 24, 23}));
}

TEST_F(Channels, BatchesSeekAndValues) {
  EVT_HANDLE results, context;
  ASSERT_EQ(EvtQuery(session_, QStringLiteral("Security"), QStringLiteral("*"), EvtQueryChannelPath | EvtQueryReverseDirection, results), ERROR_SUCCESS);
  std::vector<EVT_HANDLE> batch;
  ASSERT_EQ(EvtNext(results, 10, batch), ERROR_SUCCESS);
  EXPECT_EQ(batch.size(), 10u);
  // Positions count from zero in the query's own order. Of 25 results, 24 is the last, so asking
  // for 10 gives a batch of one and the next call finds nothing.
  ASSERT_EQ(EvtSeek(results, 24, EvtSeekRelativeToFirst), ERROR_SUCCESS);
  ASSERT_EQ(EvtNext(results, 10, batch), ERROR_SUCCESS);
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(EvtNext(results, 10, batch), ERROR_NO_MORE_ITEMS);
  // A position beyond the results is refused, and the handle can still be moved afterwards.
  EXPECT_EQ(EvtSeek(results, 26, EvtSeekRelativeToFirst), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(EvtSeek(results, 0, EvtSeekRelativeToFirst), ERROR_SUCCESS);

  // Values come back in the order of these paths, and the checks below go by index, so a new path
  // belongs at the end or the indexes must move with it.
  const QStringList paths = {QStringLiteral("Event/System/TimeCreated/@SystemTime"), QStringLiteral("Event/System/Provider/@Name"),
                             QStringLiteral("Event/System/Level"), QStringLiteral("Event/System/Keywords"), QStringLiteral("Event/System/Task"),
                             QStringLiteral("Event/System/EventID"), QStringLiteral("Event/System/Security/@UserID"),
                             QStringLiteral("Event/System/Computer"), QStringLiteral("Event/System/Opcode"),
                             QStringLiteral("Event/System/EventRecordID"), QStringLiteral("Event/EventData/Data[@Name='TargetUserName']"),
                             QStringLiteral("Event/EventData/Data[@Name='Missing']")};
  ASSERT_EQ(EvtCreateRenderContext(paths, EvtRenderContextValues, context), ERROR_SUCCESS);
  // The results run backwards, so the last position holds the lowest record number.
  ASSERT_EQ(EvtSeek(results, 24, EvtSeekRelativeToFirst), ERROR_SUCCESS);
  ASSERT_EQ(EvtNext(results, 1, batch), ERROR_SUCCESS);   // the oldest, record 1
  std::vector<Value> v;
  ASSERT_EQ(EvtRender(context, batch[0], v), ERROR_SUCCESS);
  // There is one value for each path, even where the event has nothing there; otherwise the
  // indexes would shift.
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0].type, EvtVarTypeFileTime);
  // Record 1 was generated at 1700000001 seconds after the start of 1970, which is 22:13:21 UTC on
  // that day. The text has nine decimals even for a whole second.
  EXPECT_EQ(valueText(v[0]), QStringLiteral("2023-11-14T22:13:21.000000000Z"));
  EXPECT_EQ(v[1].string(), QStringLiteral("Microsoft-Windows-Security-Auditing"));
  EXPECT_EQ(v[2].integer(), 4u);
  EXPECT_EQ(v[3].integer(), 0x0020000000000000ULL);
  EXPECT_EQ(v[4].integer(), 12544u);
  EXPECT_EQ(v[5].integer(), 4624u);
  // The fixture gives the SID as text, but it must come back as a value of the SID type.
  EXPECT_EQ(v[6].type, EvtVarTypeSid);
  EXPECT_EQ(valueText(v[6]), QStringLiteral("S-1-5-18"));
  EXPECT_EQ(v[7].string(), QStringLiteral("VISTA1"));
  EXPECT_EQ(v[9].integer(), 1u);
  EXPECT_EQ(v[10].string(), QStringLiteral("user1"));
  // A path that matches nothing gives a null value, not an error.
  EXPECT_TRUE(v[11].isNull());

  QString xml;
  ASSERT_EQ(EvtRenderXml(batch[0], xml), ERROR_SUCCESS);
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<Event xmlns='http://schemas.microsoft.com/win/2004/08/events/event'><System><Provider Name='Microsoft-Windows-Security-Auditing'/>")))
      << xml.toStdString();
  // The string without a name becomes a Data element without a Name attribute, and its angle
  // brackets are escaped.
  EXPECT_TRUE(xml.contains(QStringLiteral("<EventData><Data Name='TargetUserName'>user1</Data><Data>plain &lt;1&gt;</Data></EventData></Event>")))
      << xml.toStdString();

  EVT_HANDLE bad;
  // A malformed path is refused when the context is made, before any event is rendered.
  EXPECT_EQ(EvtCreateRenderContext({QStringLiteral("Event/System/[")}, EvtRenderContextValues, bad), ERROR_EVT_INVALID_QUERY);
}

TEST_F(Channels, LogInformation) {
  CORVANA_REQUIRE_SAMPLES();
  // The counts matter only in rows that succeed; a row that fails is checked by its status alone.
  struct Case { const char* path; quint32 flags; Status want; quint64 count, oldest; } cases[] = {
      {"Security", EvtOpenChannelPath, ERROR_SUCCESS, 25, 1},
      {"Nope", EvtOpenChannelPath, ERROR_EVT_CHANNEL_NOT_FOUND, 0, 0},
  };
  for (const Case& c : cases) {
    EVT_HANDLE log;
    ASSERT_EQ(EvtOpenLog(session_, QString::fromLatin1(c.path), c.flags, log), c.want) << c.path;
    // The refused log gives no handle to ask about.
    if (c.want != ERROR_SUCCESS) continue;
    Value count, oldest;
    EXPECT_EQ(EvtGetLogInfo(log, EvtLogNumberOfLogRecords, count), ERROR_SUCCESS);
    EXPECT_EQ(EvtGetLogInfo(log, EvtLogOldestRecordNumber, oldest), ERROR_SUCCESS);
    EXPECT_EQ(count.integer(), c.count);
    EXPECT_EQ(oldest.integer(), c.oldest);
  }
  EVT_HANDLE log;
  // A saved file needs no session, so the handle is empty.
  ASSERT_EQ(EvtOpenLog({}, test::samplesDir() + QStringLiteral("/evtx/new-user-security.evtx"), EvtOpenFilePath, log), ERROR_SUCCESS);
  Value count, oldest;
  EvtGetLogInfo(log, EvtLogNumberOfLogRecords, count);
  EvtGetLogInfo(log, EvtLogOldestRecordNumber, oldest);
  EXPECT_EQ(count.integer(), 4u);
  // The oldest record is told by the number it carries in the file, here 111, and not by its
  // position.
  EXPECT_EQ(oldest.integer(), 111u);
  EXPECT_EQ(EvtOpenLog({}, QStringLiteral("/nonexistent.evtx"), EvtOpenFilePath, log), ERROR_FILE_NOT_FOUND);
}

TEST_F(Channels, SavedFiles) {
  CORVANA_REQUIRE_SAMPLES();
  EVT_HANDLE results, context;
  const QString path = test::samplesDir() + QStringLiteral("/evtx/new-user-security.evtx");
  // Reading backwards puts the later event first, so 4732 comes before 4720. The parentheses
  // matter: without them the number limit would bind to the second event identifier alone.
  ASSERT_EQ(EvtQuery({}, path, QStringLiteral("*[System[(EventID=4720 or EventID=4732) and EventRecordID<=113]]"), EvtQueryFilePath | EvtQueryReverseDirection, results), ERROR_SUCCESS);
  ASSERT_EQ(EvtCreateRenderContext({QStringLiteral("Event/System/EventID"), QStringLiteral("Event/EventData/Data[@Name='TargetUserName']")},
                                   EvtRenderContextValues, context), ERROR_SUCCESS);
  std::vector<EVT_HANDLE> batch;
  ASSERT_EQ(EvtNext(results, 10, batch), ERROR_SUCCESS);
  // Ten were asked for; a batch holds what there is when fewer match.
  ASSERT_EQ(batch.size(), 2u);
  std::vector<Value> v;
  EvtRender(context, batch[0], v);
  EXPECT_EQ(v[0].integer(), 4732u);
  EXPECT_EQ(v[1].string(), QStringLiteral("Users"));
  EvtRender(context, batch[1], v);
  EXPECT_EQ(v[0].integer(), 4720u);
  EXPECT_EQ(v[1].string(), QStringLiteral("IEUser"));
  EXPECT_EQ(EvtQuery({}, QStringLiteral("/nonexistent.evtx"), QStringLiteral("*"), EvtQueryFilePath, results), ERROR_FILE_NOT_FOUND);
}

// A forward query over a saved file reads the file as far as it is asked
// to: the events, their values and XML are the file's records in order, a
// seek ahead of what was read lands on the right record, and a seek past the
// matching records is refused, with or without a filter.
TEST_F(Channels, SavedFilesReadForwardAsFarAsAsked) {
  CORVANA_REQUIRE_SAMPLES();
  const QString path = test::samplesDir() + QStringLiteral("/evtx/system.evtx");
  struct Record {
    quint64 id, eventId;
    QString xml;
  };
  // What the plain file reader gives is the measure for the queries below, so no record of the
  // sample has to be written out here.
  std::vector<Record> file;
  EvtxFileReader reader;
  ASSERT_TRUE(reader.open(path));
  for (EvtxRecord r; reader.next(r);) {
    // Any step of the way to the identifier may be missing. Such a record is kept with 0, so it
    // still counts for the star query but does not pass the filter on 1014.
    const Node* system = r.event.child(QStringLiteral("System"));
    const Node* idNode = system ? system->child(QStringLiteral("EventID")) : nullptr;
    const Value* eventId = idNode ? idNode->content() : nullptr;
    // The style has to be the one the channel call writes, since the two texts are compared whole.
    file.push_back({r.recordId, eventId ? eventId->integer() : 0, renderXml(r.event, XmlStyle::Platform)});
  }
  ASSERT_GT(file.size(), 100u);
  EVT_HANDLE context;
  ASSERT_EQ(EvtCreateRenderContext({QStringLiteral("Event/System/EventRecordID"), QStringLiteral("Event/System/EventID")}, EvtRenderContextValues,
                                   context), ERROR_SUCCESS);
  // Each query is paired with the same condition in C++, which picks the wanted records without
  // going through the query code.
  struct Case {
    const char* query;
    bool (*passes)(const Record&);
  } cases[] = {{"*", [](const Record&) { return true; }},
               {"*[System[EventID=1014]]", [](const Record& r) { return r.eventId == 1014; }}};
  for (const Case& c : cases) {
    // These point into the list of file records, which must not grow from here on, or the pointers
    // would dangle.
    std::vector<const Record*> want;
    for (const Record& r : file)
      if (c.passes(r)) want.push_back(&r);
    // The checks below use positions 2 and 17, so there must be more matches than that.
    ASSERT_GT(want.size(), 20u) << c.query;
    EVT_HANDLE results;
    ASSERT_EQ(EvtQuery({}, path, QString::fromLatin1(c.query), EvtQueryFilePath | EvtQueryForwardDirection, results), ERROR_SUCCESS);
    std::vector<EVT_HANDLE> batch;
    std::vector<Value> v;
    // Only three events are asked for, which leaves position 17 ahead of what this query has given
    // so far.
    ASSERT_EQ(EvtNext(results, 3, batch), ERROR_SUCCESS);
    ASSERT_EQ(batch.size(), 3u);
    QString xml;
    ASSERT_EQ(EvtRenderXml(batch[2], xml), ERROR_SUCCESS);
    EXPECT_EQ(xml, want[2]->xml) << c.query;
    // Ahead of what was read, back, and to the end.
    for (const size_t at : {size_t(17), size_t(1), want.size() - 1}) {
      // Position 17 lies ahead, 1 lies behind, and the last is the end. Number and event
      // identifier are both compared, so a seek that counts unmatched records would be caught
      // under the filter.
      ASSERT_EQ(EvtSeek(results, qint64(at), EvtSeekRelativeToFirst), ERROR_SUCCESS) << c.query << " " << at;
      ASSERT_EQ(EvtNext(results, 1, batch), ERROR_SUCCESS);
      ASSERT_EQ(EvtRender(context, batch[0], v), ERROR_SUCCESS);
      EXPECT_EQ(v[0].integer(), want[at]->id) << c.query << " " << at;
      EXPECT_EQ(v[1].integer(), want[at]->eventId) << c.query << " " << at;
    }
    // The loop ended on the last match, so nothing may follow it.
    EXPECT_EQ(EvtNext(results, 1, batch), ERROR_NO_MORE_ITEMS) << c.query;
    EXPECT_EQ(EvtSeek(results, qint64(want.size()) + 1, EvtSeekRelativeToFirst), ERROR_INVALID_PARAMETER) << c.query;
    // Read through from the start: every matching record once, in the file's order.
    ASSERT_EQ(EvtSeek(results, 0, EvtSeekRelativeToFirst), ERROR_SUCCESS);
    size_t n = 0;
    while (EvtNext(results, 40, batch) == ERROR_SUCCESS)
      for (const EVT_HANDLE& e : batch) {
        EvtRender(context, e, v);
        // Stops before an event too many would index past the wanted list; the check after the
        // loop catches events too few.
        ASSERT_LT(n, want.size()) << c.query;
        EXPECT_EQ(v[0].integer(), want[n++]->id) << c.query;
      }
    EXPECT_EQ(n, want.size()) << c.query;
  }
}

// A channel whose record numbers lie far apart reads its events one by one,
// in the query's order.
TEST(ChannelGaps, EventsFarApartComeInOrder) {
  // Five records over a span of about 70000 numbers, with two neighbours, 5000 and 5001, among the
  // gaps.
  QJsonArray records;
  for (const int n : {3, 900, 5000, 5001, 70000})
    records.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1700000000 + n}, {"eventId", 4624}, {"source", "S"}, {"computer", "ADMIN01"}});
  // The channel sits on the local computer here, so the queries below need no session.
  test::World world(QJsonObject{{"local", QJsonObject{{"computer", "ADMIN01"}}},
                                {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "6.0"},
                                                                     {"logs", QJsonArray{QJsonObject{{"name", "App"}, {"kind", "channel"},
                                                                                                     {"records", records}}}}}}}});
  for (const quint32 direction : {EvtQueryForwardDirection, EvtQueryReverseDirection}) {
    EVT_HANDLE results;
    ASSERT_EQ(EvtQuery({}, QStringLiteral("App"), QStringLiteral("*"), EvtQueryChannelPath | direction, results), ERROR_SUCCESS);
    std::vector<quint64> want{3, 900, 5000, 5001, 70000};
    if (direction == EvtQueryReverseDirection) std::reverse(want.begin(), want.end());
    // Batches of three split the five events into 3 and 2, so the order must also hold across a
    // batch's end.
    EXPECT_EQ(recordIdsOf(results, 3), want);
  }
}

// Backups of a channel, by the classic call and by an export, are saved
// channel logs that read back event for event as the channel gives them.
TEST_F(Channels, BackupsAreSavedChannelLogs) {
  // The lambdas return a list, and Google Test's fatal checks work only in functions that return
  // nothing, so these use the non-fatal ones.
  auto channelXml = [&](const QString& query) {
    EVT_HANDLE results;
    QStringList out;
    EXPECT_EQ(EvtQuery(session_, QStringLiteral("Security"), query, EvtQueryChannelPath | EvtQueryForwardDirection, results), ERROR_SUCCESS);
    std::vector<EVT_HANDLE> batch;
    while (EvtNext(results, 10, batch) == ERROR_SUCCESS)
      for (const EVT_HANDLE& e : batch) {
        QString xml;
        EvtRenderXml(e, xml);
        out << xml;
      }
    return out;
  };
  auto savedXml = [](const QString& path) {
    QByteArray bytes;
    EXPECT_EQ(eventlog::readComputerFile(path, "test", bytes), ERROR_SUCCESS) << path.toStdString();
    // The buffer reads from the byte array without owning it, so the array is declared first and
    // outlives both buffer and reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EvtxFileReader reader;
    QStringList out;
    // A file that does not open as a channel log gives an empty list, which then differs from the
    // wanted events.
    if (!reader.open(&buffer)) return out;
    EXPECT_TRUE(reader.header().checksumOk);
    EvtxRecord r;
    while (reader.next(r)) out << renderXml(r.event, XmlStyle::Platform);
    // Asked after the last record, so that problems met while reading are included.
    EXPECT_TRUE(reader.problems().isEmpty());
    return out;
  };

  // The classic call on a Vista or later computer writes a channel log, even under a .evt name.
  eventlog::EventLog log;
  ASSERT_EQ(eventlog::OpenEventLog(QStringLiteral("VISTA1"), QStringLiteral("Security"), log), ERROR_SUCCESS);
  ASSERT_EQ(eventlog::BackupEventLog(log, QStringLiteral("C:\\Windows\\tempevt_1_2_2024_3_4_5.evt")), ERROR_SUCCESS);
  const QStringList all = channelXml(QStringLiteral("*"));
  ASSERT_EQ(all.size(), 25);
  // The share ADMIN$ is the computer's Windows directory, so this is the file just written to
  // C:\Windows, reached from outside.
  EXPECT_EQ(savedXml(QStringLiteral("\\\\VISTA1\\ADMIN$\\tempevt_1_2_2024_3_4_5.evt")), all);

  // An export writes the events its query passes.
  const QString query = QStringLiteral("*[System[EventID=4625 and EventRecordID>10]]");
  ASSERT_EQ(EvtExportLog(session_, QStringLiteral("Security"), query, QStringLiteral("C:\\exports\\failed.evtx"), EvtExportLogChannelPath), ERROR_SUCCESS);
  const QStringList passed = channelXml(query);
  // Event 4625 falls on even numbers, so above 10 these are 12, 14 and so on up to 24.
  ASSERT_EQ(passed.size(), 7);
  EXPECT_EQ(savedXml(QStringLiteral("\\\\VISTA1\\C$\\exports\\failed.evtx")), passed);

  // The first row relies on the export above having made failed.evtx: an export does not overwrite
  // a file. The other rows each have one thing wrong.
  struct Case { const char* what; const char* path; const char* query; const char* target; quint32 flags; Status want; } cases[] = {
      {"the file is there", "Security", "*", "C:\\exports\\failed.evtx", EvtExportLogChannelPath, ERROR_ALREADY_EXISTS},
      {"not a drive path", "Security", "*", "exports\\x.evtx", EvtExportLogChannelPath, ERROR_INVALID_NAME},
      {"no such channel", "Nope", "*", "C:\\x.evtx", EvtExportLogChannelPath, ERROR_EVT_CHANNEL_NOT_FOUND},
      {"a query we cannot read", "Security", "*[System[", "C:\\x.evtx", EvtExportLogChannelPath, ERROR_EVT_INVALID_QUERY},
      {"a file path", "C:\\x.evtx", "*", "C:\\y.evtx", 0x2, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EvtExportLog(session_, QString::fromLatin1(c.path), QString::fromLatin1(c.query), QString::fromLatin1(c.target), c.flags), c.want) << c.what;
}

// Publisher metadata kept for the computer: the texts of its events.
TEST_F(Channels, PublisherTexts) {
  EVT_HANDLE publisher, none;
  // Publisher names are matched without regard to case; the fixture writes this one with capitals.
  ASSERT_EQ(EvtOpenPublisherMetadata(session_, QStringLiteral("microsoft-windows-security-auditing"), QString(), 0x400, publisher), ERROR_SUCCESS);
  // Some records name Other as their source, but that alone does not make it a publisher with
  // texts.
  EXPECT_EQ(EvtOpenPublisherMetadata(session_, QStringLiteral("Other"), QString(), 0x400, none), ERROR_EVT_PUBLISHER_METADATA_NOT_FOUND);
  EXPECT_EQ(EvtOpenPublisherMetadata({}, QStringLiteral("Microsoft-Windows-Security-Auditing"), QString(), 0x400, none), ERROR_EVT_PUBLISHER_METADATA_NOT_FOUND)
      << "this computer keeps no such publisher";
  EXPECT_EQ(EvtOpenPublisherMetadata(session_, QString(), QString(), 0x400, none), ERROR_INVALID_PARAMETER);

  EVT_HANDLE results;
  ASSERT_EQ(EvtQuery(session_, QStringLiteral("Security"), QStringLiteral("*"), EvtQueryChannelPath | EvtQueryForwardDirection, results), ERROR_SUCCESS);
  std::vector<EVT_HANDLE> events;
  ASSERT_EQ(EvtNext(results, 30, events), ERROR_SUCCESS);
  // All events in forward order, so the event at index i is record i + 1; the table below picks
  // events by record number.
  ASSERT_EQ(events.size(), 25u);
  const std::vector<Value> three{Value::ofString(QStringLiteral("x")), Value::ofString(QStringLiteral("y")), Value::ofInteger(EvtVarTypeUInt32, 7)};
  // The first reference is replaced and the full stop after it kept, the second has no text and
  // stays as written, and the empty third leaves the message ending in a space.
  const std::vector<Value> references{Value::ofString(QStringLiteral("%%1053.")), Value::ofString(QStringLiteral("%%7")), Value::ofString(QString())};
  // Without given values the event's own strings fill the message. Record 2 has two, so the third
  // insert stays open and the call fails. Record 3 has level 2, hence Error. Record 25 has both
  // keyword bits, and its two texts are joined by a zero character, the lower bit's first.
  struct Case { const char* what; int record; quint32 flags; const std::vector<Value>* values; Status want; QString text; } cases[] = {
      {"a message with the event's values", 1, EvtFormatMessageEvent, nullptr, ERROR_SUCCESS,
       QStringLiteral("An account was successfully logged on.\r\n\r\nAccount Name:\tuser1")},
      {"a message that needs a third value", 2, EvtFormatMessageEvent, nullptr, ERROR_EVT_UNRESOLVED_VALUE_INSERT, QString()},
      {"the same with the values given", 2, EvtFormatMessageEvent, &three, ERROR_SUCCESS, QStringLiteral("An account failed to log on: x y 7")},
      {"parameter references, one the publisher lacks", 2, EvtFormatMessageEvent, &references, ERROR_SUCCESS,
       QStringLiteral("An account failed to log on: no answer in time. %%7 ")},
      {"a level", 1, EvtFormatMessageLevel, nullptr, ERROR_SUCCESS, QStringLiteral("Information")},
      {"another level", 3, EvtFormatMessageLevel, nullptr, ERROR_SUCCESS, QStringLiteral("Error")},
      {"a task", 1, EvtFormatMessageTask, nullptr, ERROR_SUCCESS, QStringLiteral("Logon")},
      {"an opcode it does not name", 1, EvtFormatMessageOpcode, nullptr, ERROR_EVT_MESSAGE_NOT_FOUND, QString()},
      {"a keyword", 1, EvtFormatMessageKeyword, nullptr, ERROR_SUCCESS, QStringLiteral("Audit Success")},
      {"two keywords, lowest bit first", 25, EvtFormatMessageKeyword, nullptr, ERROR_SUCCESS, QStringLiteral("Audit Failure") + QChar(0) + QStringLiteral("Audit Success")},
      {"no such kind of text", 1, 6, nullptr, ERROR_INVALID_PARAMETER, QString()},
  };
  for (const Case& c : cases) {
    // The text starts with a marker to show that a failed call leaves the caller's string as it
    // was.
    QString text = QStringLiteral("unchanged");
    EXPECT_EQ(EvtFormatMessage(publisher, events[size_t(c.record - 1)], 0, c.values, c.flags, text), c.want) << c.what;
    EXPECT_EQ(text, c.want == ERROR_SUCCESS ? c.text : QStringLiteral("unchanged")) << c.what;
  }
  QString text;
  EXPECT_EQ(EvtFormatMessage(publisher, events[0], 12, nullptr, EvtFormatMessageEvent, text), ERROR_INVALID_PARAMETER);
  // A live handle of the wrong kind is refused just as the closed one below.
  EXPECT_EQ(EvtFormatMessage(session_, events[0], 0, nullptr, EvtFormatMessageEvent, text), ERROR_INVALID_HANDLE);
  EvtClose(publisher);
  EXPECT_EQ(EvtFormatMessage(publisher, events[0], 0, nullptr, EvtFormatMessageEvent, text), ERROR_INVALID_HANDLE);
}

TEST_F(Channels, ChannelConfiguration) {
  EVT_HANDLE config;
  ASSERT_EQ(EvtOpenChannelConfig(session_, QStringLiteral("Security"), 0, config), ERROR_SUCCESS);
  // The type decides whether the number or the text is compared. Size and retention come from the
  // fixture, while the file path is not there and is made from the channel's name. Property 3
  // succeeds with a null value, unlike 21 below, which is refused.
  struct Case { quint32 id; quint8 type; quint64 number; const char* text; } cases[] = {
      {EvtChannelConfigEnabled, EvtVarTypeBoolean, 1, ""},
      {EvtChannelConfigType, EvtVarTypeUInt32, 0, ""},
      {EvtChannelLoggingConfigRetention, EvtVarTypeBoolean, 0, ""},
      {EvtChannelLoggingConfigAutoBackup, EvtVarTypeBoolean, 0, ""},
      {EvtChannelLoggingConfigMaxSize, EvtVarTypeUInt64, 20971520, ""},
      {EvtChannelLoggingConfigLogFilePath, EvtVarTypeString, 0, "%SystemRoot%\\System32\\Winevt\\Logs\\Security.evtx"},
      {3, EvtVarTypeNull, 0, ""},
  };
  for (const Case& c : cases) {
    Value v;
    ASSERT_EQ(EvtGetChannelConfigProperty(config, c.id, v), ERROR_SUCCESS) << c.id;
    EXPECT_EQ(v.type, c.type) << c.id;
    // The braces keep the else with this if, because the check macro contains an if and else of
    // its own.
    if (c.type == EvtVarTypeString) { EXPECT_EQ(v.string(), QString::fromLatin1(c.text)); }
    else EXPECT_EQ(v.integer(), c.number) << c.id;
  }
  Value v;
  EXPECT_EQ(EvtGetChannelConfigProperty(config, 21, v), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(EvtOpenChannelConfig(session_, QStringLiteral("Nope"), 0, config), ERROR_EVT_CHANNEL_NOT_FOUND);
  // The channel is there, so it is the flags value of 1 that is refused.
  EXPECT_EQ(EvtOpenChannelConfig(session_, QStringLiteral("Security"), 1, config), ERROR_INVALID_PARAMETER);
}

// A size is written as the platform writes a pointer-sized number: no
// leading zeros, whatever its width; hexadecimal integers keep theirs.
TEST(ValueTexts, SizesAndHexadecimalNumbers) {
  // The bytes 4c 02 00 00 read from the low end are 0x24c. As a size both widths give the same
  // text, and zero keeps one digit; as hexadecimal integers the text is filled to 8 or 16 digits.
  struct Case {
    quint8 type;
    const char* hex;   // the value's bytes, little-endian
    const char* text;
  } cases[] = {
      {EvtVarTypeSizeT, "4c02000000000000", "0x24c"},
      {EvtVarTypeSizeT, "4c020000", "0x24c"},
      {EvtVarTypeSizeT, "0000000000000000", "0x0"},
      {EvtVarTypeSizeT, "ffffffffffffffff", "0xffffffffffffffff"},
      {EvtVarTypeHexInt32, "4c020000", "0x0000024c"},
      {EvtVarTypeHexInt64, "4c02000000000000", "0x000000000000024c"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(valueText(Value{c.type, QByteArray::fromHex(c.hex)}), QString::fromLatin1(c.text)) << c.hex;
}
