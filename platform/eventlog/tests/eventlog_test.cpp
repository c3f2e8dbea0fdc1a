// The classic log calls over a small world: opening, seek and sequential
// reads in both directions, buffer sizes, counts, backups and clearing.
#include "platform/eventlog/eventlog.h"
#include "platform/eventlog/evtfile.h"
#include "platform/eventlog/evtrecord.h"
#include "testsupport/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::eventlog;

namespace {

// Numbers run from first to first + count - 1, so recordsFrom(501, 40) ends at 540. Times, event
// id and string all derive from the number, and only odd records have a SID, so both forms of
// record occur.
QJsonArray recordsFrom(int first, int count) {
  QJsonArray out;
  for (int n = first; n < first + count; ++n)
    out.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1700000000 + n}, {"timeWritten", 1700000000 + n},
                           {"eventId", 1000 + n}, {"type", 4}, {"source", "App"}, {"computer", "SRV1"},
                           {"userSid", n % 2 ? "S-1-5-18" : ""}, {"strings", QJsonArray{QStringLiteral("s%1").arg(n)}}});
  return out;
}

// Insertion strings the store keeps as JSON text: plain ones, and ones with
// quotes, backslashes, line breaks, brackets and letters beyond ASCII.
const std::vector<QStringList> kTexts = {{},
                                         {QString()},
                                         {QStringLiteral("plain"), QStringLiteral("two, words")},
                                         {QStringLiteral("say \"hi\""), QStringLiteral("C:\\WINDOWS\\x.dll"), QStringLiteral("a\r\nb\tc")},
                                         {QStringLiteral("[\"],"), QStringLiteral("\u00fcn\u00efc\u00f8d\u00e9 \u6f22\u5b57 \U0001F600")}};

// Record i + 1 holds kTexts[i]; the string test relies on this order when it compares by position.
QJsonArray textRecords() {
  QJsonArray out;
  for (size_t i = 0; i < kTexts.size(); ++i)
    out.append(QJsonObject{{"recordNumber", int(i) + 1}, {"timeGenerated", 1700000000}, {"timeWritten", 1700000000}, {"eventId", 1},
                           {"type", 4}, {"source", "App"}, {"computer", "TEXTS"}, {"strings", QJsonArray::fromStringList(kTexts[i])}});
  return out;
}

// Each test runs on a fixture object and world of its own, so clearing a log or writing a backup
// in one does not show in another.
class ClassicLogs : public ::testing::Test {
protected:
  void SetUp() override {
    // ADMIN01 is the local computer, which an empty server name opens. SRV1's numbers start at
    // 501, so a mix-up of record number and position shows up, and its System log is empty. NOLOGS
    // can be reached but has no log, while DOWN cannot be reached.
    const QJsonObject fixture{
        {"local", QJsonObject{{"computer", "ADMIN01"}}},
        {"computers", QJsonArray{
             QJsonObject{{"name", "ADMIN01"}, {"logs", QJsonArray{QJsonObject{{"name", "Application"}, {"records", recordsFrom(1, 3)}}}}},
             QJsonObject{{"name", "SRV1"}, {"logs", QJsonArray{QJsonObject{{"name", "Application"}, {"records", recordsFrom(501, 40)}},
                                                               QJsonObject{{"name", "System"}, {"records", QJsonArray{}}}}}},
             QJsonObject{{"name", "TEXTS"}, {"logs", QJsonArray{QJsonObject{{"name", "Application"}, {"records", textRecords()}}}}},
             QJsonObject{{"name", "NOLOGS"}},
             QJsonObject{{"name", "DOWN"}, {"reachable", false}}}}};
    world_ = std::make_unique<test::World>(fixture);
  }

