// Log information of channels of a small world and of saved log files: every
// fact EvtGetLogInfo gives, with its type.
#include "platform/eventlog/evtfile.h"
#include "platform/wevt/evtxwriter.h"
#include "platform/wevt/tests/testevents.h"
#include "platform/wevt/wevt.h"
#include "testsupport/testsupport.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::wevt;

namespace {

// Opens channels of a made-up world and log files saved in its directory, then asks EvtGetLogInfo
// for each property and compares type and value with a table. The channels are described as JSON
// and reached through a session on VISTA1. The saved files are made from the writers' bytes, with
// write time, flags and permissions set so that the expected answers are known beforehand. The
// closing checks cover the refusals: an unknown property, a missing channel or file, bad flags and
// a handle that is not a log.
constexpr quint64 kFrom1601 = 116444736000000000ULL;   // 100 ns units from 1601 to 1970
// A second is 10,000,000 units of 100 ns. For example, 1700000110 becomes 17000001100000000 and,
// with the offset added, 133444737100000000.
constexpr quint64 fileTime(qint64 seconds) { return quint64(seconds) * 10000000ULL + kFrom1601; }
// The size expected of every channel here that holds records: they are few enough for a single
// chunk.
constexpr quint64 kSmallChannelFile = kEvtxHeaderBlock + kEvtxChunkSize;

QJsonObject channel(const char* name, qint64 maxSize, qint64 retention, int records) {
  QJsonArray out;
  // Records are numbered from 41 and written at 1700000110, 1700000120 and so on. The generated
  // times differ from these, so a log time taken from the wrong field would not match the table.
  for (int n = 1; n <= records; ++n)
    out.append(QJsonObject{{"recordNumber", 40 + n}, {"timeGenerated", 1700000000 + n}, {"timeWritten", 1700000100 + 10 * n}, {"eventId", 7036},
                           {"source", "Service Control Manager"}, {"strings", QJsonArray{"Spooler", "running"}}});
  return QJsonObject{{"name", name}, {"kind", "channel"}, {"maxSize", maxSize}, {"retention", retention}, {"records", out}};
}

// A file of dir with bytes, last written at seconds since 1970.
QString savedFile(const QString& dir, const char* name, const QByteArray& bytes, qint64 writtenAt, bool readOnly) {
  const QString path = dir + QLatin1Char('/') + QLatin1String(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  // The data must reach the file before its time is set, or the write done on closing would
  // replace that time with the present one.
  f.flush();
  f.setFileTime(QDateTime::fromSecsSinceEpoch(writtenAt, Qt::UTC), QFileDevice::FileModificationTime);
  f.close();
  // Done last, once the content and time are in place. Only read permission is left, which is what
  // the read-only attribute in the table rests on.
  if (readOnly) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser);
  return path;
}

// bytes with the header's flags word (at offset) holding flag as well.
QByteArray withFlag(QByteArray bytes, int offset, quint8 flag) {
  // Changes one byte and keeps the bits already set in it, so flag has to lie in the low byte of
  // the little-endian word at offset.
  bytes[offset] = char(quint8(bytes[offset]) | flag);
  return bytes;
}

}  // namespace

