// The .evtx reader: every sample rendered as the reference reader renders it,
// damaged files read as far as they are sound, and hostile bytes refused.
#include "platform/wevt/evtxfile.h"
#include "platform/wevt/evtxwriter.h"
#include "platform/wevt/tests/testevents.h"
#include "testsupport/testsupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::wevt;

namespace {

QString sample(const char* name) { return test::samplesDir() + QStringLiteral("/evtx/") + QString::fromLatin1(name) + QStringLiteral(".evtx"); }

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every record as the reference reader's XML export shows it: written
// straight from the templates, or (tree) through each record's element tree.
QByteArray exportXml(EvtxFileReader& reader, int* count = nullptr, bool tree = false) {
  QString out;
  int n = 0;
  EvtxRecord r;
  EvtxRecordXml x;
  while (tree ? reader.next(r) : reader.nextXml(x, XmlStyle::Indented)) {
    out += (tree ? renderXml(r.event, XmlStyle::Indented) : x.xml) + QStringLiteral("\n\n");
    ++n;
  }
  if (count) *count = n;
  return out.toUtf8();
}

// The export of bytes, the same through both ways of writing it.
QByteArray exportOf(QByteArray bytes, int* count = nullptr, QStringList* problems = nullptr) {
  QByteArray xml[2];
  for (bool tree : {false, true}) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EvtxFileReader reader;
    if (!reader.open(&buffer)) return {};
    xml[tree] = exportXml(reader, tree ? nullptr : count, tree);
    if (problems && !tree) *problems = reader.problems();
  }
  EXPECT_EQ(xml[0].toStdString(), xml[1].toStdString());
  return xml[0];
}

}  // namespace

// One difference is kept on purpose: the reference reader shows the one-character
// value "\n" of Application_no_crc32's record 441 as an empty element; it is
// a line break, and its golden file shows it as one. The reference reader
// gives up on MSExchange_Management_wec, a forwarded event whose elements
// stand outside any template without dependency identifiers: its golden file
// is our reading in the same form.
TEST(EvtxFile, SmallSamplesRenderAsTheReferenceReaderDoes) {
  CORVANA_REQUIRE_SAMPLES();
  for (const char* name : {"Application_no_crc32", "Microsoft-Windows-HelloForBusiness%4Operational", "new-user-security", "MSExchange_Management_wec"}) {
    const QByteArray golden = readAll(test::sourceDir() + QStringLiteral("/platform/wevt/tests/golden/") + QString::fromLatin1(name) + QStringLiteral(".evtxexport.xml"));
    ASSERT_FALSE(golden.isEmpty()) << name;
    EXPECT_EQ(exportOf(readAll(sample(name))).toStdString(), golden.toStdString()) << name;
  }
}

TEST(EvtxFile, LargeSamplesRenderAsTheReferenceReaderDoes) {
  CORVANA_REQUIRE_SAMPLES();
  // The reference reader's export of these files is large: its digest stands for it.
  struct Case { const char* name; int records; const char* sha256; } cases[] = {
      {"sysmon", 358, "3f757c45eb6c3743d4f32edd2ee67145dcd3f5028bbfe14ab34db5c2beccba6c"},
      {"system", 1881, "c77d933a53e9d1ed0acdff6c1a4d9520f48feecb75ee5cd9f0b4ac5b223ab00d"},
      // The reference reader's export of its allocated records (267), and the 31
      // that follow a damaged record in chunk 7, which its recovery mode reads
      // as they are read here.
      {"sample_with_a_bad_chunk_magic", 298, "195c103d63d26d0905a03f628f4633615160adba8af134c4c75e7e77ffa6a885"},
  };
  for (const Case& c : cases) {
    int count = 0;
    const QByteArray xml = exportOf(readAll(sample(c.name)), &count);
    EXPECT_EQ(count, c.records) << c.name;
    EXPECT_EQ(QCryptographicHash::hash(xml, QCryptographicHash::Sha256).toHex(), QByteArray(c.sha256)) << c.name;
  }
}

TEST(EvtxFile, ABadChunkIsSkippedAndTheRestRead) {
  CORVANA_REQUIRE_SAMPLES();
  EvtxFileReader reader;
  ASSERT_TRUE(reader.open(sample("sample_with_a_bad_chunk_magic")));
  int count = 0;
  exportXml(reader, &count);
  EXPECT_EQ(count, 298);
  EXPECT_TRUE(reader.problems().contains(QStringLiteral("chunk 1: blank"))) << reader.problems().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(reader.problems().contains(QStringLiteral("chunk 7: damaged record at offset 7784; read on from offset 25040")))
      << reader.problems().join(QLatin1Char('|')).toStdString();
}

