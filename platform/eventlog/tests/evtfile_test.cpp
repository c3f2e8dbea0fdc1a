// The .evt reader and writer: the sample read field by field as the reference
// reader gives it, the writer's files read back whole, and damaged files read
// as far as they are sound.
#include "platform/eventlog/evtfile.h"
#include "testsupport/testsupport.h"
#include "tools/corvana-evtdump/exportform.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace platform::eventlog;

namespace {

QString sample() { return test::samplesDir() + QStringLiteral("/evt/AppEvent.Evt"); }

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<EventRecord> recordsOf(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  EvtFileReader reader;
  reader.open(&buffer);
  std::vector<EventRecord> out;
  EventRecord r;
  while (reader.next(r)) out.push_back(r);
  return out;
}

// The records in the reference reader's export form.
QString exportText(const std::vector<EventRecord>& records) {
  QByteArray out;
  for (const EventRecord& r : records) evtdump::appendClassicExport(out, r);
  return QString::fromUtf8(out);
}

EventRecord made(quint32 number, const QString& text) {
  EventRecord r;
  r.recordNumber = number;
  r.timeGenerated = r.timeWritten = 1600000000 + number;
  r.eventId = 0xC0000000u | number;
  r.eventType = EVENTLOG_ERROR_TYPE;
  r.category = quint16(number % 7);
  r.source = QStringLiteral("Source%1").arg(number);
  r.computer = QStringLiteral("SRV1");
  if (number % 2) r.sid = sidBytes(QStringLiteral("S-1-5-21-1-2-3-%1").arg(1000 + number));
  r.strings = {text, QString(), QStringLiteral("ünïcødé")};
  if (number % 3) r.data = QByteArray(int(number % 11), char(number));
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
  const QByteArray golden = readAll(test::sourceDir() + QStringLiteral("/platform/eventlog/tests/golden/AppEvent.evtexport.txt"));
  EXPECT_EQ(exportText(records).toUtf8(), golden);
}

TEST(EvtFile, StreamsFromDisk) {
  CORVANA_REQUIRE_SAMPLES();
  EvtFileReader reader;
  ASSERT_TRUE(reader.open(sample()));
  EXPECT_TRUE(reader.header().valid);
  int n = 0;
  EventRecord r;
  quint64 offset = 0, first = 0;
  while (reader.next(r, &offset)) {
    if (++n == 1) first = offset;
  }
  EXPECT_EQ(n, 121);
  ASSERT_TRUE(reader.recordAt(first, r));
  EXPECT_EQ(r.recordNumber, 1u);
  EXPECT_FALSE(reader.recordAt(first + 4, r));
  EXPECT_FALSE(EvtFileReader().open(QStringLiteral("/nonexistent/x.evt")));
}

TEST(EvtFile, WrittenFilesReadBackWhole) {
  std::vector<EventRecord> records;
  for (quint32 i = 40; i < 140; ++i) records.push_back(made(i, QStringLiteral("text %1").arg(i)));
  const QByteArray bytes = evtFileBytes(records, 604800);
  const std::vector<EventRecord> back = recordsOf(bytes);
  ASSERT_EQ(back.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) expectSame(back[i], records[i]);
  EXPECT_TRUE(recordsOf(evtFileBytes({})).empty());
}

TEST(EvtFile, ReadsARingThatWrapsPastTheEndOfTheFile) {
  std::vector<EventRecord> records;
  for (quint32 i = 1; i <= 20; ++i) records.push_back(made(i, QStringLiteral("r%1").arg(i)));
  QByteArray bytes = evtFileBytes(records);
  // Rotate the ring (records and end record) so that its last 100 bytes come first.
  const QByteArray header = bytes.left(0x30);
  QByteArray ring = bytes.mid(0x30);
  const qsizetype cut = ring.size() - 100;
  ring = ring.mid(cut) + ring.left(cut);
  QByteArray wrapped = header + ring;
  qToLittleEndian<quint32>(0x30 + 100, wrapped.data() + 16);   // the oldest record, now 100 bytes into the ring
  const std::vector<EventRecord> back = recordsOf(wrapped);
  ASSERT_EQ(back.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) expectSame(back[i], records[i]);
}

TEST(EvtFile, DamagedFilesGiveTheirSoundRecords) {
  CORVANA_REQUIRE_SAMPLES();
  const QByteArray good = readAll(sample());
  // Truncated copies: the records wholly inside the cut, and nothing else.
  for (qsizetype cut : {qsizetype(0), qsizetype(20), qsizetype(0x30), qsizetype(0x31), qsizetype(4000), qsizetype(20000), good.size() - 1}) {
    const std::vector<EventRecord> got = recordsOf(good.left(cut));
    EXPECT_LE(got.size(), 121u) << cut;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].recordNumber, i + 1) << cut;
  }
  // A flipped byte in the second record's signature: that record alone is lost.
  QByteArray flipped = good;
  const quint32 second = 0x30 + qFromLittleEndian<quint32>(good.constData() + 0x30);
  flipped[second + 5] = char(flipped[second + 5] ^ 0x40);
  std::vector<EventRecord> got = recordsOf(flipped);
  ASSERT_EQ(got.size(), 120u);
  EXPECT_EQ(got[0].recordNumber, 1u);
  EXPECT_EQ(got[1].recordNumber, 3u);
  // A length that points past the record, and one that is huge: skipped, never read outside.
  for (quint32 length : {0x7FFFFFF0u, 0x100u, 0u}) {
    QByteArray bad = good;
    qToLittleEndian<quint32>(length, bad.data() + second);
    got = recordsOf(bad);
    EXPECT_EQ(got.size(), 120u) << length;
  }
  // Flipped bytes everywhere, one at a time over the first records: never more records than there are.
  for (qsizetype at = 0x30; at < 0x600; at += 7) {
    QByteArray bad = good;
    bad[at] = char(bad[at] ^ 0xFF);
    EXPECT_LE(recordsOf(bad).size(), 121u);
  }
}

