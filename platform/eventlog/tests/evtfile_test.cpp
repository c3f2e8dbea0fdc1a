// The .evt reader and writer: the sample read field by field as the reference
// reader gives it, the writer's files read back whole, and damaged files read
// as far as they are sound.
#include "platform/eventlog/evtqt.h"
#include "testsupport/testsupport.h"
#include "tools/corvana-evtdump/exportform.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace platform::eventlog;

namespace {

QString sample() { return test::samplesDir() + QStringLiteral("/evt/AppEvent.Evt"); }

std::string readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

std::vector<EventRecord> recordsOf(EvtFileReader& reader) {
  std::vector<EventRecord> out;
  EventRecord r;
  while (reader.next(r)) out.push_back(r);
  return out;
}

std::vector<EventRecord> recordsOf(const std::string& bytes) {
  EvtFileReader reader;
  reader.open(bytes.data(), bytes.size());
  return recordsOf(reader);
}

// The same bytes read from a file on disk.
std::vector<EventRecord> recordsOnDisk(const std::string& bytes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("saved.evt"));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) return {};
  f.close();
  EvtFileReader reader;
  if (!openEvtFile(reader, path)) return {};
  return recordsOf(reader);
}

// The records in the reference reader's export form.
std::string exportText(const std::vector<EventRecord>& records) {
  std::string out;
  for (const EventRecord& r : records) evtdump::appendClassicExport(out, r);
  return out;
}

EventRecord made(quint32 number, const QString& text) {
  EventRecord r;
  r.recordNumber = number;
  r.timeGenerated = r.timeWritten = 1600000000 + number;
  r.eventId = 0xC0000000u | number;
  r.eventType = EVENTLOG_ERROR_TYPE;
  r.category = quint16(number % 7);
  r.source = QStringLiteral("Source%1").arg(number).toStdU16String();
  r.computer = u"SRV1";
  if (number % 2) r.sid = sidBytes(QStringLiteral("S-1-5-21-1-2-3-%1").arg(1000 + number)).toStdString();
  r.strings = {text.toStdU16String(), u"", u"ünïcødé"};
  if (number % 3) r.data = std::string(number % 11, char(number));
  return r;
}

void expectSame(const EventRecord& a, const EventRecord& b) {
  EXPECT_EQ(encodeRecord(a), encodeRecord(b)) << a.recordNumber;
}

}  // namespace

TEST(EvtFile, SampleReadsAsTheReferenceReaderGivesIt) {
  CORVANA_REQUIRE_SAMPLES();
  const std::vector<EventRecord> records = recordsOf(readAll(sample()));
  ASSERT_EQ(records.size(), 121u);
  const std::string golden = readAll(test::sourceDir() + QStringLiteral("/platform/eventlog/tests/golden/AppEvent.evtexport.txt"));
  EXPECT_EQ(exportText(records), golden);
}

TEST(EvtFile, StreamsFromDisk) {
  CORVANA_REQUIRE_SAMPLES();
  EvtFileReader reader;
  ASSERT_TRUE(openEvtFile(reader, sample()));
  EXPECT_TRUE(reader.header().valid);
  int n = 0;
  EventRecord r;
  std::uint64_t offset = 0, first = 0;
  while (reader.next(r, &offset)) {
    if (++n == 1) first = offset;
  }
  EXPECT_EQ(n, 121);
  ASSERT_TRUE(reader.recordAt(first, r));
  EXPECT_EQ(r.recordNumber, 1u);
  EXPECT_FALSE(reader.recordAt(first + 4, r));
  EXPECT_FALSE(openEvtFile(reader, QStringLiteral("/nonexistent/x.evt")));
  EXPECT_FALSE(openEvtFile(reader, test::sourceDir()));   // a directory
}

TEST(EvtFile, WrittenFilesReadBackWhole) {
  std::vector<EventRecord> records;
  for (quint32 i = 40; i < 140; ++i) records.push_back(made(i, QStringLiteral("text %1").arg(i)));
  const std::string bytes = evtFileBytes(records, 604800);
  const std::vector<EventRecord> back = recordsOf(bytes);
  ASSERT_EQ(back.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) expectSame(back[i], records[i]);
  EXPECT_TRUE(recordsOf(evtFileBytes({})).empty());
}

TEST(EvtFile, ReadsARingThatWrapsPastTheEndOfTheFile) {
  std::vector<EventRecord> records;
  for (quint32 i = 1; i <= 20; ++i) records.push_back(made(i, QStringLiteral("r%1").arg(i)));
  const std::string bytes = evtFileBytes(records);
  // Rotate the ring (records and end record) so that its last 100 bytes come first.
  const std::string header = bytes.substr(0, 0x30);
  std::string ring = bytes.substr(0x30);
  const size_t cut = ring.size() - 100;
  ring = ring.substr(cut) + ring.substr(0, cut);
  std::string wrapped = header + ring;
  qToLittleEndian<quint32>(0x30 + 100, wrapped.data() + 16);   // the oldest record, now 100 bytes into the ring
  for (const std::vector<EventRecord>& back : {recordsOf(wrapped), recordsOnDisk(wrapped)}) {
    ASSERT_EQ(back.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) expectSame(back[i], records[i]);
  }
}