  // The record numbers one read gives.
  static std::vector<quint32> numbersOf(const QByteArray& buffer) {
    std::vector<quint32> out;
    for (qsizetype at = 0; at < buffer.size();) {
      EventRecord r;
      EXPECT_TRUE(parseRecord(buffer.constData() + at, buffer.size() - at, r));
      out.push_back(r.recordNumber);
      // Records lie back to back in the buffer, so the length of one leads to the start of the
      // next.
      at += recordLength(buffer.constData() + at, buffer.size() - at);
    }
    return out;
  }

  std::unique_ptr<test::World> world_;
};

}  // namespace

TEST_F(ClassicLogs, Opening) {
  // The server is accepted with or without its leading backslashes. A computer without logs and
  // one that cannot be reached must give different errors.
  struct Case { const char* server; const char* log; Status want; } cases[] = {
      {"\\\\SRV1", "Application", ERROR_SUCCESS}, {"SRV1", "System", ERROR_SUCCESS}, {"", "Application", ERROR_SUCCESS},
      {"SRV1", "DNS Server", ERROR_SUCCESS},   // not there: the Application log opens
      {"NOLOGS", "Application", ERROR_FILE_NOT_FOUND}, {"DOWN", "Application", ERROR_BAD_NETPATH},
      {"NOSUCH", "Application", ERROR_BAD_NETPATH}};
  for (const Case& c : cases) {
    EventLog log;
    EXPECT_EQ(OpenEventLog(QString::fromLatin1(c.server), QString::fromLatin1(c.log), log), c.want) << c.server << c.log;
    // The handle is new for each case, so this also shows that a failed open leaves it empty.
    EXPECT_EQ(bool(log), c.want == ERROR_SUCCESS);
  }
  EventLog log;
  // Shows which log took the place of the missing one: 40 records from 501 on can only be
  // Application, since System is empty.
  ASSERT_EQ(OpenEventLog(QStringLiteral("SRV1"), QStringLiteral("DNS Server"), log), ERROR_SUCCESS);
  quint32 n = 0, oldest = 0;
  EXPECT_EQ(GetNumberOfEventLogRecords(log, n), ERROR_SUCCESS);
  EXPECT_EQ(GetOldestEventLogRecord(log, oldest), ERROR_SUCCESS);
  EXPECT_EQ(n, 40u);
  EXPECT_EQ(oldest, 501u);
  EXPECT_EQ(CloseEventLog(log), ERROR_SUCCESS);
  // Closing empties the handle, so a second close and any later call on it must be refused.
  EXPECT_EQ(CloseEventLog(log), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetNumberOfEventLogRecords(log, n), ERROR_INVALID_HANDLE);
}

TEST_F(ClassicLogs, SeekAndSequentialReads) {
  EventLog log;
  ASSERT_EQ(OpenEventLog(QStringLiteral("SRV1"), QStringLiteral("Application"), log), ERROR_SUCCESS);
  const quint32 size = 150;   // room for one record, not two
  // The cases share one handle and their order matters, because a sequential read goes on from the
  // record read last. After 510 and 511 forwards, a backwards read gives 510; after 540 there is
  // nothing further forwards, and after 501 nothing further backwards. Offsets 700 and 500 lie
  // outside 501 to 540, and the last three cases set two ways of reading, two directions or only
  // half of the flags needed.
  struct Case { quint32 flags; quint32 offset; Status want; std::vector<quint32> numbers; } cases[] = {
      {EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, 510, ERROR_SUCCESS, {510}},
      {EVENTLOG_SEQUENTIAL_READ | EVENTLOG_FORWARDS_READ, 0, ERROR_SUCCESS, {511}},
      {EVENTLOG_SEQUENTIAL_READ | EVENTLOG_BACKWARDS_READ, 0, ERROR_SUCCESS, {510}},
      {EVENTLOG_SEEK_READ | EVENTLOG_BACKWARDS_READ, 540, ERROR_SUCCESS, {540}},
      {EVENTLOG_SEQUENTIAL_READ | EVENTLOG_FORWARDS_READ, 0, ERROR_HANDLE_EOF, {}},
      {EVENTLOG_SEEK_READ | EVENTLOG_BACKWARDS_READ, 501, ERROR_SUCCESS, {501}},
      {EVENTLOG_SEQUENTIAL_READ | EVENTLOG_BACKWARDS_READ, 0, ERROR_HANDLE_EOF, {}},
      {EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, 700, ERROR_INVALID_PARAMETER, {}},
      {EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, 500, ERROR_INVALID_PARAMETER, {}},
      {EVENTLOG_SEEK_READ | EVENTLOG_SEQUENTIAL_READ | EVENTLOG_FORWARDS_READ, 510, ERROR_INVALID_PARAMETER, {}},
      {EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ | EVENTLOG_BACKWARDS_READ, 510, ERROR_INVALID_PARAMETER, {}},
      {EVENTLOG_SEEK_READ, 510, ERROR_INVALID_PARAMETER, {}},
  };
  for (const Case& c : cases) {
    QByteArray buffer;
    quint32 read = 0, needed = 0;
    EXPECT_EQ(ReadEventLog(log, c.flags, c.offset, buffer, size, read, needed), c.want) << c.flags << " " << c.offset;
    if (c.want == ERROR_SUCCESS) {
      EXPECT_EQ(numbersOf(buffer), c.numbers) << c.flags << " " << c.offset;
      // The byte count reported has to match the buffer, which is cut to the records it holds.
      EXPECT_EQ(read, quint32(buffer.size()));
    }
  }
}

