// Spanlog as the console reaches it: registered with the two readers and the
// network control, created by ProgID in its own process and driven by script;
// and the record transforms on their own.
#include "logreaders/spanlog/elwrapper2.h"
#include "platform/com/error.h"
#include "testsupport/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Three records for the classic control, numbered from 1, whose single strings s1 to s3 let a test
// tell which record it was given.
QJsonArray classicRecords() {
  QJsonArray out;
  for (int n = 1; n <= 3; ++n)
    out.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1700000000 + n}, {"timeWritten", 1700000000 + n}, {"eventId", 7036},
                           {"type", 4}, {"source", "Service Control Manager"}, {"computer", "XP1"}, {"strings", QJsonArray{QStringLiteral("s%1").arg(n)}}});
  return out;
}

// Four Security records. The upper half of the keywords is 0x80200000, which the audit transform
// turns into "Success Audit". SubjectUserName is "-", the mark for no value, so the expected user
// is built from the target names.
QJsonArray channelRecords() {
  QJsonArray out;
  for (int n = 1; n <= 4; ++n)
    out.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1700000000 + n}, {"eventId", 4624}, {"level", 0}, {"task", 12544},
                           {"keywords", qint64(0x8020000000000000ULL)}, {"source", "Microsoft-Windows-Security-Auditing"}, {"computer", "VISTA1"},
                           {"strings", QJsonArray{QJsonObject{{"name", "TargetUserName"}, {"value", "alice"}},
                                                  QJsonObject{{"name", "TargetDomainName"}, {"value", "CORP"}},
                                                  QJsonObject{{"name", "SubjectUserName"}, {"value", "-"}}}}});
  return out;
}

// Gives each test its own simulated network, with the readers registered in it, and runs the
// reader object through a separate program.
class Spanlog : public ::testing::Test {
protected:
  void SetUp() override {
    // ADMIN01, the local computer, is version 6.0, so the channel reader is available. XP1 (5.1)
    // leads to the classic control and VISTA1 (6.1) to the channel reader. OFFDC cannot be
    // reached, which shows whether a name came from the cache or from a controller.
    const QJsonObject fixture{
        {"local", QJsonObject{{"computer", "ADMIN01"}}},
        {"domains", QJsonArray{QJsonObject{
                        {"netbios", "CORP"}, {"dn", "DC=corp,DC=test"}, {"controllers", QJsonArray{"CORPDC1"}},
                        {"directory", QJsonArray{QJsonObject{{"dn", "OU=Sales,DC=corp,DC=test"}, {"objectClass", "organizationalUnit"},
                                                             {"objectGUID", "6f1e2d3c-0000-4000-8000-00000000000a"}},
                                                 QJsonObject{{"dn", "OU=Staff,DC=corp,DC=test"}, {"objectClass", "organizationalUnit"},
                                                             {"objectGUID", "6f1e2d3c-0000-4000-8000-00000000000b"}}}}}}},
        {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "6.0"}},
                                 QJsonObject{{"name", "CORPDC1"}, {"domain", "CORP"}, {"os", "5.0"}},
                                 QJsonObject{{"name", "OFFDC"}, {"domain", "CORP"}, {"os", "5.0"}, {"reachable", false}},
                                 QJsonObject{{"name", "XP1"}, {"os", "5.1"},
                                             {"logs", QJsonArray{QJsonObject{{"name", "System"}, {"records", classicRecords()}}}}},
                                 QJsonObject{{"name", "VISTA1"}, {"os", "6.1"},
                                             {"logs", QJsonArray{QJsonObject{{"name", "Security"}, {"kind", "channel"}, {"records", channelRecords()}}}}}}}};
    world_ = std::make_unique<test::World>(fixture);
    // These modules must be registered before any script runs, because the reader object creates
    // its helpers by ProgID or CLSID.
    for (const char* module : {LANBRIDGE_MODULE, LOGSIFT_MODULE, QUILLON_MODULE}) {
      const test::Outcome reg = test::runProgram(QStringLiteral(CORVANA_REGSVR), {"--world", world_->path(), module});
      ASSERT_EQ(reg.exitCode, 0) << module << reg.out.toStdString() << reg.err.toStdString();
    }
    const test::Outcome reg = test::runProgram(QStringLiteral(SPANLOG), {"--regserver", "--world", world_->path()});
    ASSERT_EQ(reg.exitCode, 0) << reg.out.toStdString() << reg.err.toStdString();
  }

  // Each script line produces one output line, so out[n] answers the command at position n,
  // counted from 0. Adding a command shifts the indexes of the checks after it.
  QList<QByteArray> script(const QByteArray& lines, int exitCode = 0) {
    const test::Outcome r = test::runProgram(QStringLiteral(CORVANA_CALL), {"--world", world_->path(), "CVEVTFileWrapper2.ELWrapper2", "--script", "-"}, lines);
    EXPECT_EQ(r.exitCode, exitCode) << r.out.toStdString() << r.err.toStdString();
    return r.out.split('\n');
  }

  std::unique_ptr<test::World> world_;
};

