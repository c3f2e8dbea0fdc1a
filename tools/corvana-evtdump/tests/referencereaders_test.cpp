// Our readers and writers against the reference readers, evtexport and
// evtxexport (Debian's libevt-utils and libevtx-utils, installed by
// scripts/deps): every sample reads as they read it, and the files our
// writers make read back in them record for record. The tests skip, saying
// so, where the tools are not installed.
#include "platform/eventlog/computerfiles.h"
#include "platform/eventlog/eventlog.h"
#include "platform/eventlog/evtqt.h"
#include "platform/wevt/evtxfile.h"
#include "platform/wevt/evtxwriter.h"
#include "platform/wevt/tests/testevents.h"
#include "testsupport/testsupport.h"
#include "tools/corvana-evtdump/exportform.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

#define REQUIRE_TOOL(name, package)                                                                    \
  if (tool(name).isEmpty())                                                                            \
  GTEST_SKIP() << name " (Debian package " package ") is not installed: scripts/deps installs it; " \
                  "without it the files cannot be compared with the reference reader"

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the reference reader prints for a file holding bytes, without its
// banner line and the blank line after it.
QString referenceExport(const char* name, const QStringList& options, const QByteArray& bytes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("log"));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QStringLiteral("(could not write the file)");
  f.close();
  const test::Outcome o = test::runProgram(tool(name), options + QStringList{path});
  QString out = QString::fromUtf8(o.out);
  const qsizetype banner = out.indexOf(QStringLiteral("\n\n"));
  return banner >= 0 ? out.mid(banner + 2) : out;
}

QString evtxexport(const QByteArray& bytes) { return referenceExport("evtxexport", {QStringLiteral("-f"), QStringLiteral("xml")}, bytes); }
QString evtexport(const QByteArray& bytes) { return referenceExport("evtexport", {}, bytes); }

std::vector<wevt::EvtxRecord> channelRecords(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  wevt::EvtxFileReader reader;
  std::vector<wevt::EvtxRecord> out;
  if (!reader.open(&buffer)) return out;
  wevt::EvtxRecord r;
  while (reader.next(r)) out.push_back(r);
  return out;
}

QString channelExport(const std::vector<wevt::EvtxRecord>& records) {
  std::string out;
  for (const wevt::EvtxRecord& r : records) evtdump::appendChannelExport(out, wevt::renderXml(r.event, wevt::XmlStyle::Indented).toStdU16String());
  return QString::fromStdString(out);
}

std::vector<eventlog::EventRecord> classicRecords(const QByteArray& bytes) {
  eventlog::EvtFileReader reader;
  reader.open(bytes.constData(), size_t(bytes.size()));
  std::vector<eventlog::EventRecord> out;
  eventlog::EventRecord r;
  while (reader.next(r)) out.push_back(r);
  return out;
}

QString classicExport(const std::vector<eventlog::EventRecord>& records) {
  std::string out;
  for (const eventlog::EventRecord& r : records) evtdump::appendClassicExport(out, r);
  return QString::fromStdString(out);
}

struct ChannelSample {
  const char* name;
  int records;
  int recovered = 0;   // of them, read after a damaged record: evtxexport gives these in its recovery mode
};
// MSExchange_Management_wec is left out: evtxexport gives up on its only
// record (its elements carry no dependency identifier); our reader reads it
// (platform/wevt's tests hold its golden export).
const ChannelSample kChannelSamples[] = {
    {"Application_no_crc32", 17}, {"Microsoft-Windows-HelloForBusiness%4Operational", 5}, {"new-user-security", 4},
    {"sysmon", 358}, {"system", 1881}, {"sample_with_a_bad_chunk_magic", 298, 31},
};

QByteArray channelSample(const char* name) {
  return readAll(test::samplesDir() + QStringLiteral("/evtx/") + QString::fromLatin1(name) + QStringLiteral(".evtx"));
}

// evtxexport shows a value that is one line break as an empty element; our
// reader shows the line break.
QString asEvtxexportShowsIt(QString xml) {
  return xml.replace(QStringLiteral("<Data Name=\"ExtraInfo\">\n</Data>"), QStringLiteral("<Data Name=\"ExtraInfo\"/>"));
}

}  // namespace

