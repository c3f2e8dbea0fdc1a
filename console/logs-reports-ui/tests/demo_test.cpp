// The log viewer on the demo network as an administrator meets it: the
// System log of the Server 2008 machine the console runs on and the
// Application log of the NT 4 domain controller, newest and oldest first and
// paged to their ends and back; a filter by type and source, then by event ID
// and dates; a record copied; logs saved and opened again; a log cleared;
// the audit policy of the domain and of a member server changed from the
// viewer and read back by another process.
#include "logstest.h"

#include "console/logs-reports-ui/auditpolicy.h"
#include "console/logs-reports-ui/frmauditpolicy.h"
#include "console/logs-reports-ui/frmfilters.h"
#include "console/logs-reports-ui/frmlogview.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace ui = platform::ui;

namespace {

// What a user reads of each row: date, source and event ID.
QStringList shown(const frmLogView& v) {
  QStringList out;
  for (int i = 0; i < v.rows().count(); ++i) {
    const EventRow& r = v.rows().row(i);
    out << r.DateAndTime + QLatin1Char('|') + r.Source + QLatin1Char('|') + r.EventID;
  }
  return out;
}

// Every record of the log, page by page from the first scroll position.
QStringList everyRecord(frmLogView& v, int records) {
  QStringList out;
  for (int start = 1; start <= records; start += 10) {
    v.vsSeeker->setValue(start);
    out += shown(v);
  }
  return out;
}

}  // namespace

class Demo : public test::LogsTest {
protected:
  void SetUp() override { makeDemoWorld(); }
  QTemporaryDir dir_;
};

TEST_F(Demo, TheServersAndTheNt4ControllersLogsPageBothWaysToTheirEnds) {
  struct Case {
    const char* computer;
    qint32 logType;
    int records;
    const char* title;
  } cases[] = {{"ADMIN01", 2, 21, "System Log on ADMIN01"}, {"NTPDC01", 1, 15, "Application Log on NTPDC01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.computer);
    std::unique_ptr<frmLogView> oldest(openViewer(QString::fromLatin1(c.computer), c.logType, false));
    std::unique_ptr<frmLogView> newest(openViewer(QString::fromLatin1(c.computer), c.logType, true));
    EXPECT_EQ(oldest->windowTitle(), QString::fromLatin1(c.title));
    EXPECT_EQ(newest->panelText("LogSize"), QStringLiteral("%1 record(s)").arg(c.records));
    const QStringList firstPage = shown(*oldest);
    ASSERT_EQ(firstPage.size(), 10);
    const QStringList forwards = everyRecord(*oldest, c.records);
    QStringList backwards = everyRecord(*newest, c.records);
    ASSERT_EQ(forwards.size(), c.records);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, forwards);
    oldest->vsSeeker->setValue(oldest->vsSeeker->maximum());
    EXPECT_EQ(shown(*oldest), QStringList{forwards.last()});
    oldest->vsSeeker->setValue(1);
    EXPECT_EQ(shown(*oldest), firstPage);
  }
}

TEST_F(Demo, FiltersOfTheNt4ApplicationLogAndACopiedRecord) {
  std::unique_ptr<frmLogView> v(openViewer(QStringLiteral("NTPDC01"), 1, false));
  ui::Script script;
  applyFilter(*v, script, [](frmFilters& f) {
    f.chkType[2]->setChecked(true);                    // errors
    f.txtSource->setText(QStringLiteral(" userenv"));   // matched as a part, without regard to case
  });
  ASSERT_EQ(v->filteredResult().size(), 3u);
  for (const FilteredEventRecord& r : v->filteredResult()) {
    EXPECT_EQ(r.Source, "Userenv");
    EXPECT_EQ(r.TypeOfEvent, "Error");
  }
  EXPECT_EQ(v->windowTitle(), "Application Log on NTPDC01 (Filtered)");
  EXPECT_EQ(v->rows().count(), 3);

  // Event 1000 from the first Application Error record to the second, both
  // ends included: LoadPerf's event between them is 1000 too in its low 16 bits.
  applyFilter(*v, script, [](frmFilters& f) {
    f.txtEventID->setText(QStringLiteral("1000"));
    f.optFilterByDate[0]->click();
    f.dtBegin->setDateTime(QDateTime::fromSecsSinceEpoch(1204043489));
    f.dtEnd->setDateTime(QDateTime::fromSecsSinceEpoch(1204207704));
  });
  QStringList sources;
  for (const FilteredEventRecord& r : v->filteredResult()) sources << r.Source;
  EXPECT_EQ(sources, (QStringList{"Application Error", "LoadPerf", "Application Error"}));
  EXPECT_EQ(v->panelText("LogSize"), "Filter Applied - 3 records found.");
  v->vsSeeker->setValue(3);
  ASSERT_EQ(v->rows().count(), 1);
  EXPECT_EQ(v->rows().row(0).Source, "Application Error");

  v->lvEvents->setCurrentIndex(v->rows().index(0, 0));
  v->cmdClipboard->click();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("Type Of Event: Error\r\nDate and Time: " + v->rows().row(0).DateAndTime + "\r\nSource: Application Error\r\n"))
      << copied.toStdString();
  EXPECT_TRUE(copied.contains("\r\nEvent ID: 1000\r\n")) << copied.toStdString();
  EXPECT_TRUE(copied.contains("iexplore.exe")) << copied.toStdString();
}

