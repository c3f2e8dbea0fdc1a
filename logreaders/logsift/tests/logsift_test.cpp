// The Logsift control over a small world: defaults, positioning in both
// directions, ordinal reads, the texts of each field, message files of a
// remote computer, saved files and the local-message-file decision.
#include "logreaders/classicmessages/classicmessages.h"
#include "logreaders/logsift/logsift.h"
#include "logreaders/logsift/processstate.h"
#include "logreaders/logsift/registration.h"
#include "platform/com/classregistry.h"
#include "platform/registry/regtools.h"
#include "platform/com/error.h"
#include "platform/eventlog/messagetable.h"
#include "platform/world/internal.h"
#include "testsupport/classregistry.h"
#include "testsupport/testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

using namespace platform;

namespace {

// A file of the world whose content is a message table built from texts, keyed by full message id
// and carried as base64.
QJsonObject file(const char* path, const std::map<quint32, QString>& texts) {
  return QJsonObject{{"path", QString::fromLatin1(path)},
                     {"data", QJsonObject{{"base64", QString::fromLatin1(eventlog::MessageTable::build(texts).toBase64())}}}};
}

// The computer is SRV1 in every record, also in those that the fixture puts on STOPPED. The times
// follow the record number, so they rise with it.
QJsonObject rec(int number, const char* source, quint32 id, int type, QJsonArray strings, const char* sid = "", int category = 0) {
  return QJsonObject{{"recordNumber", number}, {"timeGenerated", 1700000000 + number}, {"timeWritten", 1700000000 + number},
                     {"eventId", qint64(id)}, {"type", type}, {"source", source}, {"computer", "SRV1"}, {"userSid", sid},
                     {"category", category}, {"strings", strings}};
}

// Adds what the computers have in common to extra. State 4 is a running service in Windows'
// numbering, so the remote registry can be connected to.
QJsonObject computer(const char* name, const char* os, const char* product, QJsonObject extra = {}) {
  extra.insert("name", name);
  extra.insert("os", os);
  extra.insert("services", QJsonArray{QJsonObject{{"name", "RemoteRegistry"}, {"state", 4}}});
  // The registry is taken out, extended and put back; inserting a new object would drop the
  // message-file keys that the caller passed for SRV1.
  QJsonObject reg = extra.value("registry").toObject();
  reg.insert("HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", QJsonObject{{"ProductName", product}});
  extra.insert("registry", reg);
  return extra;
}

// Builds the world of the tests: ADMIN01 is the local computer, SRV1 holds the log and its message
// files, and the others differ from ADMIN01 in system, service state or reachability.
QJsonObject fixture() {
  // Five records with a case each: a plain template; parameter references, of which only 42 has a
  // text; a template that needs more strings than the record has; a source without a registry key;
  // an unlisted type. The last one's id 0xC0000064 is in no message file, yet it is expected to
  // get the text of 0x40000064, used before it by record 501.
  QJsonArray app{rec(501, "App", 0x40000064, 4, {"Remote Registry", "running"}, "S-1-5-18", 3),
                 rec(502, "App", 0x40000065, 1, {"%%42", "%%7"}),
                 rec(503, "App", 0x40000066, 2, {"a", "b\r\nc"}),
                 rec(504, "NoSource", 0x00050005, 8, {}, "S-1-5-21-9-9-9-1234"),
                 rec(505, "App", 0xC0000064, 3, {"Spooler", "stopped"}, "", 3)};
  // Fills the log up to 40 records, 501 to 540. Each string carries its record number, so a
  // description shows which record was read.
  for (int n = 506; n <= 540; ++n) app.append(rec(n, "Other", 7, 16, {QStringLiteral("n%1").arg(n)}));
  // The key that sourcesKey(1) gives, followed by the source name App.
  const QString key = QStringLiteral("HKLM\\System\\CurrentControlSet\\Services\\EventLog\\Application\\App");
  // The two forms of path go through different shares: %SystemRoot% through ADMIN$, and C:\Apps
  // through C$. The event file is a list of two, and the text of 0x40000065 is only in the second.
  QJsonObject srvRegistry{{key, QJsonObject{{"EventMessageFile", "%SystemRoot%\\System32\\app.dll;C:\\Apps\\more.dll"},
                                             {"CategoryMessageFile", "%SystemRoot%\\System32\\app.dll"},
                                             {"ParameterMessageFile", "C:\\Apps\\params.dll"}}}};
  QJsonObject srv = computer("SRV1", "5.0", "Windows 2000",
      QJsonObject{{"systemRoot", "C:\\WINNT"}, {"registry", srvRegistry},
                  {"logs", QJsonArray{QJsonObject{{"name", "Application"}, {"records", app}}}},
                  {"files", QJsonArray{file("C:\\WINNT\\System32\\app.dll", {{0x40000064, QStringLiteral("Service %1 entered the %2 state;done\r\n")},
                                                                              {0x40000066, QStringLiteral("Needs %3 strings\r\n")},
                                                                              {3, QStringLiteral("Logon\r\n")}}),
                                       file("C:\\Apps\\more.dll", {{0x40000065, QStringLiteral("Error code %1 and %2.")}}),
                                       file("C:\\Apps\\params.dll", {{42, QStringLiteral("Access denied")}})}}});
  // STOPPED has its RemoteRegistry service in state 1, which is stopped, but its log can still be
  // opened; its three records are the first three of SRV1.
  return QJsonObject{{"local", QJsonObject{{"computer", "ADMIN01"}}},
                     {"computers", QJsonArray{computer("ADMIN01", "5.2", "Windows Server 2003"), srv,
                                              computer("SAME", "5.2", "Windows Server 2003"), computer("OTHER", "5.2", "Windows XP x64"),
                                              computer("XP", "5.1", "Windows XP"), computer("NT4", "4.0", "Windows NT"),
                                              computer("VISTA", "6.0", "Windows Vista"),
                                              QJsonObject{{"name", "STOPPED"}, {"os", "5.1"},
                                                          {"services", QJsonArray{QJsonObject{{"name", "RemoteRegistry"}, {"state", 1}}}},
                                                          {"logs", QJsonArray{QJsonObject{{"name", "Application"}, {"records", QJsonArray{app[0], app[1], app[2]}}}}}},
                                              QJsonObject{{"name", "DOWN"}, {"reachable", false}}}}};
}

// The output arguments of one read. The starting values of type and eventId are ones no record
// here produces, so a field that was left alone can be told from one that was written.
struct Record {
  QString dateTime, source, type = QStringLiteral("unchanged"), category, account, computer, description;
  qint32 eventId = -1;
};

bool next(CLogsiftCtrl& c, Record& r) {
  return c.ViewNextLogRecord(r.dateTime, r.source, r.type, r.category, r.eventId, r.account, r.computer, r.description);
}

// Reads until the first refusal or until max records. A run that meets the end has also put the
// positions back to 1; one stopped by max has not.
std::vector<qint32> readAll(CLogsiftCtrl& c, int max = 100) {
  std::vector<qint32> ids;
  Record r;
  while (max-- > 0 && next(c, r)) ids.push_back(r.eventId);
  return ids;
}

// Each test gets a world of its own. The statics behind process() and formatter() live as long as
// the program, so a test must not count on empty tables.
class Logsift : public ::testing::Test {
protected:
  void SetUp() override { world_ = std::make_unique<test::World>(fixture()); }
  std::unique_ptr<test::World> world_;
};

}  // namespace

