// What the viewer makes of input it cannot use as it is: saved files that are
// damaged, cut short or no log at all, a log type the file does not hold, a
// computer that does not answer or refuses access, and a date range that
// ends before it begins. It refuses or shows what it can read, and never
// crashes or hangs.
#include "logstest.h"

#include "console/logs-reports-ui/frmfilters.h"
#include "console/logs-reports-ui/frmlogview.h"
#include "platform/eventlog/evtfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace ui = platform::ui;
namespace el = platform::eventlog;

namespace {

std::vector<el::EventRecord> records(int count) {
  std::vector<el::EventRecord> out;
  for (int n = 1; n <= count; ++n) {
    el::EventRecord r;
    r.recordNumber = quint32(n);
    r.timeGenerated = r.timeWritten = quint32(1200000000 + n);
    r.eventId = 7036;
    r.eventType = 4;
    r.source = u"Service Control Manager";
    r.computer = u"XP1";
    r.strings = {QStringLiteral("record %1").arg(n).toStdU16String()};
    out.push_back(r);
  }
  return out;
}

}  // namespace

class BadInput : public test::LogsTest {
protected:
  QString write(const QString& name, const QByteArray& bytes) {
    QFile f(dir_.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  // Opens the file as a saved log and pages to its end: what the viewer
  // shows stays within the records it counts (a damaged channel file counts
  // the records its chunks claim, so its last pages may show none). A file
  // that cannot be read at all gives a window that says so. Answers the count
  // of records, -1 when nothing could be opened.
  static qint32 openAndPage(const QString& file, qint32 logType) {
    SCOPED_TRACE(file.toStdString());
    std::unique_ptr<frmLogView> v(new frmLogView);
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    v->blnSeekMostRecent = false;
    v->ltCurrentLogType = logType;
    v->strLogPath = file;
    if (!v->InitForm(2, QStringLiteral("\\CORPDC1"), v.get())) {
      EXPECT_EQ(v->rows().count(), 0);
      EXPECT_FALSE(v->lvEvents->isVisibleTo(v.get()));
      EXPECT_EQ(v->lblScanning->text(), "The event log could not be opened.");
      return -1;
    }
    const qint32 total = v->reader().TotalLogEntries();
    EXPECT_EQ(v->rows().count(), std::min(total, 10));
    v->vsSeeker->setValue(v->vsSeeker->maximum());
    EXPECT_LE(v->rows().count(), std::min(total, 10));
    return total;
  }
  QTemporaryDir dir_;
};

TEST_F(BadInput, SavedFilesThatAreDamagedCutShortOrNoLogAtAll) {
  makeWorld({});
  const QByteArray whole = QByteArray::fromStdString(el::evtFileBytes(records(30)));
  QByteArray damaged = whole;
  for (qsizetype at = 48 + 200; at < damaged.size(); at += 97) damaged[at] = char(0xA5);   // records overwritten here and there
  // Damaged and shortened files give the records that are whole; what is no
  // log at all, or no file, opens nothing.
  const struct {
    QString file;
    qint32 records;
  } cases[] = {{write("whole.evt", whole), 30},
               {write("half.evt", whole.left(whole.size() / 2)), 15},
               {write("header.evt", whole.left(48)), 0},
               {write("damaged.evt", damaged), 20},
               {write("empty.evt", QByteArray()), -1},
               {write("text.evt", "This is not an event log.\r\n"), -1},
               {write("text.evtx", "This is not an event log either.\r\n"), -1},
               {dir_.filePath("missing.evt"), -1}};
  for (const auto& c : cases) EXPECT_EQ(openAndPage(c.file, 1), c.records) << c.file.toStdString();
  // A log type that the file does not hold: the file is read as it is.
  for (qint32 type : {2, 3, 6}) EXPECT_EQ(openAndPage(cases[0].file, type), 30);
}

TEST_F(BadInput, SampleChannelFilesCutShortOrOverwritten) {
  CORVANA_REQUIRE_SAMPLES();
  makeWorld({});
  QFile sample(QDir(test::samplesDir()).filePath(QStringLiteral("evtx/system.evtx")));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  const QByteArray whole = sample.readAll();
  QByteArray overwritten = whole;
  for (qsizetype at = 4096 + 512; at < overwritten.size(); at += 311) overwritten[at] = char(0x5A);
  EXPECT_GT(openAndPage(write("cut.evtx", whole.left(whole.size() / 3)), 2), 0);
  EXPECT_EQ(openAndPage(write("header.evtx", whole.left(4096)), 2), 0);
  EXPECT_GT(openAndPage(write("overwritten.evtx", overwritten), 2), 0);
}

TEST_F(BadInput, AComputerThatDoesNotAnswerOrRefusesAccessOpensNothing) {
  makeWorld({QJsonObject{{"name", "DOWN1"}, {"os", "5.1"}, {"reachable", false}},
             QJsonObject{{"name", "LOCKED1"}, {"os", "5.1"}, {"accessDenied", true}}});
  for (const char* computer : {"DOWN1", "LOCKED1", "NOSUCH"}) {
    SCOPED_TRACE(computer);
    std::unique_ptr<frmLogView> v(new frmLogView);
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    v->ltCurrentLogType = 2;
    v->strComputerName = QString::fromLatin1(computer);
    EXPECT_FALSE(v->InitForm(1, QStringLiteral("\\\\CORPDC1"), v.get()));
    EXPECT_EQ(v->rows().count(), 0);
    EXPECT_EQ(v->lblScanning->text(), "The event log could not be opened.");
  }
}

TEST_F(BadInput, ADateRangeThatEndsBeforeItBeginsFindsNothing) {
  makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(20, "XP1"))});
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  ui::Script script;
  applyFilter(*v, script, [](frmFilters& f) {
    f.optFilterByDate[0]->click();
    f.dtBegin->setDateTime(QDateTime::fromSecsSinceEpoch(1200000015));
    f.dtEnd->setDateTime(QDateTime::fromSecsSinceEpoch(1200000005));
  });
  ASSERT_EQ(script.kinds(), (QStringList{"exec", "MsgBox"}));
  EXPECT_EQ(script.shown()[1].text, "No matching events found.");
  EXPECT_FALSE(v->FilterEnabled);
  EXPECT_EQ(v->rows().count(), 10);
  EXPECT_EQ(v->windowTitle(), "System Log on XP1");
}