// Eight reference arguments in the order of ViewNextLogRecord; the fifth, the event number, is the
// one integer.
const QByteArray kClassicRead = "ViewNextLogRecord &s: &s: &s: &s: &i:0 &s: &s: &s:\n";

}  // namespace

TEST_F(Spanlog, ReadsAnOlderComputersLogThroughTheClassicControl) {
  // Four reads for three records: the answers are out[4] to out[7], and the last must report the
  // end of the log.
  const QList<QByteArray> out = script("ServerName = s:\\\\XP1\nLogType = i:2\nOpenLog\nVistaDetected\n" + kClassicRead + kClassicRead +
                                       kClassicRead + kClassicRead + "RemoteMachineVista\nIsEVTX\nCloseLog\n");
  ASSERT_GE(out.size(), 12);
  EXPECT_EQ(out[2], "{\"result\": true, \"byref\": [], \"error\": null}");
  // This flag describes the local computer, so it is -1 even though XP1 is older; out[8] shows the
  // remote flag at 0.
  EXPECT_EQ(out[3], "{\"result\": -1, \"byref\": [], \"error\": null}");
  EXPECT_TRUE(out[4].contains("\"Service Control Manager\", \"Information\", \"None\", 7036, \"None\", \"XP1\""));
  EXPECT_TRUE(out[4].contains("raw insertion strings follow: s1; ")) << out[4].toStdString();
  EXPECT_TRUE(out[6].contains("s3; "));
  EXPECT_TRUE(out[7].startsWith("{\"result\": false")) << out[7].toStdString();
  EXPECT_EQ(out[8], "{\"result\": 0, \"byref\": [], \"error\": null}");
  EXPECT_EQ(out[9], "{\"result\": 0, \"byref\": [], \"error\": null}");
}