TEST_F(Logsift, DefaultsAndReadOnlyProperties) {
  CLogsiftCtrl c;
  EXPECT_EQ(c.LogType(), 1);
  EXPECT_EQ(c.CurrentRecordNumber(), 1);
  EXPECT_EQ(c.OrdinalRecordNumber(), 1);
  EXPECT_EQ(c.LastError(), 0);
  EXPECT_EQ(c.TotalLogEntries(), 0);
  // Booleans are automation values here: -1 is true and 0 is false.
  for (qint16 v : {c.RecordAccountInfo(), c.LookupDescription(), c.RemoveCRLF()}) EXPECT_EQ(v, -1);
  for (qint16 v : {c.ReadingBackup(), c.SeekMostRecent(), c.SeekDisabled(), c.EnableOrdinalSeek()}) EXPECT_EQ(v, 0);
  // Caught by hand instead of with EXPECT_THROW, because the error number has to be checked as
  // well as the type.
  for (auto write : {std::function<void()>([&] { c.setTotalLogEntries(5); }), std::function<void()>([&] { c.setSeekDisabled(-1); }),
                     std::function<void()>([&] { c.setLastError(3); })}) {
    try {
      write();
      ADD_FAILURE() << "a read-only property took a value";
    } catch (const com::Error& e) {
      EXPECT_EQ(e.number, CTL_E_SETNOTSUPPORTED);
    }
  }
  // Closing succeeds with no log open, and does so again when repeated.
  EXPECT_TRUE(c.CloseLog());
  EXPECT_TRUE(c.CloseLog());
  EXPECT_EQ(c.GetLogEntryTotal(), 0);
  EXPECT_EQ(c.GetOldestOrdinal(), 0);
}