// Records in templates and a record whose elements stand outside any template.
TEST(EvtxFile, DamagedCopiesNeverReadOutside) {
  CORVANA_REQUIRE_SAMPLES();
  struct Case { const char* name; int records; } cases[] = {{"new-user-security", 4}, {"MSExchange_Management_wec", 1}};
  for (const Case& c : cases) {
    const QByteArray good = readAll(sample(c.name));
    int all = 0;
    exportOf(good, &all);
    ASSERT_EQ(all, c.records) << c.name;
    for (qsizetype cut : {qsizetype(0), qsizetype(100), qsizetype(4096), qsizetype(4096 + 600), qsizetype(30000), good.size() - 1}) {
      int count = -1;
      exportOf(good.left(cut), &count);
      EXPECT_LE(count, all) << c.name << " " << cut;
    }
    // Flipped bytes through the records and the chunk header.
    for (qsizetype at = 4096; at < 4096 + 8000; at += 13) {
      QByteArray bad = good;
      bad[at] = char(bad[at] ^ 0x5A);
      int count = -1;
      exportOf(bad, &count);
      EXPECT_LE(count, all) << c.name << " " << at;
    }
    // Oversized lengths: a record size, a template data size, a name length.
    for (qsizetype at : {qsizetype(4096 + 512 + 4), qsizetype(4096 + 512 + 24 + 30), qsizetype(4096 + 600)}) {
      QByteArray bad = good;
      qToLittleEndian<quint32>(0xFFFFFFF0u, bad.data() + at);
      int count = -1;
      exportOf(bad, &count);
      EXPECT_LE(count, all) << c.name << " " << at;
    }
  }
}

TEST(EvtxFile, ACopyCutInsideAChunkKeepsTheRecordsItHoldsWhole) {
  CORVANA_REQUIRE_SAMPLES();
  const QByteArray good = readAll(sample("new-user-security"));
  // Its one chunk's four records end at 2816, 5064, 5528 and 6008.
  struct Case { qsizetype cut; int records; } cases[] = {
      {4096 + 511, 0}, {4096 + 2816, 1}, {4096 + 5527, 2}, {4096 + 6008, 4}, {4096 + 30000, 4},
  };
  for (const Case& c : cases) {
    int count = -1;
    QStringList problems;
    exportOf(good.left(c.cut), &count, &problems);
    EXPECT_EQ(count, c.records) << c.cut;
    EXPECT_EQ(problems, QStringList{QStringLiteral("chunk 0: cut short at the end of the file")}) << c.cut;
  }
}

TEST(EvtxFile, MostlySoundFilesKeepTheirGoodRecords) {
  CORVANA_REQUIRE_SAMPLES();
  QByteArray bytes = readAll(sample("system"));
  // Break the second chunk's signature: the other chunks' records still come out.
  bytes[4096 + 65536] = 'X';
  int count = 0;
  QStringList problems;
  exportOf(bytes, &count, &problems);
  EXPECT_GT(count, 1500);
  EXPECT_LT(count, 1881);
  EXPECT_EQ(problems.value(0), QStringLiteral("chunk 1: bad signature"));
}

TEST(EvtxFile, Crc32) {
  EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(crc32("", 0), 0u);
}

namespace {

QByteArray utf16(QStringView s) { return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); }