TEST_F(ClassicLogs, InsertionStringsReadAsWritten) {
  EventLog log;
  ASSERT_EQ(OpenEventLog(QStringLiteral("TEXTS"), QStringLiteral("Application"), log), ERROR_SUCCESS);
  QByteArray buffer;
  quint32 read = 0, needed = 0;
  // The buffer is large enough for all the text records at once; the count at the end fails if one
  // read does not bring them all.
  ASSERT_EQ(ReadEventLog(log, EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, 1, buffer, 0x10000, read, needed), ERROR_SUCCESS);
  size_t i = 0;
  for (qsizetype at = 0; at < buffer.size(); ++i) {
    EventRecord r;
    ASSERT_TRUE(parseRecord(buffer.constData() + at, buffer.size() - at, r));
    // Stops the test before kTexts is indexed past its end, should more records come back than
    // were stored.
    ASSERT_LT(i, kTexts.size());
    QStringList strings;
    for (const std::u16string& t : r.strings) strings << QString::fromStdU16String(t);
    EXPECT_EQ(strings, kTexts[i]) << i;
    at += recordLength(buffer.constData() + at, buffer.size() - at);
  }
  EXPECT_EQ(i, kTexts.size());
}

// Reads that start among the records an earlier read of the same handle went
// through, in the same direction or the other, give what a fresh handle reads.
TEST_F(ClassicLogs, OverlappingReadsGiveWhatFreshReadsGive) {
  // This handle goes through all the reads, so whatever it keeps from one read is present in the
  // next.
  EventLog kept;
  ASSERT_EQ(OpenEventLog(QStringLiteral("SRV1"), QStringLiteral("Application"), kept), ERROR_SUCCESS);
  // Does the same read on the kept handle and on a new one, and compares status and bytes. The
  // ASSERT returns from the lambda only, not from the test.
  const auto same = [&](quint32 flags, quint32 offset) {
    EventLog fresh;
    ASSERT_EQ(OpenEventLog(QStringLiteral("SRV1"), QStringLiteral("Application"), fresh), ERROR_SUCCESS);
    QByteArray a, b;
    quint32 readA = 0, readB = 0, needed = 0;
    EXPECT_EQ(ReadEventLog(kept, flags, offset, a, 400, readA, needed), ReadEventLog(fresh, flags, offset, b, 400, readB, needed));
    EXPECT_EQ(a, b) << flags << " " << offset;
  };
  // The last offset is 537, so even offset + 2 stays within the log, whose last record is 540.
  // Each round steps forwards by one, turns back twice and turns forwards again, so that the
  // ranges overlap in both directions.
  for (quint32 offset = 501; offset < 540; offset += 3) {
    SCOPED_TRACE(offset);
    same(EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, offset);
    same(EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, offset + 1);
    same(EVENTLOG_SEEK_READ | EVENTLOG_BACKWARDS_READ, offset + 2);
    same(EVENTLOG_SEEK_READ | EVENTLOG_BACKWARDS_READ, offset + 1);
    same(EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, offset + 1);
  }
}