TEST(EvtRecord, RefusesRecordsThatDoNotHoldTogether) {
  const QByteArray good = encodeRecord(made(7, QStringLiteral("seven")));
  EventRecord r;
  ASSERT_TRUE(parseRecord(good, r));
  EXPECT_EQ(r.strings.value(0), QStringLiteral("seven"));
  EXPECT_EQ(sidText(r.sid), QStringLiteral("S-1-5-21-1-2-3-1007"));
  struct Case { const char* what; qsizetype at; quint32 value; } cases[] = {
      {"length beyond the bytes", 0, quint32(good.size() + 4)},
      {"closing length differs", good.size() - 4, 12},
      {"string offset outside", 36, 0xFFFFFF00u},
      {"SID beyond the record", 40, 0x10000},
      {"data offset outside", 52, quint32(good.size())},
      {"signature", 4, 0x12345678},
  };
  for (const Case& c : cases) {
    QByteArray bad = good;
    qToLittleEndian<quint32>(c.value, bad.data() + c.at);
    EXPECT_FALSE(parseRecord(bad, r)) << c.what;
  }
  // Too many strings for the bytes: the text runs out.
  QByteArray many = good;
  qToLittleEndian<quint16>(500, many.data() + 26);
  EXPECT_FALSE(parseRecord(many, r));
  EXPECT_FALSE(parseRecord(good.left(40), r));
}

TEST(EvtRecord, SidTexts) {
  for (const char* text : {"S-1-5-18", "S-1-5-21-4294967295-1-2-500", "S-1-1-0", "S-1-0x100000000000-5"}) {
    EXPECT_EQ(sidText(sidBytes(QString::fromLatin1(text))), QString::fromLatin1(text));
  }
  EXPECT_TRUE(sidBytes(QStringLiteral("not a sid")).isEmpty());
  EXPECT_TRUE(sidText(QByteArray("\x01\x05\x00", 3)).isEmpty());
}
