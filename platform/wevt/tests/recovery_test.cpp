// Recovered and damaged .evtx files, built from the writer's own chunks: blank
// chunks in the middle of a file, past the header's count or inside it, and a
// damaged record inside a chunk. The reader reads every sound chunk to the
// end of the file and every whole record after a damaged one.
#include "platform/wevt/evtxfile.h"
#include "platform/wevt/evtxreader.h"
#include "platform/wevt/evtxwriter.h"
#include "platform/wevt/tests/testevents.h"
#include "testsupport/testsupport.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace platform::wevt;

namespace {

constexpr qsizetype kHeader = 4096, kChunk = 65536, kRecords = 512;

EvtxRecord smallEvent(quint64 id) {
  const Node system = elementNode(QStringLiteral("System"), {elementNode(QStringLiteral("EventRecordID"), {textNode(Value::ofInteger(EvtVarTypeUInt64, id))})});
  const Node data = elementNode(QStringLiteral("Data"), {textNode(Value::ofString(QStringLiteral("message %1").arg(id)))},
                                {attributeOf(QStringLiteral("Name"), Value::ofString(QStringLiteral("Text")))});
  return EvtxRecord{id, 130269709599735000ull + id * 10000000ull,
                    elementNode(QStringLiteral("Event"), {system, elementNode(QStringLiteral("EventData"), {data})})};
}

// A file of one chunk holding five records numbered from first.
QByteArray fileOfFive(quint64 first) {
  std::vector<EvtxRecord> records;
  for (quint64 id = first; id < first + 5; ++id) records.push_back(smallEvent(id));
  return evtxFileBytes(records);
}

// The file header of file, saying it holds count chunks, its checksum made again.
QByteArray headerCounting(const QByteArray& file, quint16 count) {
  QByteArray h = file.left(kHeader);
  qToLittleEndian<quint64>(count - 1, h.data() + 16);
  qToLittleEndian<quint16>(count, h.data() + 42);
  qToLittleEndian<quint32>(crc32(h.constData(), 120), h.data() + 124);
  return h;
}

struct Reading {
  QByteArray text;   // what the golden file holds: the ids read, then the last five records
  int records = 0;
  QStringList problems;
};

Reading readAll(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  EvtxFileReader reader;
  Reading out;
  if (!reader.open(&buffer)) return out;
  std::vector<EvtxRecord> records;
  EvtxRecord r;
  while (reader.next(r)) records.push_back(r);
  out.records = int(records.size());
  out.problems = reader.problems();
  QString ids = QStringLiteral("records:");
  for (const EvtxRecord& rec : records) ids += QLatin1Char(' ') + QString::number(rec.recordId);
  QString text = ids + QLatin1Char('\n');
  for (size_t i = records.size() < 5 ? 0 : records.size() - 5; i < records.size(); ++i)
    text += QStringLiteral("\n%1 %2\n").arg(records[i].recordId).arg(records[i].writtenTime) + renderXml(records[i].event, XmlStyle::Indented);
  out.text = text.toUtf8();
  return out;
}

QByteArray golden(const char* name) {
  QFile f(test::sourceDir() + QStringLiteral("/platform/wevt/tests/golden/") + QString::fromLatin1(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing golden file>");
}

}  // namespace

// Chunks 0 to 9 and 12 sound, 10 and 11 all zeros, as a recovered or
// shadow-copied file often is; its header counts ten chunks, or all thirteen.
TEST(EvtxRecovery, BlankChunksInTheMiddleAreReadPastToTheEnd) {
  QByteArray chunks;
  for (int i = 0; i < 13; ++i)
    chunks += i == 10 || i == 11 ? QByteArray(kChunk, '\0') : fileOfFive(quint64(1 + 5 * i)).mid(kHeader, kChunk);
  struct Case {
    quint16 headerCount;
    QStringList problems;
  } cases[] = {
      {10, {}},   // chunks past the count that were never written pass quietly
      {13, {QStringLiteral("chunk 10: blank"), QStringLiteral("chunk 11: blank")}},
  };
  for (const Case& c : cases) {
    const Reading r = readAll(headerCounting(fileOfFive(1), c.headerCount) + chunks);
    EXPECT_EQ(r.records, 55) << c.headerCount;
    EXPECT_EQ(r.problems, c.problems) << c.headerCount;
    EXPECT_EQ(r.text.toStdString(), golden("recovered-blank-chunks.txt").toStdString()) << c.headerCount;
  }
}

// A record whose size reads zero, reads too large, or whose closing copy of
// its size is damaged: the reader goes on at the next whole record.
TEST(EvtxRecovery, ADamagedRecordIsPassedToTheNextWholeOne) {
  const QByteArray good = fileOfFive(21);
  const qsizetype second = kHeader + kRecords + qFromLittleEndian<quint32>(good.constData() + kHeader + kRecords + 4);
  const quint32 secondSize = qFromLittleEndian<quint32>(good.constData() + second + 4);
  struct Case {
    const char* what;
    qsizetype at;
    quint32 value;
  } cases[] = {
      {"size zero", second + 4, 0},
      {"size too large", second + 4, 0x00FFFF00},
      {"size past the chunk", second + 4, secondSize + 8},
      {"closing size damaged", second + secondSize - 4, 0x2a2a},
  };
  const QString damaged = QStringLiteral("chunk 0: damaged record at offset %1; read on from offset %2")
                              .arg(second - kHeader)
                              .arg(second - kHeader + secondSize);
  for (const Case& c : cases) {
    QByteArray bad = good;
    qToLittleEndian<quint32>(c.value, bad.data() + c.at);
    const Reading r = readAll(bad);
    EXPECT_EQ(r.records, 4) << c.what;
    EXPECT_TRUE(r.problems.contains(damaged)) << c.what << ": " << r.problems.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.text.toStdString(), golden("recovered-damaged-record.txt").toStdString()) << c.what;
  }
  // Only garbage after it: the rest of the chunk is passed over, and said so.
  QByteArray last = good;
  const qsizetype recordsEnd = kHeader + qsizetype(qFromLittleEndian<quint32>(good.constData() + kHeader + 48));
  qToLittleEndian<quint32>(0, last.data() + second + 4);
  for (qsizetype at = second + 8; at < recordsEnd; ++at) last[at] = '\x7f';
  const Reading r = readAll(last);
  EXPECT_EQ(r.records, 1);
  EXPECT_TRUE(r.problems.contains(QStringLiteral("chunk 0: damaged record at offset %1; no whole record follows it").arg(second - kHeader)))
      << r.problems.join(QLatin1Char('|')).toStdString();
}
