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

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::wevt;

namespace {

QJsonArray channelRecords() {
  QJsonArray out;
  for (int n = 1; n <= 25; ++n)
    out.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1700000000 + n}, {"eventId", n % 2 ? 4624 : 4625},
                           {"level", n % 3 ? 4 : 2}, {"task", 12544}, {"keywords", qint64(0x0020000000000000LL)},
                           {"source", n % 5 ? "Microsoft-Windows-Security-Auditing" : "Other"}, {"computer", "VISTA1"},
                           {"userSid", n == 1 ? "S-1-5-18" : ""},
                           {"strings", QJsonArray{QJsonObject{{"name", "TargetUserName"}, {"value", QStringLiteral("user%1").arg(n)}},
                                                  QStringLiteral("plain <%1>").arg(n)}}});
  return out;
}

class Channels : public ::testing::Test {
protected:
  void SetUp() override {
    const QJsonObject fixture{
        {"local", QJsonObject{{"computer", "ADMIN01"}}},
        {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "6.0"}},
                                 QJsonObject{{"name", "VISTA1"}, {"os", "6.1"},
                                             {"logs", QJsonArray{QJsonObject{{"name", "Security"}, {"kind", "channel"}, {"records", channelRecords()}}}}},
                                 QJsonObject{{"name", "XP"}, {"os", "5.1"}},
                                 QJsonObject{{"name", "DOWN"}, {"os", "6.0"}, {"reachable", false}}}}};
    world_ = std::make_unique<test::World>(fixture);
    ASSERT_EQ(EvtOpenSession(QStringLiteral("VISTA1"), session_), ERROR_SUCCESS);
  }

  std::vector<quint64> recordIds(const QString& query, quint32 direction = EvtQueryForwardDirection) {
    EVT_HANDLE results, context;
    std::vector<quint64> ids;
    if (EvtQuery(session_, QStringLiteral("Security"), query, EvtQueryChannelPath | direction, results) != ERROR_SUCCESS) return {9999};
    EvtCreateRenderContext({QStringLiteral("Event/System/EventRecordID")}, EvtRenderContextValues, context);
    std::vector<EVT_HANDLE> batch;
    while (EvtNext(results, 7, batch) == ERROR_SUCCESS)
      for (const EVT_HANDLE& e : batch) {
        std::vector<Value> values;
        EvtRender(context, e, values);
        ids.push_back(values.at(0).integer());
      }
    return ids;
  }

  std::unique_ptr<test::World> world_;
  EVT_HANDLE session_;
};

}  // namespace

TEST_F(Channels, Sessions) {
  EVT_HANDLE s;
  EXPECT_EQ(EvtOpenSession(QStringLiteral("XP"), s), RPC_S_SERVER_UNAVAILABLE);
  EXPECT_EQ(EvtOpenSession(QStringLiteral("DOWN"), s), ERROR_BAD_NETPATH);
  EXPECT_EQ(EvtOpenSession(QStringLiteral("\\\\VISTA1"), s), ERROR_SUCCESS);
  EVT_HANDLE results;
  EXPECT_EQ(EvtQuery(s, QStringLiteral("Nope"), QStringLiteral("*"), EvtQueryChannelPath, results), ERROR_EVT_CHANNEL_NOT_FOUND);
  EXPECT_EQ(EvtQuery({}, QStringLiteral("Security"), QStringLiteral("*"), EvtQueryChannelPath, results), ERROR_EVT_CHANNEL_NOT_FOUND);
  EXPECT_EQ(EvtQuery(s, QStringLiteral("Security"), QStringLiteral("*"), EvtQueryChannelPath | EvtQueryFilePath, results), ERROR_INVALID_PARAMETER);
  EvtClose(s);
  EXPECT_FALSE(isValid(s));
}

TEST_F(Channels, QueryTexts) {
  std::vector<quint64> all(25);
  for (quint64 i = 0; i < 25; ++i) all[i] = i + 1;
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
  };
  for (const Case& c : cases) EXPECT_EQ(recordIds(QString::fromLatin1(c.query)), c.want) << c.query;
  for (const char* bad : {"Event", "*[System[", "*[System[EventID=abc]]", "*[System[Foo=1]]", "*[System[EventID=1 xor EventID=2]]"}) {
    EVT_HANDLE results;
    EXPECT_EQ(EvtQuery(session_, QStringLiteral("Security"), QString::fromLatin1(bad), EvtQueryChannelPath, results), ERROR_EVT_INVALID_QUERY) << bad;
  }
  std::vector<quint64> reversed = recordIds(QStringLiteral("*[System[EventRecordID>=23]]"), EvtQueryReverseDirection);
  EXPECT_EQ(reversed, (std::vector<quint64>{25, 24, 23}));
}