TEST_F(Spanlog, ReadsAVistaComputersChannelWithTheTransforms) {
  // The five settings take out[0] to out[4], so OpenLog answers at out[5] and the first record at
  // out[10]. Reads through the two methods share one position: the XML read takes the second of
  // the four records, and the fifth read fails.
  const QList<QByteArray> out = script(
      "ServerName = s:VISTA1\nLogType = i:3\nTransformAuditSuccessFailure = b:true\nTransformUser = b:true\nElementArraySize = i:2\n"
      "OpenLog\nQueryString\nRemoteMachineVista\nIsEVTX\nTotalLogEntries\n" +
      kClassicRead + "ViewNextLogRecordXML &s: &s: &s: &i:0 &i:0 &i:0 &i:0 &s: &s: &s: &s: &i:0 &s: &s: &s:\n" + kClassicRead + kClassicRead +
      kClassicRead + "ErrorDescription\n");
  ASSERT_GE(out.size(), 16);
  EXPECT_EQ(out[5], "{\"result\": true, \"byref\": [], \"error\": null}") << out[5].toStdString();
  // No query was set, so this is the default OpenLog filled in.
  EXPECT_EQ(out[6], "{\"result\": \"*\", \"byref\": [], \"error\": null}");
  EXPECT_EQ(out[7], "{\"result\": -1, \"byref\": [], \"error\": null}");
  EXPECT_EQ(out[8], "{\"result\": -1, \"byref\": [], \"error\": null}");
  EXPECT_EQ(out[9], "{\"result\": 4, \"byref\": [], \"error\": null}");
  // Checks both transforms at once: the keywords give the audit text, and the rendered elements
  // give the domain and user.
  EXPECT_TRUE(out[10].contains("\"Security-Auditing\", \"Success Audit\", \"12544\", 4624, \"CORP\\\\alice\", \"VISTA1\"")) << out[10].toStdString();
  EXPECT_TRUE(out[11].contains("<Event xmlns='http://schemas.microsoft.com/win/2004/08/events/event'>")) << out[11].toStdString();
  EXPECT_TRUE(out[14].startsWith("{\"result\": false")) << out[14].toStdString();
  EXPECT_EQ(out[15], "{\"result\": \"Error 1005:  No more event records found in the specified source\", \"byref\": [], \"error\": null}");
}

TEST_F(Spanlog, ReadsSavedFilesThroughTheChannelReader) {
  CORVANA_REQUIRE_SAMPLES();
  const QByteArray sample = (test::samplesDir() + QStringLiteral("/evtx/new-user-security.evtx")).toUtf8();
  // No server is named, so ReadingBackup is what selects the channel reader. Exit code 1 is
  // expected because the last command is refused.
  const QList<QByteArray> out = script("ReadingBackup = b:true\nEVTFileName = \"s:" + sample + "\"\nIsEVTX\nLookupDescription = b:false\nOpenLog\n" +
                                       kClassicRead + "CurrentRecordNumber\nSeekDisabled = b:true\n", 1);
  ASSERT_GE(out.size(), 7);
  // The flag comes from the file name's ending and is already set before the log is opened.
  EXPECT_EQ(out[2], "{\"result\": -1, \"byref\": [], \"error\": null}");
  EXPECT_EQ(out[4], "{\"result\": true, \"byref\": [], \"error\": null}");
  EXPECT_TRUE(out[5].contains("4732")) << out[5].toStdString();   // newest first
  EXPECT_EQ(out[6], "{\"result\": 116, \"byref\": [], \"error\": null}");
  EXPECT_TRUE(out[7].contains("\"number\": -2146827905")) << out[7].toStdString();   // the classic control refuses the write
}