// Events whose values change what their template stands for: arrays (an
// element for each item, none when empty), empty and null values, markup in
// values and attributes, an event that is one array (its first item).
std::vector<EvtxRecord> shapedEvents() {
  const auto array = [](quint8 type, QByteArray bytes) { return Value{quint8(type | EVT_VARIANT_TYPE_ARRAY), std::move(bytes)}; };
  const QByteArray strings[] = {utf16(QStringView(u"one\0two <&>\0", 12)), QByteArray(), utf16(QStringView(u"\0last", 5)), utf16(u"no end")};
  const QByteArray numbers[] = {QByteArray::fromHex("010000000200000003000000"), QByteArray(), QByteArray::fromHex("ffffffff"), QByteArray::fromHex("0500")};
  const QString texts[] = {QStringLiteral("a 'b' \"c\" <d> & e"), QString(), QStringLiteral("sixteen letters, then <markup> & \"quotes\" 'too'"),
                           QStringLiteral("twelve chars") + QChar(0) + QStringLiteral("after a zero")};
  std::vector<EvtxRecord> out;
  for (quint64 id = 1; id <= 12; ++id) {
    const int v = int(id % 4);
    const Node data = elementNode(QStringLiteral("EventData"), {
        elementNode(QStringLiteral("Strings"), {textNode(array(EvtVarTypeString, strings[v]))}, {attributeOf(QStringLiteral("Name"), Value::ofString(texts[v]))}),
        elementNode(QStringLiteral("Numbers"), {textNode(array(EvtVarTypeUInt32, numbers[v]))}),
        elementNode(QStringLiteral("Text"), {textNode(Value::ofString(texts[v]))}, {attributeOf(QStringLiteral("Sid"), Value{EvtVarTypeSid, {}})}),
        elementNode(QStringLiteral("Nothing"), {textNode(Value{})}, {attributeOf(QStringLiteral("Null"), Value{})}),
        elementNode(QStringLiteral("Binary"), {textNode(Value{EvtVarTypeBinary, numbers[v]})}),
    });
    out.push_back(EvtxRecord{id, id, elementNode(QStringLiteral("Event"), {data})});
    out.push_back(testevents::everyTypeEvent(100 + id));
    out.push_back(testevents::oddContentEvent(200 + id));
    out.push_back(EvtxRecord{300 + id, id, elementNode(QStringLiteral("Event"), {textNode(array(EvtVarTypeString, strings[v]))})});
  }
  return out;
}

}  // namespace

// A template used again in a chunk is written from texts made ready once:
// every record must come out as its tree renders it, in both styles.
TEST(EvtxFile, RecordsWrittenFromReadyTemplatesMatchTheirTrees) {
  QByteArray bytes = evtxFileBytes(shapedEvents());
  for (const XmlStyle style : {XmlStyle::Indented, XmlStyle::Platform}) {
    QBuffer treeBuffer(&bytes), directBuffer(&bytes);
    treeBuffer.open(QIODevice::ReadOnly);
    directBuffer.open(QIODevice::ReadOnly);
    EvtxFileReader trees, direct;
    ASSERT_TRUE(trees.open(&treeBuffer));
    ASSERT_TRUE(direct.open(&directBuffer));
    EvtxRecord r;
    EvtxRecordXml x;
    int count = 0;
    while (trees.next(r)) {
      ASSERT_TRUE(direct.nextXml(x, style)) << r.recordId;
      EXPECT_EQ(x.recordId, r.recordId);
      EXPECT_EQ(x.xml.toStdString(), renderXml(r.event, style).toStdString()) << r.recordId;
      if (r.recordId == 2 && style == XmlStyle::Indented) {   // markup and zeros past the first characters of a text
        EXPECT_TRUE(x.xml.contains(QStringLiteral("<Text Sid=\"\">sixteen letters, then &lt;markup&gt; &amp; \"quotes\" 'too'</Text>"))) << x.xml.toStdString();
        EXPECT_TRUE(x.xml.contains(QStringLiteral("Name=\"sixteen letters, then &lt;markup&gt; &amp; &quot;quotes&quot; 'too'\""))) << x.xml.toStdString();
      }
      if (r.recordId == 3 && style == XmlStyle::Indented) {
        EXPECT_TRUE(x.xml.contains(QStringLiteral("<Text Sid=\"\">twelve chars</Text>"))) << x.xml.toStdString();
      }
      ++count;
    }
    EXPECT_FALSE(direct.nextXml(x, style));
    EXPECT_EQ(count, 45);   // less the three events that are an empty array: they stand for nothing
  }
}

namespace {

// Hand-made chunks whose records each stand for one template holding one
// empty element, to show what a chunk may take of the templates an earlier
// chunk parsed.
struct HandChunk {
  QByteArray bytes = QByteArray(kEvtxChunkSize, '\0');
  qsizetype free = 512;