TEST_F(Channels, BatchesSeekAndValues) {
  EVT_HANDLE results, context;
  ASSERT_EQ(EvtQuery(session_, QStringLiteral("Security"), QStringLiteral("*"), EvtQueryChannelPath | EvtQueryReverseDirection, results), ERROR_SUCCESS);
  std::vector<EVT_HANDLE> batch;
  ASSERT_EQ(EvtNext(results, 10, batch), ERROR_SUCCESS);
  EXPECT_EQ(batch.size(), 10u);
  ASSERT_EQ(EvtSeek(results, 24, EvtSeekRelativeToFirst), ERROR_SUCCESS);
  ASSERT_EQ(EvtNext(results, 10, batch), ERROR_SUCCESS);
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(EvtNext(results, 10, batch), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(EvtSeek(results, 26, EvtSeekRelativeToFirst), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(EvtSeek(results, 0, EvtSeekRelativeToFirst), ERROR_SUCCESS);

  const QStringList paths = {QStringLiteral("Event/System/TimeCreated/@SystemTime"), QStringLiteral("Event/System/Provider/@Name"),
                             QStringLiteral("Event/System/Level"), QStringLiteral("Event/System/Keywords"), QStringLiteral("Event/System/Task"),
                             QStringLiteral("Event/System/EventID"), QStringLiteral("Event/System/Security/@UserID"),
                             QStringLiteral("Event/System/Computer"), QStringLiteral("Event/System/Opcode"),
                             QStringLiteral("Event/System/EventRecordID"), QStringLiteral("Event/EventData/Data[@Name='TargetUserName']"),
                             QStringLiteral("Event/EventData/Data[@Name='Missing']")};
  ASSERT_EQ(EvtCreateRenderContext(paths, EvtRenderContextValues, context), ERROR_SUCCESS);
  ASSERT_EQ(EvtSeek(results, 24, EvtSeekRelativeToFirst), ERROR_SUCCESS);
  ASSERT_EQ(EvtNext(results, 1, batch), ERROR_SUCCESS);   // the oldest, record 1
  std::vector<Value> v;
  ASSERT_EQ(EvtRender(context, batch[0], v), ERROR_SUCCESS);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0].type, EvtVarTypeFileTime);
  EXPECT_EQ(valueText(v[0]), QStringLiteral("2023-11-14T22:13:21.000000000Z"));
  EXPECT_EQ(v[1].string(), QStringLiteral("Microsoft-Windows-Security-Auditing"));
  EXPECT_EQ(v[2].integer(), 4u);
  EXPECT_EQ(v[3].integer(), 0x0020000000000000ULL);
  EXPECT_EQ(v[4].integer(), 12544u);
  EXPECT_EQ(v[5].integer(), 4624u);
  EXPECT_EQ(v[6].type, EvtVarTypeSid);
  EXPECT_EQ(valueText(v[6]), QStringLiteral("S-1-5-18"));
  EXPECT_EQ(v[7].string(), QStringLiteral("VISTA1"));
  EXPECT_EQ(v[9].integer(), 1u);
  EXPECT_EQ(v[10].string(), QStringLiteral("user1"));
  EXPECT_TRUE(v[11].isNull());

  QString xml;
  ASSERT_EQ(EvtRenderXml(batch[0], xml), ERROR_SUCCESS);
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<Event xmlns='http://schemas.microsoft.com/win/2004/08/events/event'><System><Provider Name='Microsoft-Windows-Security-Auditing'/>")))
      << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("<EventData><Data Name='TargetUserName'>user1</Data><Data>plain &lt;1&gt;</Data></EventData></Event>")))
      << xml.toStdString();

  EVT_HANDLE bad;
  EXPECT_EQ(EvtCreateRenderContext({QStringLiteral("Event/System/[")}, EvtRenderContextValues, bad), ERROR_EVT_INVALID_QUERY);
}