// One control and one open log go through all three ways of reading, so each part begins from the
// position that the part before it left.
TEST_F(Logsift, ReadsForwardsBackwardsAndByOrdinal) {
  CLogsiftCtrl c;
  c.setServerName(QStringLiteral("\\\\SRV1"));
  ASSERT_TRUE(c.OpenLog());
  EXPECT_EQ(c.TotalLogEntries(), 40);
  EXPECT_EQ(c.GetOldestOrdinal(), 501);
  std::vector<qint32> forwards = readAll(c);
  ASSERT_EQ(forwards.size(), 40u);
  // The oldest record, 501, comes first; its id 0x40000064 is reported by its low 16 bits.
  EXPECT_EQ(forwards.front(), 0x64);
  // The read that found the end has put both numbers back to 1.
  EXPECT_EQ(c.CurrentRecordNumber(), 1);
  EXPECT_EQ(c.OrdinalRecordNumber(), 1);

  // A seek forwards: the oldest record is 501, so the base is 500 and position 39 is record 539.
  c.setCurrentRecordNumber(39);
  Record r;
  ASSERT_TRUE(next(c, r));
  EXPECT_EQ(r.description, QStringLiteral("Event message source not available: raw insertion strings follow: n539; "));
  EXPECT_EQ(c.CurrentRecordNumber(), 40);

  c.setSeekMostRecent(-1);
  // Backwards, the position is counted from the newest end, so 1 is record 540. It is still 1 once
  // that record has been read.
  c.setCurrentRecordNumber(1);
  ASSERT_TRUE(next(c, r));
  EXPECT_EQ(r.description.right(6), QStringLiteral("n540; "));
  EXPECT_EQ(c.CurrentRecordNumber(), 1);
  std::vector<qint32> backwards = readAll(c);
  // One of the 40 records was read above, which leaves 39, ending with the oldest.
  ASSERT_EQ(backwards.size(), 39u);
  EXPECT_EQ(backwards.back(), 0x64);

  c.setSeekMostRecent(0);
  // Ordinal reading takes the record's own number, 520, with no base added. The number then moves
  // on with each read, to 522 after two.
  c.setOrdinalRecordNumber(520);
  c.setEnableOrdinalSeek(-1);
  ASSERT_TRUE(next(c, r));
  EXPECT_EQ(r.description.right(6), QStringLiteral("n520; "));
  ASSERT_TRUE(next(c, r));
  EXPECT_EQ(r.description.right(6), QStringLiteral("n521; "));
  EXPECT_EQ(c.OrdinalRecordNumber(), 522);
  // No record has the number 700. The writes must lead to a new read, because a record still in
  // the buffer would otherwise be returned and the call would succeed.
  c.setOrdinalRecordNumber(700);
  c.setEnableOrdinalSeek(-1);
  EXPECT_FALSE(next(c, r));
}

// Positions at the ends of the 32-bit range step around them instead of overflowing.
TEST_F(Logsift, PositionsAtTheEndsOfTheRangeWrap) {
  constexpr qint32 kMax = std::numeric_limits<qint32>::max(), kMin = std::numeric_limits<qint32>::min();
  // In the first case the position steps from the largest value to the smallest. The ordinal
  // numbers 501 and 540 both exist, so those two reads succeed whatever the position is, and only
  // the stepping is put to the test.
  struct Case { bool mostRecent, ordinal; qint32 position, ordinalNumber, currentAfter; } cases[] = {
      {false, true, kMax, 501, kMin},      // an ordinal read from the largest position
      {true, true, kMin + 39, 540, kMin + 39},  // backwards, counted from the newest end
      {true, false, kMin, 1, kMin},        // a position no log has, set from the newest end
  };
  for (const Case& c : cases) {
    CLogsiftCtrl s;
    s.setServerName(QStringLiteral("\\\\SRV1"));
    ASSERT_TRUE(s.OpenLog());
    s.setSeekMostRecent(c.mostRecent ? -1 : 0);
    s.setCurrentRecordNumber(c.position);
    if (c.ordinal) {
      s.setOrdinalRecordNumber(c.ordinalNumber);
      s.setEnableOrdinalSeek(-1);
    }
    Record r;
    // Only the ordinal cases find a record. The third case has nothing but its position, which
    // lies outside the log, so its read fails and its position is not compared.
    EXPECT_EQ(next(s, r), c.ordinal) << c.position;
    if (c.ordinal) { EXPECT_EQ(s.CurrentRecordNumber(), c.currentAfter) << c.position; }
  }
}