TEST_F(Demo, LogsSavedToAFileOpenAgainWithTheirRecordsAndAClearedLogIsEmpty) {
  struct Case {
    const char* computer;
    qint32 logType;
    const char* file;
    int records;
  } cases[] = {{"ADMIN01", 2, "admin01-system.evtx", 21}, {"NTPDC01", 1, "ntpdc01-application.evt", 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.computer);
    std::unique_ptr<frmLogView> live(openViewer(QString::fromLatin1(c.computer), c.logType, false));
    ui::Script script;
    const QString file = dir_.filePath(QString::fromLatin1(c.file));
    script.choose(file);
    run(*live, QStringLiteral("Save This Log"));
    ASSERT_EQ(script.kinds(), (QStringList{"GetSaveFileName", "MsgBox"}));
    EXPECT_EQ(script.shown()[1].text, "The event log was saved successfully to " + file);
    std::unique_ptr<frmLogView> saved(openViewer(QString(), c.logType, false, file));
    EXPECT_EQ(saved->reader().TotalLogEntries(), c.records);
    EXPECT_EQ(saved->strComputerName, QString::fromLatin1(c.computer));
    EXPECT_EQ(everyRecord(*saved, c.records), everyRecord(*live, c.records));
  }

  std::unique_ptr<frmLogView> system(openViewer(QStringLiteral("NTPDC01"), 2, true));
  ASSERT_EQ(system->rows().count(), 10);
  ui::Script script;
  script.answer(ui::vbYes);
  run(*system, QStringLiteral("Clear This Log"));
  EXPECT_EQ(script.shown().back().text, "The event log has been cleared succesfully.");
  EXPECT_EQ(system->rows().count(), 0);
  std::unique_ptr<frmLogView> again(openViewer(QStringLiteral("NTPDC01"), 2, true));
  EXPECT_EQ(again->panelText("LogSize"), "0 record(s)");
  EXPECT_EQ(again->rows().count(), 0);
}

// "Adjust Audit Policy" from the log of a domain controller opens the
// domain's policy on its primary controller; from a member server's log,
// the server's own. What OK writes, corvana-call reads back.
TEST_F(Demo, TheAuditPolicyOfTheDomainAndOfAMemberServerReadBackByAnotherProcess) {
  struct Case {
    const char* computer;
    const char* title;
    const char* target;
  } cases[] = {{"CORPDC2", "Event Audit Policy on CORP", "\\\\CORPDC1"}, {"FS01", "Event Audit Policy on \\\\FS01", "FS01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.computer);
    std::unique_ptr<frmLogView> v(openViewer(QString::fromLatin1(c.computer), 2, true));
    ui::Script script;
    run(*v, QStringLiteral("Adjust Audit Policy"));
    ASSERT_EQ(script.kinds(), QStringList{"show"});
    frmAuditPolicy* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* a = qobject_cast<frmAuditPolicy*>(top); a && a->isVisible()) w = a;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.title));
    for (int k = 0; k < 9; ++k) {
      w->chkSuccess[k]->setChecked(k % 2 == 0);
      w->chkFailure[k]->setChecked(k % 3 == 0);
    }
    w->optAuditingEnabled[0]->setChecked(true);
    w->cmdOK->click();

    const QByteArray line =
        toolOutput(CORVANA_CALL, world_->path(),
                   {QStringLiteral("LANBRIDGE.LanbridgeCtrl.1"), QStringLiteral("GetAuditPolicy"), QStringLiteral("s:") + QString::fromLatin1(c.target),
                    QStringLiteral("&i:0"), QStringLiteral("&i:0"), QStringLiteral("&i:0"), QStringLiteral("&i:0")});
    const QJsonObject answer = QJsonDocument::fromJson(line).object();
    ASSERT_TRUE(answer.value("result").toBool()) << line.toStdString();
    const QJsonArray byRef = answer.value("byref").toArray();
    EXPECT_NE(byRef.at(0).toInt(), 0) << line.toStdString();
    auditpolicy::Packed read;
    for (int i = 0; i < 3; ++i) read.PolicyEnum[i] = byRef.at(i + 1).toInt();
    for (int k = 0; k < 9; ++k) {
      const int want = (k % 2 == 0 ? 1 : 0) | (k % 3 == 0 ? 2 : 0);
      EXPECT_EQ(auditpolicy::categoryByte(read, k), want) << k << ": " << line.toStdString();   // "audit none" reads as neither
    }
  }
}