  // A name's bytes at offset, outside any record.
  void name(qsizetype at, QStringView text) {
    const QByteArray n = nameRecord(text);
    bytes.replace(at, n.size(), n);
  }
  // A record whose template (identifier filled with guid) names its element
  // by the offset field, or (field 0) by a name defined right after it; with
  // inlined, that name's bytes follow the offset whatever it is.
  void record(quint64 id, char guid, quint32 field, QStringView inlined = {}) {
    const qsizetype element = free + 24 + 14 + 28;
    QByteArray body = QByteArray::fromHex("0f010100") + QByteArray::fromHex("01ffff00000000");
    body += le32(field ? field : quint32(element + 11)) + (inlined.isEmpty() ? QByteArray() : nameRecord(inlined)) + QByteArray::fromHex("0300");
    QByteArray xml = QByteArray::fromHex("0f0101000c0100000000") + le32(quint32(free + 24 + 14));
    xml += le32(0) + QByteArray(16, guid) + le32(quint32(body.size())) + body + le32(0);
    QByteArray r = le32(0x2a2a) + le32(quint32(24 + xml.size() + 4)) + QByteArray(reinterpret_cast<const char*>(&id), 8) + QByteArray(8, '\0') + xml;
    r += le32(quint32(r.size() + 4));
    bytes.replace(free, r.size(), r);
    free += r.size();
  }
  QByteArray done() {
    bytes.replace(0, 8, QByteArray("ElfChnk\0", 8));
    bytes.replace(48, 4, le32(quint32(free)));
    return bytes;
  }
  static QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
  }
  static QByteArray nameRecord(QStringView text) {
    QByteArray n = le32(0) + QByteArray(2, '\0');
    const quint16 chars = quint16(text.size());
    n += QByteArray(reinterpret_cast<const char*>(&chars), 2) + utf16(text) + QByteArray(2, '\0');
    return n;
  }
};

QByteArray handFile(std::vector<HandChunk> chunks) {
  QByteArray header(kEvtxHeaderBlock, '\0');
  header.replace(0, 8, QByteArray("ElfFile\0", 8));
  qToLittleEndian(quint16(chunks.size()), header.data() + 42);
  for (HandChunk& c : chunks) header += c.done();
  return header;
}

// Two chunks defining one template whose element is named elsewhere in the
// chunk: "Alpha" at 300 in the first, the name at `at` in the second.
std::vector<HandChunk> nameElsewhere(quint32 at, QStringView name) {
  HandChunk a, b;
  a.name(300, u"Alpha");
  a.record(1, 'A', 300);
  b.name(at, name);
  b.record(2, 'A', at);
  return {a, b};
}

}  // namespace

// A template defined again in a later chunk is taken from the earlier one
// only when it would be parsed the same there: its bytes, its own names
// counted from where it lies, and the names it refers to elsewhere in the
// chunk must all be the same. Read with and without sharing, each way.
TEST(EvtxFile, ChunksShareOnlyTemplatesTheyWouldParseTheSame) {
  struct Case {
    const char* what;
    std::function<std::vector<HandChunk>()> chunks;
    QStringList elements;
  } cases[] = {
      {"a name elsewhere in the chunk that differs", [] { return nameElsewhere(300, u"Bravo"); }, {QStringLiteral("Alpha"), QStringLiteral("Bravo")}},
      {"the same name elsewhere, at another offset", [] { return nameElsewhere(340, u"Alpha"); }, {QStringLiteral("Alpha"), QStringLiteral("Alpha")}},
      {"a template's own name, the template moved",
       [] {
         HandChunk a, b;
         a.record(1, 'A', 0, u"Alpha");
         b.record(2, 'B', 0, u"Bravo");
         b.record(3, 'A', 0, u"Alpha");
         return std::vector<HandChunk>{a, b};
       },
       {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Alpha")}},
      {"the same bytes moved, its name offset now pointing elsewhere",
       [] {
         HandChunk a, b;
         a.record(1, 'A', 0, u"Alpha");
         b.record(2, 'B', 0, u"Bravo");   // its name lies where the first chunk's did
         b.record(3, 'A', quint32(512 + 24 + 14 + 28 + 11), u"Alpha");
         return std::vector<HandChunk>{a, b};
       },
       {QStringLiteral("Alpha"), QStringLiteral("Bravo")}},
  };
  for (const Case& c : cases) {
    QByteArray bytes = handFile(c.chunks());
    QByteArray xml[2][2];
    for (const bool shared : {false, true}) {
      for (const bool tree : {false, true}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        EvtxFileReader reader;
        reader.setSharedTemplates(shared);
        ASSERT_TRUE(reader.open(&buffer)) << c.what;
        xml[shared][tree] = exportXml(reader, nullptr, tree);
      }
    }
    QByteArray expected;
    for (const QString& e : c.elements) expected += "<" + e.toUtf8() + "/>\n\n";
    for (const auto& way : xml)
      for (const QByteArray& x : way) EXPECT_EQ(x.toStdString(), expected.toStdString()) << c.what;
  }
}