// Reads the first five records of SRV1 and compares every field, then reads two of them again with
// the lookups off.
TEST_F(Logsift, FieldTextsFromTheRemoteComputersMessageFiles) {
  CLogsiftCtrl c;
  c.setServerName(QStringLiteral("\\\\SRV1"));
  ASSERT_TRUE(c.OpenLog());
  // In the order of records 501 to 505. A line break in a message file ends up as one space, as in
  // Logon, but in raw strings as two, as in b and c. The semicolon of the first template comes out
  // as a comma.
  struct Want { const char* type; const char* category; qint32 id; const char* account; const char* description; } want[] = {
      {"Information", "Logon ", 0x64, "NT AUTHORITY\\SYSTEM", "Service Remote Registry entered the running state,done "},
      {"Error", "None", 0x65, "None", "Error code Access denied and 7."},
      {"Warning", "None", 0x66, "None", "Event message source not available: raw insertion strings follow: a; b  c; "},
      {"Success Audit", "None", 5, "S-1-5-21-9-9-9-1234", "Event message source not available: raw insertion strings follow: "},
      {"unchanged", "Logon ", 0x64, "None", "Service Spooler entered the stopped state,done "},
  };
  for (const Want& w : want) {
    // A new Record for each read; otherwise the type of the fourth record would still stand in the
    // fifth, whose type must stay unchanged.
    Record r;
    ASSERT_TRUE(next(c, r));
    EXPECT_EQ(r.type, QString::fromLatin1(w.type));
    EXPECT_EQ(r.category, QString::fromLatin1(w.category));
    EXPECT_EQ(r.eventId, w.id);
    EXPECT_EQ(r.account, QString::fromLatin1(w.account));
    EXPECT_EQ(r.description, QString::fromLatin1(w.description));
    EXPECT_EQ(r.source.isEmpty(), false);
    EXPECT_EQ(r.computer, QStringLiteral("SRV1"));
    // Only the length is compared, since the text depends on the time zone of the computer that
    // runs the test.
    EXPECT_EQ(r.dateTime.size(), 24);
  }
  // The remote texts were kept: the second record of the same event used the kept template.
  EXPECT_GE(logsift::formatter().cachedTemplates(), 2);
  // A lower bound, because the formatter is shared by the process and may hold texts from other
  // tests.
  EXPECT_GE(logsift::formatter().cachedCategories(), 1);

  // Without descriptions, and with raw line breaks kept.
  c.setLookupDescription(0);
  c.setRecordAccountInfo(0);
  // Position 3 is record 503, the one with a line break in its second string.
  c.setCurrentRecordNumber(3);
  Record r;
  ASSERT_TRUE(next(c, r));
  // RemoveCRLF is still on, but it applies to raw strings only while descriptions are looked up.
  // The notice is left out for the same reason.
  EXPECT_EQ(r.description, QStringLiteral("a; b\r\nc; "));
  ASSERT_TRUE(next(c, r));
  EXPECT_EQ(r.account, QStringLiteral("S-1-5-21-9-9-9-1234"));
  // Record 504 has no strings, so without the notice nothing remains.
  EXPECT_EQ(r.description, QString());
}