TEST(LogInformation, ChannelsAndSavedFiles) {
  const test::World world(QJsonObject{
      {"local", QJsonObject{{"computer", "ADMIN01"}}},
      {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "6.0"}},
                               QJsonObject{{"name", "VISTA1"}, {"os", "6.1"},
                                           {"logs", QJsonArray{channel("System", 20971520, 0, 3),
                                                               channel("Kept", 65536, 4294967295LL, 2),   // keeps old events, past its size
                                                               channel("Roomy", 1048576, 604800, 1),
                                                               channel("Empty", 1048576, 0, 0)}}}}}});
  EVT_HANDLE session;
  ASSERT_EQ(EvtOpenSession(QStringLiteral("VISTA1"), session), ERROR_SUCCESS);

  const std::vector<EvtxRecord> records{testevents::everyTypeEvent(7), testevents::everyTypeEvent(8)};
  const QByteArray evtx = evtxFileBytes(records);
  std::vector<eventlog::EventRecord> classicRecords(3);
  // Numbers 11 to 13, so the oldest record differs from the count of three and the two cannot be
  // mixed up.
  for (quint32 i = 0; i < 3; ++i) classicRecords[i].recordNumber = 11 + i;
  const QByteArray evt = QByteArray::fromStdString(eventlog::evtFileBytes(classicRecords));
  const QString dir = world.dir();
  const QString plainFile = savedFile(dir, "plain.evtx", evtx, 1600000000, false);
  // The .evtx header's checksum covers its first 120 bytes, so a change at offset 120 does not
  // call for a new one. The full bit is 0x2 here, but 0x4 at offset 36 in the classic file below.
  const QString fullFile = savedFile(dir, "full.evtx", withFlag(evtx, 120, 0x2), 1600000100, true);
  const QString classicFile = savedFile(dir, "classic.evt", withFlag(evt, 36, 0x4), 1600000200, false);

  constexpr quint32 A = 0x20, RO = 0x1;   // archive, read-only
  // A channel with records is created at its first record's written time and last accessed and
  // written at its last one's. Kept is full because its retention is 4294967295 and its limit of
  // 65,536 bytes is below the 69,632 of a header and one chunk. System, with retention 0, is not
  // full, nor is Roomy, which is below its limit.
  struct Case {
    const char* what; QString path; quint32 flags;
    // A zero in created or accessed marks a time that cannot be known beforehand and is only held
    // against written. The empty channel's times are 1970, which is not zero in these units, so
    // they are compared exactly.
    quint64 created, accessed, written, size; quint32 attributes; quint64 count, oldest; bool full;
  } cases[] = {
      {"a channel", "System", EvtOpenChannelPath, fileTime(1700000110), fileTime(1700000130), fileTime(1700000130), kSmallChannelFile, A, 3, 41, false},
      {"a channel that keeps old events and is full", "Kept", EvtOpenChannelPath, fileTime(1700000110), fileTime(1700000120), fileTime(1700000120),
       kSmallChannelFile, A, 2, 41, true},
      {"a channel that keeps old events and has room", "Roomy", EvtOpenChannelPath, fileTime(1700000110), fileTime(1700000110), fileTime(1700000110),
       kSmallChannelFile, A, 1, 41, false},
      {"an empty channel", "Empty", EvtOpenChannelPath, kFrom1601, kFrom1601, kFrom1601, quint64(kEvtxHeaderBlock), A, 0, 0, false},
      {"a saved channel log", plainFile, EvtOpenFilePath, 0, 0, fileTime(1600000000), quint64(evtx.size()), A, 2, 7, false},
      {"a full, read-only one", fullFile, EvtOpenFilePath, 0, 0, fileTime(1600000100), quint64(evtx.size()), A | RO, 2, 7, true},
      {"a full saved classic log", classicFile, EvtOpenFilePath, 0, 0, fileTime(1600000200), quint64(evt.size()), A, 3, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EVT_HANDLE log;
    ASSERT_EQ(EvtOpenLog(c.flags == EvtOpenChannelPath ? session : EVT_HANDLE(), c.path, c.flags, log), ERROR_SUCCESS);
    struct Want { quint32 id; quint8 type; quint64 value; } wants[] = {
        {EvtLogCreationTime, EvtVarTypeFileTime, c.created}, {EvtLogLastAccessTime, EvtVarTypeFileTime, c.accessed},
        {EvtLogLastWriteTime, EvtVarTypeFileTime, c.written}, {EvtLogFileSize, EvtVarTypeUInt64, c.size},
        {EvtLogAttributes, EvtVarTypeUInt32, c.attributes}, {EvtLogNumberOfLogRecords, EvtVarTypeUInt64, c.count},
        {EvtLogOldestRecordNumber, EvtVarTypeUInt64, c.oldest}, {EvtLogFull, EvtVarTypeBoolean, c.full ? 1u : 0u},
    };
    for (const Want& w : wants) {
      Value v;
      ASSERT_EQ(EvtGetLogInfo(log, w.id, v), ERROR_SUCCESS) << w.id;
      // Checked apart from the value, since integer() gives just the number and would not tell a
      // 32-bit answer from a 64-bit one.
      EXPECT_EQ(v.type, w.type) << w.id;
      // A saved file's creation and last access are the file system's to tell
      // (reading it may count as an access): neither comes before its last write here.
      if (w.type == EvtVarTypeFileTime && !w.value) { EXPECT_GE(v.integer(), c.written) << w.id; }
      else EXPECT_EQ(v.integer(), w.value) << w.id;
    }
    Value v;
    // EvtLogFull is the last property, so the id after it is the first that must be refused, on
    // channels and files alike.
    EXPECT_EQ(EvtGetLogInfo(log, EvtLogFull + 1, v), ERROR_INVALID_PARAMETER);
  }

  EVT_HANDLE log;
  EXPECT_EQ(EvtOpenLog(session, QStringLiteral("Nope"), EvtOpenChannelPath, log), ERROR_EVT_CHANNEL_NOT_FOUND);
  EXPECT_EQ(EvtOpenLog({}, dir + QStringLiteral("/none.evtx"), EvtOpenFilePath, log), ERROR_FILE_NOT_FOUND);
  // 3 sets the channel and file flags together. The channel exists, so only the flags can be the
  // reason for the refusal.
  EXPECT_EQ(EvtOpenLog(session, QStringLiteral("System"), 3, log), ERROR_INVALID_PARAMETER);
  Value v;
  // The session is an open handle, but not one to a log, so it is refused for its kind.
  EXPECT_EQ(EvtGetLogInfo(session, EvtLogFileSize, v), ERROR_INVALID_HANDLE);
}