// Read from disk through a window of the file, records that straddle the
// window's edge and a ring larger than the window read as from memory.
TEST(EvtFile, FilesOnDiskReadAsTheirBytes) {
  std::vector<EventRecord> records;
  for (quint32 i = 1; i <= 1000; ++i) records.push_back(made(i, QString(int(i % 97), QLatin1Char('x'))));
  const std::string bytes = evtFileBytes(records);
  ASSERT_GT(bytes.size(), size_t(3 << 16));
  const std::vector<EventRecord> back = recordsOnDisk(bytes);
  ASSERT_EQ(back.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) expectSame(back[i], records[i]);
}

TEST(EvtFile, DamagedFilesGiveTheirSoundRecords) {
  CORVANA_REQUIRE_SAMPLES();
  const std::string good = readAll(sample());
  // Truncated copies: the records wholly inside the cut, and nothing else.
  for (size_t cut : {size_t(0), size_t(20), size_t(0x30), size_t(0x31), size_t(4000), size_t(20000), good.size() - 1}) {
    const std::vector<EventRecord> got = recordsOf(good.substr(0, cut));
    EXPECT_LE(got.size(), 121u) << cut;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].recordNumber, i + 1) << cut;
  }
  // A flipped byte in the second record's signature: that record alone is lost.
  std::string flipped = good;
  const quint32 second = 0x30 + qFromLittleEndian<quint32>(good.data() + 0x30);
  flipped[second + 5] = char(flipped[second + 5] ^ 0x40);
  std::vector<EventRecord> got = recordsOf(flipped);
  ASSERT_EQ(got.size(), 120u);
  EXPECT_EQ(got[0].recordNumber, 1u);
  EXPECT_EQ(got[1].recordNumber, 3u);
  // A length that points past the record, and one that is huge: skipped, never read outside.
  for (quint32 length : {0x7FFFFFF0u, 0x100u, 0u}) {
    std::string bad = good;
    qToLittleEndian<quint32>(length, bad.data() + second);
    got = recordsOf(bad);
    EXPECT_EQ(got.size(), 120u) << length;
  }
  // Flipped bytes everywhere, one at a time over the first records: never more records than there are.
  for (size_t at = 0x30; at < 0x600; at += 7) {
    std::string bad = good;
    bad[at] = char(bad[at] ^ 0xFF);
    EXPECT_LE(recordsOf(bad).size(), 121u);
  }
}

TEST(EvtRecord, RefusesRecordsThatDoNotHoldTogether) {
  const std::string good = encodeRecord(made(7, QStringLiteral("seven")));
  EventRecord r;
  ASSERT_TRUE(parseRecord(good, r));
  ASSERT_EQ(r.strings.size(), 3u);
  EXPECT_EQ(r.strings[0], u"seven");
  EXPECT_EQ(sidText(QByteArray::fromStdString(r.sid)), QStringLiteral("S-1-5-21-1-2-3-1007"));
  struct Case { const char* what; size_t at; quint32 value; } cases[] = {
      {"length beyond the bytes", 0, quint32(good.size() + 4)},
      {"closing length differs", good.size() - 4, 12},
      {"string offset outside", 36, 0xFFFFFF00u},
      {"SID beyond the record", 40, 0x10000},
      {"data offset outside", 52, quint32(good.size())},
      {"signature", 4, 0x12345678},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    qToLittleEndian<quint32>(c.value, bad.data() + c.at);
    EXPECT_FALSE(parseRecord(bad, r)) << c.what;
  }
  // Too many strings for the bytes: the text runs out.
  std::string many = good;
  qToLittleEndian<quint16>(500, many.data() + 26);
  EXPECT_FALSE(parseRecord(many, r));
  EXPECT_FALSE(parseRecord(good.substr(0, 40), r));
}

// A string count of 0xFFFF says nothing: the strings are those the offsets hold.
TEST(EvtRecord, AStringCountOfAllOnesKeepsTheStringsThere) {
  for (const bool withData : {false, true}) {
    EventRecord written = made(withData ? 5 : 6, QStringLiteral("five"));
    ASSERT_EQ(written.data.empty(), !withData);
    std::string bytes = encodeRecord(written);
    qToLittleEndian<quint16>(0xFFFF, bytes.data() + 26);
    EventRecord r;
    ASSERT_TRUE(parseRecord(bytes, r)) << withData;
    EXPECT_EQ(r.strings, written.strings) << withData;
    EXPECT_EQ(r.data, written.data) << withData;
  }
}

TEST(EvtRecord, SidTexts) {
  for (const char* text : {"S-1-5-18", "S-1-5-21-4294967295-1-2-500", "S-1-1-0", "S-1-0x100000000000-5"}) {
    EXPECT_EQ(sidText(sidBytes(QString::fromLatin1(text))), QString::fromLatin1(text));
  }
  EXPECT_TRUE(sidBytes(QStringLiteral("not a sid")).isEmpty());
  EXPECT_TRUE(sidText(QByteArray("\x01\x05\x00", 3)).isEmpty());
}