// A remote registry that cannot be reached leaves the records without their
// texts, and is asked once per opening of the log rather than once per record.
TEST_F(Logsift, AnUnreachableRemoteRegistryIsAskedOncePerOpening) {
  CLogsiftCtrl c;
  c.setServerName(QStringLiteral("\\\\STOPPED"));
  // Counts the connection attempts in the world's list of calls since it was last cleared.
  const auto connects = [] {
    return std::count_if(world::calls().begin(), world::calls().end(), [](const world::CallRecord& r) { return r.call == "RegConnectRegistry"; });
  };
  // The second round shows that opening the log again drops the mark of an unreachable registry,
  // so that one new attempt is made.
  for (int opening = 0; opening < 2; ++opening) {
    ASSERT_TRUE(c.OpenLog());
    // Both rounds have to read the same three records, and the first one leaves the position
    // behind the last of them.
    c.setCurrentRecordNumber(1);
    // Cleared after the log is opened, so that calls made by OpenLog are not counted.
    world::clearCalls();
    Record r;
    for (int n = 0; n < 3; ++n) {
      ASSERT_TRUE(next(c, r));
      EXPECT_EQ(r.category, QStringLiteral("None"));
      EXPECT_TRUE(r.description.startsWith(QStringLiteral("Event message source not available"))) << r.description.toStdString();
    }
    EXPECT_EQ(connects(), 1) << opening;
  }
}

// Reads a saved log from the samples, then checks which failures to open are kept in LastError.
TEST_F(Logsift, SavedFiles) {
  CORVANA_REQUIRE_SAMPLES();
  CLogsiftCtrl c;
  c.setReadingBackup(-1);
  c.setEVTFileName(test::samplesDir() + QStringLiteral("/evt/AppEvent.Evt"));
  // The strings are compared as they stand in the file, without the notice and without any message
  // files.
  c.setLookupDescription(0);
  ASSERT_TRUE(c.OpenLog());
  EXPECT_EQ(c.TotalLogEntries(), 121);
  Record r;
  ASSERT_TRUE(next(c, r));
  EXPECT_EQ(r.source, QStringLiteral("LoadPerf"));
  EXPECT_EQ(r.description, QStringLiteral("RSVP; QoS RSVP; "));
  // With the record read above this makes 121, the total reported on opening.
  EXPECT_EQ(readAll(c, 500).size(), 120u);
  c.CloseLog();

  // 7 is outside the log types 1 to 6. The opening fails although the file itself is good, and
  // LastError is not touched.
  c.setLogType(7);
  EXPECT_FALSE(c.OpenLog());
  EXPECT_EQ(c.LastError(), 0);
  c.setLogType(1);
  c.setEVTFileName(QStringLiteral("/nonexistent/file.evt"));
  EXPECT_FALSE(c.OpenLog());
  // A file that cannot be opened does set LastError, to -1.
  EXPECT_EQ(c.LastError(), -1);
  c.setEVTFileName(test::samplesDir() + QStringLiteral("/evt/AppEvent.Evt"));
  EXPECT_TRUE(c.OpenLog());
  // A later success does not clear the earlier error, so LastError alone does not tell how the
  // last opening went.
  EXPECT_EQ(c.LastError(), -1);
}

// Local files may stand in for the server's only if both computers run the same system. The local
// one is version 5.2, Windows Server 2003.
TEST_F(Logsift, LocalMessageFilesServeWhenTheSystemsMatch) {
  CLogsiftCtrl c;
  // OTHER has the same version, 5.2, but another product name, which is enough to refuse it. The
  // names come with and without leading backslashes. DOWN is not reachable, and formatting is then
  // switched off for the whole process.
  struct Case { const char* server; bool want; bool formatting; } cases[] = {
      {"", true, true}, {"\\\\SAME", true, true}, {"OTHER", false, true}, {"XP", false, true},
      {"SRV1", false, true}, {"NT4", false, true}, {"VISTA", false, true}, {"DOWN", false, false}};
  for (const Case& k : cases) {
    EXPECT_EQ(c.LocalMessageFilesServe(QString::fromLatin1(k.server)), k.want) << k.server;
    EXPECT_EQ(logsift::process().formattingEnabled, k.formatting) << k.server;
  }
}