// GUID tokens of a description become the names of the directory objects
// the controller finds; names found stay known while the log is open.
TEST_F(Spanlog, FixGUIDsNamesDirectoryObjectsFromTheController) {
  // The first token is in upper case and the second in lower case, while the directory fixture
  // uses lower case: the lookup must ignore case. The cache compares exact spelling, so later
  // lines repeat each token as first written.
  const QByteArray a = "%{6F1E2D3C-0000-4000-8000-00000000000A}", b = "%{6f1e2d3c-0000-4000-8000-00000000000b}";
  const QList<QByteArray> out = script("FixGUIDs \"s:Object " + a + "\" s:CORPDC1\n"
                                       "ServerName = s:\\\\XP1\nLogType = i:2\nOpenLog\n"
                                       "FixGUIDs \"s:Object " + a + " in " + b + ", " + a + "; %{bf967aba-0de6-11d0-a285-00aa003049e2}.\" s:CORPDC1\n"
                                       "FixGUIDs \"s:Again " + a + "\" s:\\\\OFFDC\n"
                                       "FixGUIDs \"s:Unknown %{6f1e2d3c-0000-4000-8000-00000000000c}\" s:\\\\OFFDC\n"
                                       "FixGUIDs \"s:Open %{6f1e2d3c\" s:CORPDC1\n"
                                       "CloseLog\nFixGUIDs \"s:Closed " + b + "\" s:CORPDC1\n");
  ASSERT_GE(out.size(), 9);
  const auto result = [](const QByteArray& text) { return "{\"result\": \"" + text + "\", \"byref\": [], \"error\": null}"; };
  EXPECT_EQ(out[0], result("Object " + a));   // no log open: nowhere to keep names
  // The first GUID occurs twice and both places are replaced. The last GUID is not in the
  // directory; its name comes back empty, so the token vanishes and leaves "; .".
  EXPECT_EQ(out[4], result("Object OU=Sales,DC=corp,DC=test in OU=Staff,DC=corp,DC=test, OU=Sales,DC=corp,DC=test; ."));
  EXPECT_EQ(out[5], result("Again OU=Sales,DC=corp,DC=test"));   // known: the unreachable controller is not asked
  // This GUID is not cached, so the unreachable controller has to be asked, and the failure
  // returns the text untouched.
  EXPECT_EQ(out[6], result("Unknown %{6f1e2d3c-0000-4000-8000-00000000000c}"));
  // Without a closing brace there is no token to look up.
  EXPECT_EQ(out[7], result("Open %{6f1e2d3c"));
  // The name was known a moment before, but CloseLog emptied the cache and left no room for new
  // entries.
  EXPECT_EQ(out[9], result("Closed " + b));
}

TEST(SpanlogTransforms, Unscrambling) {
  // A known pair that pins the reversal, the group order and the check digit together.
  EXPECT_EQ(ELWrapper2::UnscrambleText(QStringLiteral("C66756C5F64626D5349775723FE4576764652")), QStringLiteral("Event/System/Level"));
  EXPECT_EQ(ELWrapper2::UnscrambleText(QStringLiteral("C66756C5F64626D5349775723FE4576764653")), QString());   // wrong check digit
  EXPECT_EQ(ELWrapper2::UnscrambleText(QString()), QString());
}

TEST(SpanlogTransforms, UserFromElements) {
  // The columns run from u1 to u5, unlike the function's own parameter order. 4648 is the last
  // event number that prefers the first pair and 4649 the first that prefers the second. The row
  // giving "-\bob" shows that a "-" in the domain is kept, since only the name decides whether a
  // pair counts.
  struct Case { const char *u1, *u2, *u3, *u4, *u5; qint32 id; const char* want; } cases[] = {
      {"alice", "CORP", "", "", "-", 4624, "CORP\\alice"},
      {"alice", "CORP", "bob", "DOM", "", 4648, "CORP\\alice"},
      {"alice", "CORP", "bob", "DOM", "", 4649, "DOM\\bob"},
      {"", "", "bob", "-", "", 1, "-\\bob"},
      {"", "", "", "", "", 1, "kept"},
      {"a", "b", "c", "d", "whole", 4624, "whole"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ELWrapper2::BuildUserFromElements(QStringLiteral("kept"), QString::fromLatin1(c.u3), QString::fromLatin1(c.u4), QString::fromLatin1(c.u1),
                                                QString::fromLatin1(c.u2), QString::fromLatin1(c.u5), c.id),
              QString::fromLatin1(c.want));
}

TEST(SpanlogTransforms, ReaderDates) {
  // The fields are month, day, year, hour, minute and second, without leading zeros.
  EXPECT_EQ(ELWrapper2::ParseReaderDateTime(QStringLiteral("7_28_2007_22_42_0")), QDateTime(QDate(2007, 7, 28), QTime(22, 42, 0)));
  // One text lacks the seconds, one has a month that is no number, and one has a month and day
  // outside the calendar.
  for (const char* bad : {"7_28_2007_22_42", "x_28_2007_1_2_3", "13_40_2007_1_2_3"}) {
    EXPECT_THROW(ELWrapper2::ParseReaderDateTime(QString::fromLatin1(bad)), platform::com::Error) << bad;
  }
}