TEST_F(ClassicLogs, BufferSizes) {
  EventLog log;
  ASSERT_EQ(OpenEventLog(QStringLiteral("SRV1"), QStringLiteral("Application"), log), ERROR_SUCCESS);
  QByteArray buffer;
  quint32 read = 0, needed = 0;
  // 10 bytes are less than the fixed part of a record. The call must say how much it needs and
  // report nothing read.
  ASSERT_EQ(ReadEventLog(log, EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, 501, buffer, 10, read, needed), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_GT(needed, 10u);
  EXPECT_EQ(read, 0u);
  // Exactly the size asked for must be enough, and for that one record only.
  ASSERT_EQ(ReadEventLog(log, EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, 501, buffer, needed, read, needed), ERROR_SUCCESS);
  EXPECT_EQ(numbersOf(buffer), std::vector<quint32>{501});
  // A large buffer takes as many whole records as fit; reading on goes to the end.
  std::vector<quint32> all;
  ASSERT_EQ(ReadEventLog(log, EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, 501, buffer, 2048, read, needed), ERROR_SUCCESS);
  for (quint32 n : numbersOf(buffer)) all.push_back(n);
  EXPECT_GT(all.size(), 1u);
  // The loop ends at the first status other than success, be it the end of the log or an error;
  // the count of 40 below tells the two apart.
  while (ReadEventLog(log, EVENTLOG_SEQUENTIAL_READ | EVENTLOG_FORWARDS_READ, 0, buffer, 2048, read, needed) == ERROR_SUCCESS)
    for (quint32 n : numbersOf(buffer)) all.push_back(n);
  ASSERT_EQ(all.size(), 40u);
  // Consecutive numbers show that no record was lost or repeated where one buffer ended and the
  // next began.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], 501 + i);
}

TEST_F(ClassicLogs, BackupReopenAndClear) {
  EventLog log;
  ASSERT_EQ(OpenEventLog(QStringLiteral("\\\\SRV1"), QStringLiteral("Application"), log), ERROR_SUCCESS);
  EXPECT_EQ(BackupEventLog(log, QStringLiteral("C:\\WINDOWS\\tempevt_1.evt")), ERROR_SUCCESS);
  // An existing file is not overwritten, and a path without a drive letter is refused.
  EXPECT_EQ(BackupEventLog(log, QStringLiteral("C:\\WINDOWS\\tempevt_1.evt")), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(BackupEventLog(log, QStringLiteral("relative.evt")), ERROR_INVALID_NAME);

  // The copy reads back through the computer's administrative share, and from that computer.
  for (const auto& [server, path] : {std::pair{"", "\\\\SRV1\\ADMIN$\\tempevt_1.evt"}, std::pair{"SRV1", "C:\\WINDOWS\\tempevt_1.evt"}}) {
    // Both rounds open the same file: ADMIN$ stands for SRV1's system root, and the second path is
    // taken on SRV1 itself.
    EventLog saved;
    ASSERT_EQ(OpenBackupEventLog(QString::fromLatin1(server), QString::fromLatin1(path), saved), ERROR_SUCCESS) << path;
    quint32 n = 0, oldest = 0;
    GetNumberOfEventLogRecords(saved, n);
    GetOldestEventLogRecord(saved, oldest);
    EXPECT_EQ(n, 40u);
    EXPECT_EQ(oldest, 501u);
    QByteArray buffer;
    quint32 read = 0, needed = 0;
    ASSERT_EQ(ReadEventLog(saved, EVENTLOG_SEEK_READ | EVENTLOG_BACKWARDS_READ, 520, buffer, 400, read, needed), ERROR_SUCCESS);
    EXPECT_EQ(numbersOf(buffer).front(), 520u);
    // Going backwards, the next record is 520 less the number already read: after 520, 519 and 518
    // it is 517.
    const quint32 after = 520 - quint32(numbersOf(buffer).size());
    ASSERT_EQ(ReadEventLog(saved, EVENTLOG_SEQUENTIAL_READ | EVENTLOG_BACKWARDS_READ, 0, buffer, 400, read, needed), ERROR_SUCCESS);
    EXPECT_EQ(numbersOf(buffer).front(), after);
    // A handle on a saved file cannot be backed up again.
    EXPECT_EQ(BackupEventLog(saved, QStringLiteral("C:\\x.evt")), ERROR_INVALID_HANDLE);
  }

  // A read before the clear fetched records ahead; none of them is handed out after it.
  QByteArray early;
  quint32 earlyRead = 0, earlyNeeded = 0;
  ASSERT_EQ(ReadEventLog(log, EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, 501, early, 200, earlyRead, earlyNeeded), ERROR_SUCCESS);
  EXPECT_EQ(ClearEventLog(log, QStringLiteral("C:\\WINDOWS\\before-clear.evt")), ERROR_SUCCESS);
  // Record 502 existed before the clear and would have been the next one; it must now count as out
  // of range.
  EXPECT_EQ(ReadEventLog(log, EVENTLOG_SEEK_READ | EVENTLOG_FORWARDS_READ, 502, early, 200, earlyRead, earlyNeeded), ERROR_INVALID_PARAMETER);
  // Both start at 1, so the zeros below must come from the calls.
  quint32 n = 1, oldest = 1;
  GetNumberOfEventLogRecords(log, n);
  GetOldestEventLogRecord(log, oldest);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(oldest, 0u);
  EventLog saved;
  // Clearing with a file name saves the records first, and that copy must open.
  EXPECT_EQ(OpenBackupEventLog(QStringLiteral("SRV1"), QStringLiteral("C:\\WINDOWS\\before-clear.evt"), saved), ERROR_SUCCESS);
  QByteArray buffer;
  quint32 read = 0, needed = 0;
  // On the emptied log a sequential read reports the end, where the seek above reports a bad
  // parameter.
  EXPECT_EQ(ReadEventLog(log, EVENTLOG_SEQUENTIAL_READ | EVENTLOG_FORWARDS_READ, 0, buffer, 4096, read, needed), ERROR_HANDLE_EOF);
}

TEST_F(ClassicLogs, SavedFilesOfThisComputer) {
  CORVANA_REQUIRE_SAMPLES();
  EventLog saved;
  // With no server and a path from the test machine, the file is read from the real disk and not
  // from the world.
  ASSERT_EQ(OpenBackupEventLog(QString(), test::samplesDir() + QStringLiteral("/evt/AppEvent.Evt"), saved), ERROR_SUCCESS);
  quint32 n = 0;
  GetNumberOfEventLogRecords(saved, n);
  // The number of records in the sample file; it has to change if the sample does.
  EXPECT_EQ(n, 121u);
  EXPECT_EQ(OpenBackupEventLog(QString(), QStringLiteral("/nonexistent/file.evt"), saved), ERROR_FILE_NOT_FOUND);
  // A log in the newer channel format exists but is no classic file, so it counts as corrupt and
  // not as missing.
  EXPECT_EQ(OpenBackupEventLog(QString(), test::samplesDir() + QStringLiteral("/evtx/system.evtx"), saved), ERROR_EVENTLOG_FILE_CORRUPT);
  // For a computer that cannot be reached, the network error is expected and not a missing file.
  EXPECT_EQ(OpenBackupEventLog(QStringLiteral("DOWN"), QStringLiteral("C:\\x.evt"), saved), ERROR_BAD_NETPATH);
}