// Registers the module, compares the entries one by one, then removes them and looks for remains.
TEST_F(Logsift, RegistersAndUnregistersTheControlAndItsPage) {
  namespace reg = platform::registry;
  const QString module = QStringLiteral("/opt/corvana/lib/corvana/libLogsift.so");
  const QString ctl = QStringLiteral("CLSID\\{C80CBA63-1C7E-46C4-8BC2-C8DFE1A03FC7}");
  const QString page = QStringLiteral("CLSID\\{C80CBA64-1C7E-46C4-8BC2-C8DFE1A03FC7}");
  const QString lib = QStringLiteral("TypeLib\\{C80CBA60-1C7E-46C4-8BC2-C8DFE1A03FC7}");
  ASSERT_EQ(logsift::registerServer(module), S_OK);
  // An empty name stands for the default value of the key. The 132497 under MiscStatus\1 is
  // kControlMiscStatus, 0x20591, in decimal.
  const struct { QString key, name, want; } entries[] = {
      {ctl, {}, QStringLiteral("JQTs Event Log Reader Control")},
      {ctl + QStringLiteral("\\ProgID"), {}, QStringLiteral("BrightmoorSoft.LogsiftCtrl.1")},
      {ctl + QStringLiteral("\\InprocServer32"), {}, module},
      {ctl + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), QStringLiteral("Apartment")},
      {ctl + QStringLiteral("\\TypeLib"), {}, QStringLiteral("{C80CBA60-1C7E-46C4-8BC2-C8DFE1A03FC7}")},
      {ctl + QStringLiteral("\\Version"), {}, QStringLiteral("1.0")},
      {ctl + QStringLiteral("\\Control"), {}, QString()},
      {ctl + QStringLiteral("\\ToolboxBitmap32"), {}, QStringLiteral("1")},
      {ctl + QStringLiteral("\\MiscStatus"), {}, QStringLiteral("0")},
      {ctl + QStringLiteral("\\MiscStatus\\1"), {}, QStringLiteral("132497")},
      {lib + QStringLiteral("\\1.0"), {}, QStringLiteral("BrightmoorSoft")},
      {page, {}, QStringLiteral("Logsift Property Page")},
      {page + QStringLiteral("\\ProgID"), {}, QStringLiteral("BrightmoorSoft.LogsiftPropPage.1")},
      {page + QStringLiteral("\\InprocServer32"), {}, module},
  };
  for (const auto& e : entries) EXPECT_EQ(test::classesRootText(e.key, e.name), e.want) << e.key.toStdString();
  QString clsid;
  // The way a container finds the control: from the program name to the class id.
  ASSERT_EQ(com::CLSIDFromProgID(QStringLiteral("BrightmoorSoft.LogsiftCtrl.1"), clsid), S_OK);
  EXPECT_EQ(clsid, QStringLiteral("{C80CBA63-1C7E-46C4-8BC2-C8DFE1A03FC7}"));

  ASSERT_EQ(logsift::unregisterServer(), S_OK);
  for (const QString& key : {ctl, page, lib, QStringLiteral("BrightmoorSoft.LogsiftCtrl.1"), QStringLiteral("BrightmoorSoft.LogsiftPropPage.1")})
    EXPECT_FALSE(reg::keyExists(reg::HKEY_CLASSES_ROOT, key)) << key.toStdString();
  // Removing what is no longer there still counts as success.
  EXPECT_EQ(logsift::unregisterServer(), S_OK);
  // Without a module path there is no server to enter for the classes, and registering reports
  // SELFREG_E_CLASS.
  EXPECT_EQ(logsift::registerServer(QString()), SELFREG_E_CLASS);
}

