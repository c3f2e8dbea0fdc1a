// The .evtx writer: events of every value type and shape read back as they
// were written, every sample rewritten reads the same, chunks fill and
// overflow into new ones with sound checksums, and events too big for a
// chunk are left out and counted.
#include "platform/wevt/evtxwriter.h"
#include "platform/eventlog/evtrecord.h"
#include "platform/wevt/classicevent_p.h"
#include "platform/wevt/tests/testevents.h"
#include "testsupport/testsupport.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace platform::wevt;

namespace {

// Writes events through the .evtx writer into memory, reads the bytes back with the file reader
// and compares both sides as rendered XML. readBack also hands over the header and the reader's
// problems, so the tests can judge the container as well as the events, while readFile loads the
// samples on disk that are to be rewritten. Most tests get their bytes from one evtxFileBytes
// call. The last drives the writer itself through open, add and finish, because it needs add's
// answers and the counts kept by the writer.
QString sample(const char* name) { return test::samplesDir() + QStringLiteral("/evtx/") + QString::fromLatin1(name) + QStringLiteral(".evtx"); }

struct ReadBack {
  std::vector<EvtxRecord> records;
  QStringList problems;
  EvtxHeader header;
};

// The bytes are taken by value because QBuffer works on a QByteArray it can change. When the file
// does not open, the result keeps its empty record list, so callers check the header or the record
// count before they trust a comparison.
ReadBack readBack(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  EvtxFileReader reader;
  ReadBack out;
  if (!reader.open(&buffer)) return out;
  out.header = reader.header();
  EvtxRecord r;
  while (reader.next(r)) out.records.push_back(r);
  // Asked for after the loop, so that anything the reader notes while going through the records is
  // included.
  out.problems = reader.problems();
  return out;
}

std::vector<EvtxRecord> readFile(const QString& path) {
  EvtxFileReader reader;
  std::vector<EvtxRecord> out;
  if (!reader.open(path)) return out;
  EvtxRecord r;
  while (reader.next(r)) out.push_back(r);
  return out;
}

QString xmlOf(const std::vector<EvtxRecord>& records) {
  QString out;
  // The record id and written time stand beside the event tree, not in what renderXml is given, so
  // they are put in front of it. Without them a wrong id or time in the record itself could go
  // unnoticed.
  for (const EvtxRecord& r : records) out += QStringLiteral("%1 %2\n").arg(r.recordId).arg(r.writtenTime) + renderXml(r.event, XmlStyle::Indented) + QLatin1Char('\n');
  return out;
}

}  // namespace

TEST(EvtxWriter, EveryValueTypeReadsBackAsWritten) {
  std::vector<EvtxRecord> records;
  for (quint64 id = 7; id < 12; ++id) records.push_back(testevents::everyTypeEvent(id));
  records.push_back(testevents::oddContentEvent(12));

  const ReadBack back = readBack(evtxFileBytes(records));
  ASSERT_TRUE(back.header.valid);
  EXPECT_TRUE(back.header.checksumOk);
  EXPECT_EQ(back.header.chunkCount, 1);
  // The ids run from 7 to 12, so the next one is 13: it follows the last id, not the number of
  // records, which is six.
  EXPECT_EQ(back.header.nextRecordId, 13u);
  EXPECT_EQ(back.header.majorVersion, 3);
  EXPECT_EQ(back.header.minorVersion, 1);
  EXPECT_TRUE(back.problems.isEmpty()) << back.problems.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(xmlOf(back.records).toStdString(), xmlOf(records).toStdString());
}

TEST(EvtxWriter, AnArrayValueStandsForOneElementPerItem) {
  QString strings = QStringLiteral("one");
  // Each string of the array ends with a null, the last one too. The closing null does not open a
  // third, empty item: two Data elements are expected.
  strings += QChar(0);
  strings += QStringLiteral("two");
  strings += QChar(0);
  // The array bit is combined with the type of the items. The hex bytes are three little-endian
  // 16-bit numbers, 1, 2 and 3, and the element around the value is repeated for each item.
  const Node event = elementNode(QStringLiteral("Event"), {elementNode(QStringLiteral("EventData"), {
      elementNode(QStringLiteral("Data"), {textNode(Value{quint8(EvtVarTypeString | EVT_VARIANT_TYPE_ARRAY), Value::ofString(strings).bytes})}),
      elementNode(QStringLiteral("Number"), {textNode(testevents::bytesOf(EvtVarTypeUInt16 | EVT_VARIANT_TYPE_ARRAY, QByteArray::fromHex("010002000300")))})})});
  const ReadBack back = readBack(evtxFileBytes({EvtxRecord{1, 1, event}}));
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(renderXml(back.records[0].event, XmlStyle::Platform).toStdString(),
            "<Event><EventData><Data>one</Data><Data>two</Data><Number>1</Number><Number>2</Number><Number>3</Number></EventData></Event>");
}