TEST(ReferenceReaders, ChannelSamplesReadAsEvtxexportReadsThem) {
  CORVANA_REQUIRE_SAMPLES();
  REQUIRE_TOOL("evtxexport", "libevtx-utils");
  for (const ChannelSample& s : kChannelSamples) {
    const QByteArray bytes = channelSample(s.name);
    const std::vector<wevt::EvtxRecord> records = channelRecords(bytes);
    EXPECT_EQ(int(records.size()), s.records) << s.name;
    if (!s.recovered) {
      EXPECT_TRUE(asEvtxexportShowsIt(channelExport(records)) == evtxexport(bytes)) << s.name;
      continue;
    }
    // Each record is one evtxexport gives, as it writes it: most among its
    // allocated records, the rest among those its recovery mode finds.
    const QString allocated = evtxexport(bytes);
    const QString recovered = referenceExport("evtxexport", {QStringLiteral("-f"), QStringLiteral("xml"), QStringLiteral("-m"), QStringLiteral("recovered")}, bytes);
    int fromRecovery = 0;
    for (const wevt::EvtxRecord& r : records) {
      const QString one = asEvtxexportShowsIt(channelExport({r}));
      if (allocated.contains(one)) continue;
      EXPECT_TRUE(recovered.contains(one)) << s.name << " " << r.recordId;
      ++fromRecovery;
    }
    EXPECT_EQ(fromRecovery, s.recovered) << s.name;
  }
}

TEST(ReferenceReaders, RewrittenChannelSamplesReadTheSameInEvtxexport) {
  CORVANA_REQUIRE_SAMPLES();
  REQUIRE_TOOL("evtxexport", "libevtx-utils");
  for (const ChannelSample& s : kChannelSamples) {
    const QByteArray original = channelSample(s.name);
    const std::vector<wevt::EvtxRecord> records = channelRecords(original);
    const QByteArray written = wevt::evtxFileBytes(records);
    // Records recovered after a damaged one are written as any other: evtxexport
    // then gives them all, as our reader read them.
    EXPECT_TRUE(evtxexport(written) == (s.recovered ? asEvtxexportShowsIt(channelExport(records)) : evtxexport(original))) << s.name;
  }
}

TEST(ReferenceReaders, WrittenEventsOfEveryValueTypeReadBackInEvtxexport) {
  REQUIRE_TOOL("evtxexport", "libevtx-utils");
  std::vector<wevt::EvtxRecord> records;
  // Not the event of odd content: evtxexport refuses every character
  // reference, drops an element that follows text in the same content,
  // drops processing instructions and moves a CDATA section out of its
  // element. Our reader reads them all back (the writer's tests).
  for (quint64 id = 1; id <= 3; ++id) records.push_back(wevt::testevents::everyTypeEvent(id));
  // Where evtxexport shows a value otherwise than our reader does.
  struct Difference { const char* ours; const char* theirs; } differences[] = {
      // Negative numbers: evtxexport negates the bits below the sign bit (0xFE shows as -126); ours are two's complement.
      {"\"SByte\">-2<", "\"SByte\">-126<"},
      {"\"Int16\">-2<", "\"Int16\">-32766<"},
      {"\"Int32\">-2<", "\"Int32\">-2147483646<"},
      {"\"Int64\">-2<", "\"Int64\">-9223372036854775806<"},
      // Floating point: evtxexport prints the exponent form of the C library.
      {"\"Single\">1.5<", "\"Single\">1.500000e+000<"},
      {"\"Double\">1.5<", "\"Double\">1.500000e+000<"},
      // A size: evtxexport prints it in decimal; we print it as the platform does, in hexadecimal.
      {"\"SizeT\">0x10<", "\"SizeT\">16<"},
      // A system time: evtxexport gives its milliseconds; we give nine digits as for file times.
      {"45.500000000Z<", "45.500Z<"},
  };
  QString expected = channelExport(records);
  for (const Difference& d : differences) {
    ASSERT_TRUE(expected.contains(QString::fromUtf8(d.ours))) << d.ours;
    expected.replace(QString::fromUtf8(d.ours), QString::fromUtf8(d.theirs));
  }
  EXPECT_EQ(evtxexport(wevt::evtxFileBytes(records)).toStdString(), expected.toStdString());
}

TEST(ReferenceReaders, ClassicSampleReadsAsEvtexportReadsIt) {
  CORVANA_REQUIRE_SAMPLES();
  REQUIRE_TOOL("evtexport", "libevt-utils");
  const QByteArray bytes = readAll(test::samplesDir() + QStringLiteral("/evt/AppEvent.Evt"));
  const std::vector<eventlog::EventRecord> records = classicRecords(bytes);
  ASSERT_EQ(records.size(), 121u);
  EXPECT_EQ(classicExport(records).toStdString(), evtexport(bytes).toStdString());
  // Rewritten by our writer, the file reads the same in evtexport.
  EXPECT_EQ(evtexport(QByteArray::fromStdString(eventlog::evtFileBytes(records))).toStdString(), evtexport(bytes).toStdString());
}