TEST_F(Logsift, EveryPropertyWriteMarksTheControlModified) {
  // Some of these write the value the control already has, such as -1 to LookupDescription and 0
  // to EnableOrdinalSeek; they count as writes all the same.
  const std::function<void(CLogsiftCtrl&)> writes[] = {
      [](CLogsiftCtrl& c) { c.setServerName(QStringLiteral("SRV1")); }, [](CLogsiftCtrl& c) { c.setLogType(2); },
      [](CLogsiftCtrl& c) { c.setRecordAccountInfo(0); },             [](CLogsiftCtrl& c) { c.setLookupDescription(-1); },
      [](CLogsiftCtrl& c) { c.setCurrentRecordNumber(4); },           [](CLogsiftCtrl& c) { c.setEVTFileName(QStringLiteral("x.evt")); },
      [](CLogsiftCtrl& c) { c.setReadingBackup(-1); },                [](CLogsiftCtrl& c) { c.setRemoveCRLF(0); },
      [](CLogsiftCtrl& c) { c.setSeekMostRecent(-1); },               [](CLogsiftCtrl& c) { c.setEnableOrdinalSeek(0); },
      [](CLogsiftCtrl& c) { c.setOrdinalRecordNumber(9); },
  };
  for (const auto& write : writes) {
    // A new control for each write, so that the flag can come only from that one.
    CLogsiftCtrl c;
    EXPECT_FALSE(c.isModified());
    write(c);
    EXPECT_TRUE(c.isModified());
    // Saving with false writes the stream but leaves the flag set; the plain call below clears it.
    c.saveProperties(false);
    EXPECT_TRUE(c.isModified());
    c.saveProperties();
    EXPECT_FALSE(c.isModified());
  }
  // A refused write changes nothing, the modified flag included; so does reading.
  CLogsiftCtrl remote;
  // The server name reaches c through a stream, because setting it directly would mark c as
  // modified before the part that matters.
  remote.setServerName(QStringLiteral("SRV1"));
  CLogsiftCtrl c;
  ASSERT_TRUE(c.loadProperties(remote.saveProperties()));
  EXPECT_THROW(c.setLastError(5), com::Error);
  ASSERT_TRUE(c.OpenLog());
  // Reading moves the stored position, which is a saved property, and still does not count as a
  // modification.
  EXPECT_EQ(readAll(c, 3).size(), 3u);
  EXPECT_FALSE(c.isModified());
}

TEST_F(Logsift, PropertiesSaveAndLoadWithTheContainer) {
  CLogsiftCtrl c;
  c.setServerName(QStringLiteral("\\\\SRV1"));
  // The Greek letter is one UTF-16 unit but two bytes in UTF-8, so a length counted in UTF-8 bytes
  // would show in the stream.
  c.setEVTFileName(QStringLiteral("C:\\Logs\\Ωpp.evt"));
  c.setSeekMostRecent(-1);
  c.setRemoveCRLF(0);
  c.setLogType(3);
  c.setCurrentRecordNumber(-6);   // backwards with no log open: position 7
  c.setOrdinalRecordNumber(700);
  c.setEnableOrdinalSeek(-1);
  const QByteArray saved = c.saveProperties();
  QFile goldenFile(test::sourceDir() + QStringLiteral("/logreaders/logsift/tests/golden/properties.hex"));
  ASSERT_TRUE(goldenFile.open(QIODevice::ReadOnly));
  const QByteArray golden = goldenFile.readAll();
  // Compared with stored bytes, because saving and loading with the same mistake would still agree
  // with each other.
  EXPECT_EQ(saved.toHex(' ').toStdString(), golden.trimmed().toStdString());

  CLogsiftCtrl loaded;
  ASSERT_TRUE(loaded.loadProperties(saved));
  EXPECT_FALSE(loaded.isModified());
  EXPECT_EQ(loaded.saveProperties(), saved);
  EXPECT_EQ(loaded.ServerName(), QStringLiteral("\\\\SRV1"));
  EXPECT_EQ(loaded.LogType(), 3);
  EXPECT_EQ(loaded.SeekMostRecent(), -1);
  EXPECT_EQ(loaded.EnableOrdinalSeek(), -1);
  EXPECT_EQ(loaded.OrdinalRecordNumber(), 700);

  // LastError is kept until the properties are reset or loaded again.
  loaded.setReadingBackup(-1);
  loaded.setEVTFileName(QStringLiteral("/nonexistent/file.evt"));
  EXPECT_FALSE(loaded.OpenLog());
  // Taken while LastError is -1, so the stream carries the error and loading it brings the error
  // back.
  const QByteArray failed = loaded.saveProperties();
  ASSERT_TRUE(loaded.loadProperties(saved));
  EXPECT_EQ(loaded.LastError(), 0);
  ASSERT_TRUE(loaded.loadProperties(failed));
  EXPECT_EQ(loaded.LastError(), -1);
  loaded.resetProperties();
  // A reset control saves the same bytes as a new one, which covers all the properties at once.
  EXPECT_EQ(loaded.saveProperties(), CLogsiftCtrl().saveProperties());
  EXPECT_EQ(loaded.LastError(), 0);

  // A later minor version may carry more after the thirteen properties.
  QByteArray newer = saved + QByteArray("more");
  // The first byte is the low half of the minor version, so this makes it 1; the added bytes are
  // left unread.
  newer[0] = 1;
  EXPECT_TRUE(loaded.loadProperties(newer));
  EXPECT_EQ(loaded.LogType(), 3);
}