TEST(EvtxWriter, SamplesRewrittenReadTheSame) {
  CORVANA_REQUIRE_SAMPLES();
  for (const char* name : {"Application_no_crc32", "Microsoft-Windows-HelloForBusiness%4Operational", "new-user-security", "sysmon", "system", "sample_with_a_bad_chunk_magic"}) {
    const std::vector<EvtxRecord> original = readFile(sample(name));
    // readFile gives an empty list for a file it cannot open, and two empty lists would compare as
    // equal further down.
    ASSERT_FALSE(original.empty()) << name;
    const ReadBack back = readBack(evtxFileBytes(original));
    EXPECT_TRUE(back.problems.isEmpty()) << name << ": " << back.problems.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(back.records.size(), original.size()) << name;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, here whole logs, on a
    // mismatch.
    EXPECT_TRUE(xmlOf(back.records) == xmlOf(original)) << name;
  }
}

TEST(EvtxWriter, FullChunksOverflowIntoNewOnes) {
  std::vector<EvtxRecord> records;
  for (quint64 id = 1; id <= 1000; ++id) {
    EvtxRecord r{id, 130000000000000000ull + id, classicEvent({}, QStringLiteral("Application"))};
    // The text is repeated 1 to 40 times, once for id 40 and 40 times for id 39, so records differ
    // in size and chunks do not all fill up after the same number of them.
    r.event.children.back().children.push_back(
        elementNode(QStringLiteral("Data"), {textNode(Value::ofString(QStringLiteral("record %1 ").arg(id).repeated(int(id % 40) + 1)))}));
    records.push_back(r);
  }
  const QByteArray bytes = evtxFileBytes(records);
  const ReadBack back = readBack(bytes);
  // An assertion that ends the test, since the lines below read and change bytes inside the second
  // chunk. More than two chunks also means that the second is not the last.
  ASSERT_GT(back.header.chunkCount, 2);
  EXPECT_EQ(bytes.size(), kEvtxHeaderBlock + back.header.chunkCount * kEvtxChunkSize);
  EXPECT_EQ(back.header.lastChunk, quint64(back.header.chunkCount - 1));
  EXPECT_TRUE(back.problems.isEmpty()) << back.problems.join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(back.records.size(), records.size());
  EXPECT_TRUE(xmlOf(back.records) == xmlOf(records));
  // Each chunk names its first and last record and defines the template it uses anew.
  const char* second = bytes.constData() + kEvtxHeaderBlock + kEvtxChunkSize;
  // Offset 24 of a chunk holds its first record id and offset 32 its last. The last id of chunk 0
  // plus one must be the first of chunk 1, so no record is lost or doubled where the chunks meet.
  const quint64 firstOfSecond = qFromLittleEndian<quint64>(second + 24);
  EXPECT_EQ(qFromLittleEndian<quint64>(bytes.constData() + kEvtxHeaderBlock + 32) + 1, firstOfSecond);
  // A flipped byte in a record is caught by its chunk's checksum.
  QByteArray bad = bytes;
  // Records start 512 bytes into a chunk, so byte 600 lies in the records and not in the chunk's
  // header. The problem text counts chunks from zero, which makes the second one chunk 1.
  const qsizetype flipped = kEvtxHeaderBlock + kEvtxChunkSize + 600;
  bad[flipped] = char(bad[flipped] ^ 1);
  EXPECT_TRUE(readBack(bad).problems.contains(QStringLiteral("chunk 1: records checksum does not match")));
}

TEST(EvtxWriter, EventsTooBigForAChunkAreLeftOutAndCounted) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadWrite);
  EvtxFileWriter writer;
  ASSERT_TRUE(writer.open(&buffer));
  auto withData = [](quint64 id, int chars) {
    return EvtxRecord{id, 1, elementNode(QStringLiteral("Event"), {elementNode(QStringLiteral("Data"), {textNode(Value::ofString(QString(chars, QLatin1Char('x'))))})})};
  };
  EXPECT_TRUE(writer.add(withData(1, 10)));
  EXPECT_FALSE(writer.add(withData(2, 40000)));   // 80,000 bytes of text
  EXPECT_TRUE(writer.add(withData(3, 30000)));    // fits, in the same chunk
  EXPECT_TRUE(writer.add(withData(4, 30000)));    // a chunk of its own
  EXPECT_TRUE(writer.finish());
  EXPECT_EQ(writer.skipped(), 1);
  // Records 1 and 3 share the first chunk, the latter with 60,000 bytes of text. Record 4 needs as
  // much again and starts the second. The refused record takes up no chunk.
  EXPECT_EQ(writer.chunks(), 2);
  const ReadBack back = readBack(bytes);
  ASSERT_EQ(back.records.size(), 3u);
  // The ids read back are 1, 3 and 4: a left-out event leaves a gap and the later ones keep their
  // numbers.
  EXPECT_EQ(back.records[2].recordId, 4u);
  // No events at all: a header without chunks.
  const ReadBack empty = readBack(evtxFileBytes(std::vector<EvtxRecord>{}));
  // An empty record list would also come from a file that did not open, so the header has to be
  // valid as well.
  EXPECT_TRUE(empty.header.valid && empty.header.checksumOk);
  EXPECT_TRUE(empty.records.empty());
}