TEST(ReferenceReaders, WrittenClassicRecordsReadBackInEvtexport) {
  REQUIRE_TOOL("evtexport", "libevt-utils");
  std::vector<eventlog::EventRecord> records;
  struct Case { quint16 type; const char* sid; QStringList strings; QByteArray data; } cases[] = {
      {eventlog::EVENTLOG_ERROR_TYPE, "S-1-5-18", {QStringLiteral("one"), QStringLiteral("two")}, QByteArray("\x01\x02\x03", 3)},
      {eventlog::EVENTLOG_WARNING_TYPE, "", {}, {}},
      {eventlog::EVENTLOG_AUDIT_SUCCESS, "S-1-5-21-4294967295-1-2-500", {QStringLiteral("ünïcødé ☃"), QString()}, {}},
      {eventlog::EVENTLOG_AUDIT_FAILURE, "S-1-1-0", {QStringLiteral("line\r\nbreak")}, QByteArray(300, 'x')},
      {eventlog::EVENTLOG_INFORMATION_TYPE, "", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {}},
  };
  quint32 number = 500;
  for (const Case& c : cases) {
    eventlog::EventRecord r;
    r.recordNumber = number++;
    r.timeGenerated = 1700000000 + number;
    r.timeWritten = r.timeGenerated + 2;
    r.eventId = 0xC0000000u | number;
    r.eventType = c.type;
    r.category = quint16(number % 5);
    r.source = QStringLiteral("Source %1").arg(number).toStdU16String();
    r.computer = u"SRV1";
    r.sid = eventlog::sidBytes(QString::fromLatin1(c.sid)).toStdString();
    for (const QString& text : c.strings) r.strings.push_back(text.toStdU16String());
    r.data = c.data.toStdString();
    records.push_back(r);
  }
  const QByteArray bytes = QByteArray::fromStdString(eventlog::evtFileBytes(records));
  EXPECT_EQ(evtexport(bytes).toStdString(), classicExport(records).toStdString());
  EXPECT_EQ(classicExport(classicRecords(bytes)).toStdString(), classicExport(records).toStdString());
}

// Backups of the world's logs: a Vista computer's channel and an older
// computer's classic log, both read back in the reference readers.
TEST(ReferenceReaders, LogBackupsReadBackInTheReferenceReaders) {
  REQUIRE_TOOL("evtxexport", "libevtx-utils");
  REQUIRE_TOOL("evtexport", "libevt-utils");
  QJsonArray records;
  for (int n = 1; n <= 30; ++n)
    records.append(QJsonObject{{"recordNumber", 100 + n}, {"timeGenerated", 1700000000 + n}, {"timeWritten", 1700000001 + n},
                               {"eventId", n % 2 ? 7036 : 7040}, {"type", n % 3 ? 4 : 1}, {"level", n % 3 ? 4 : 2}, {"category", n % 4},
                               {"source", "Service Control Manager"}, {"computer", "HOST"}, {"userSid", n % 5 ? "" : "S-1-5-18"},
                               {"strings", QJsonArray{QStringLiteral("Service %1").arg(n), QStringLiteral("running")}}});
  const QJsonObject log{{"name", "System"}, {"records", records}};
  QJsonObject channel = log;
  channel.insert(QStringLiteral("kind"), QStringLiteral("channel"));
  test::World world(QJsonObject{{"local", QJsonObject{{"computer", "ADMIN01"}}},
                                {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "6.0"}},
                                                         QJsonObject{{"name", "VISTA1"}, {"os", "6.0"}, {"logs", QJsonArray{channel}}},
                                                         QJsonObject{{"name", "NT4"}, {"os", "4.0"}, {"logs", QJsonArray{log}}}}}});
  for (const char* computer : {"VISTA1", "NT4"}) {
    eventlog::EventLog live;
    ASSERT_EQ(eventlog::OpenEventLog(QString::fromLatin1(computer), QStringLiteral("System"), live), ERROR_SUCCESS) << computer;
    ASSERT_EQ(eventlog::BackupEventLog(live, QStringLiteral("C:\\backup.evt")), ERROR_SUCCESS) << computer;
    QByteArray bytes;
    ASSERT_EQ(eventlog::readComputerFile(QStringLiteral("\\\\%1\\C$\\backup.evt").arg(QString::fromLatin1(computer)), "test", bytes), ERROR_SUCCESS);
    if (QByteArray(computer) == "VISTA1") {
      const std::vector<wevt::EvtxRecord> back = channelRecords(bytes);
      ASSERT_EQ(back.size(), 30u);
      EXPECT_EQ(evtxexport(bytes).toStdString(), channelExport(back).toStdString());
    } else {
      const std::vector<eventlog::EventRecord> back = classicRecords(bytes);
      ASSERT_EQ(back.size(), 30u);
      EXPECT_EQ(evtexport(bytes).toStdString(), classicExport(back).toStdString());
    }
  }
}