// Every damaged stream must be refused, and the control must keep the properties it had.
TEST_F(Logsift, UnsoundPropertyStreamsAreRefused) {
  CLogsiftCtrl source;
  source.setServerName(QStringLiteral("SRV1"));
  const QByteArray saved = source.saveProperties();
  // Works on a copy and overwrites as many bytes as it is given, so the stream keeps its length
  // and only the patched value is wrong.
  auto patched = [&](qsizetype at, QByteArray bytes) { return QByteArray(saved).replace(at, bytes.size(), bytes); };
  // The offsets follow the stream: the major version is at 2 and the length of the server name at
  // 4. The first Boolean is at 20, after 4 bytes of versions, 4 of length, 8 for the four units of
  // SRV1 and 4 for the length of the empty file name.
  std::vector<std::pair<std::string, QByteArray>> cases = {
      {"major version 2", patched(2, QByteArray("\x02\x00", 2))},
      {"text longer than the stream", patched(4, QByteArray("\xff\xff\xff\xff", 4))},
      {"Boolean of 2", patched(4 + 4 + 8 + 4, QByteArray("\x02", 1))},
  };
  // The stream ends with its last property, so each shorter piece lacks something. Here it is 43
  // bytes long, which gives 43 pieces, the empty one among them.
  for (qsizetype n = 0; n < saved.size(); ++n) cases.push_back({"cut to " + std::to_string(n), saved.left(n)});
  CLogsiftCtrl c;
  // A log type other than the default, so that a load which reset the control before failing would
  // be noticed.
  c.setLogType(5);
  const QByteArray before = c.saveProperties();
  for (const auto& [what, stream] : cases) {
    EXPECT_FALSE(c.loadProperties(stream)) << what;
    EXPECT_EQ(c.saveProperties(), before) << what;
  }
}

// Every classic record of the demo network formats from its computer's
// message files: no raw insertion strings, and categories by name.
TEST(LogsiftDemo, RecordsOfTheDemoComputersFormatWithTheirTexts) {
  const std::unique_ptr<test::World> world = test::worldFrom(test::sourceDir() + QStringLiteral("/worlds/demo.json"));
  // The log types are those of logName: 2 is System, 3 Security, 5 Directory Service, 6 File
  // Replication Service and 1 Application. The descriptions are compared only by how they begin.
  struct Case { const char* server; qint32 logType; qint32 eventId; const char* category; const char* description; } cases[] = {
      {"\\\\CORPDC1", 2, 7036, "None", "The Remote Registry service entered the running state. "},
      {"\\\\CORPDC1", 2, 7000, "None", "The Symantec AntiVirus service failed to start because of the following error:   "
                                       "The service did not answer the start or control request in time.  "},
      {"\\\\CORPDC1", 3, 529, "Logon/Logoff", "Logon Failure:  \tReason:\t\tUnknown user name or bad password  \tUser Name:\tbsmith"},
      {"\\\\CORPDC1", 5, 1529, "Replication", "Replication from CORPDC2.corp.harrowgate.test is late"},
      {"\\\\CORPDC1", 6, 13508, "None", "The File Replication Service cannot yet enable replication from \\\\CORPDC2.corp.harrowgate.test"},
      {"\\\\WS007", 1, 1000, "None", "Faulting application iexplore.exe, version 7.0.6000.16608, faulting module mshtml.dll"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.server) + " log " + std::to_string(k.logType));
    CLogsiftCtrl c;
    c.setServerName(QString::fromLatin1(k.server));
    c.setLogType(k.logType);
    ASSERT_TRUE(c.OpenLog());
    Record r;
    bool found = false;
    // Reads the log to its end, so that each record is checked for the notice, not just the one
    // looked for.
    while (next(c, r)) {
      EXPECT_FALSE(r.description.startsWith(QLatin1String("Event message source not available"))) << r.source.toStdString();
      // Only the first record with the id is compared, since later ones may carry other strings.
      if (r.eventId == k.eventId && !found) {
        found = true;
        EXPECT_EQ(r.category, QString::fromLatin1(k.category));
        EXPECT_TRUE(r.description.startsWith(QString::fromLatin1(k.description))) << r.description.toStdString();
      }
    }
    // Without this a log that lacks the event, or has no records, would pass.
    EXPECT_TRUE(found);
  }
}