TEST_F(Channels, LogInformation) {
  CORVANA_REQUIRE_SAMPLES();
  struct Case { const char* path; quint32 flags; Status want; quint64 count, oldest; } cases[] = {
      {"Security", EvtOpenChannelPath, ERROR_SUCCESS, 25, 1},
      {"Nope", EvtOpenChannelPath, ERROR_EVT_CHANNEL_NOT_FOUND, 0, 0},
  };
  for (const Case& c : cases) {
    EVT_HANDLE log;
    ASSERT_EQ(EvtOpenLog(session_, QString::fromLatin1(c.path), c.flags, log), c.want) << c.path;
    if (c.want != ERROR_SUCCESS) continue;
    Value count, oldest;
    EXPECT_EQ(EvtGetLogInfo(log, EvtLogNumberOfLogRecords, count), ERROR_SUCCESS);
    EXPECT_EQ(EvtGetLogInfo(log, EvtLogOldestRecordNumber, oldest), ERROR_SUCCESS);
    EXPECT_EQ(count.integer(), c.count);
    EXPECT_EQ(oldest.integer(), c.oldest);
  }
  EVT_HANDLE log;
  ASSERT_EQ(EvtOpenLog({}, test::samplesDir() + QStringLiteral("/evtx/new-user-security.evtx"), EvtOpenFilePath, log), ERROR_SUCCESS);
  Value count, oldest;
  EvtGetLogInfo(log, EvtLogNumberOfLogRecords, count);
  EvtGetLogInfo(log, EvtLogOldestRecordNumber, oldest);
  EXPECT_EQ(count.integer(), 4u);
  EXPECT_EQ(oldest.integer(), 111u);
  EXPECT_EQ(EvtOpenLog({}, QStringLiteral("/nonexistent.evtx"), EvtOpenFilePath, log), ERROR_FILE_NOT_FOUND);
}

TEST_F(Channels, SavedFiles) {
  CORVANA_REQUIRE_SAMPLES();
  EVT_HANDLE results, context;
  const QString path = test::samplesDir() + QStringLiteral("/evtx/new-user-security.evtx");
  ASSERT_EQ(EvtQuery({}, path, QStringLiteral("*[System[(EventID=4720 or EventID=4732) and EventRecordID<=113]]"), EvtQueryFilePath | EvtQueryReverseDirection, results), ERROR_SUCCESS);
  ASSERT_EQ(EvtCreateRenderContext({QStringLiteral("Event/System/EventID"), QStringLiteral("Event/EventData/Data[@Name='TargetUserName']")},
                                   EvtRenderContextValues, context), ERROR_SUCCESS);
  std::vector<EVT_HANDLE> batch;
  ASSERT_EQ(EvtNext(results, 10, batch), ERROR_SUCCESS);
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

// Backups of a channel, by the classic call and by an export, are saved
// channel logs that read back event for event as the channel gives them.
TEST_F(Channels, BackupsAreSavedChannelLogs) {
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
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EvtxFileReader reader;
    QStringList out;
    if (!reader.open(&buffer)) return out;
    EXPECT_TRUE(reader.header().checksumOk);
    EvtxRecord r;
    while (reader.next(r)) out << renderXml(r.event, XmlStyle::Platform);
    EXPECT_TRUE(reader.problems().isEmpty());
    return out;
  };

  // The classic call on a Vista or later computer writes a channel log, even under a .evt name.
  eventlog::EventLog log;
  ASSERT_EQ(eventlog::OpenEventLog(QStringLiteral("VISTA1"), QStringLiteral("Security"), log), ERROR_SUCCESS);
  ASSERT_EQ(eventlog::BackupEventLog(log, QStringLiteral("C:\\Windows\\tempevt_1_2_2024_3_4_5.evt")), ERROR_SUCCESS);
  const QStringList all = channelXml(QStringLiteral("*"));
  ASSERT_EQ(all.size(), 25);
  EXPECT_EQ(savedXml(QStringLiteral("\\\\VISTA1\\ADMIN$\\tempevt_1_2_2024_3_4_5.evt")), all);

  // An export writes the events its query passes.
  const QString query = QStringLiteral("*[System[EventID=4625 and EventRecordID>10]]");
  ASSERT_EQ(EvtExportLog(session_, QStringLiteral("Security"), query, QStringLiteral("C:\\exports\\failed.evtx"), EvtExportLogChannelPath), ERROR_SUCCESS);
  const QStringList passed = channelXml(query);
  ASSERT_EQ(passed.size(), 7);
  EXPECT_EQ(savedXml(QStringLiteral("\\\\VISTA1\\C$\\exports\\failed.evtx")), passed);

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
