// The log viewer at scale, through the reader program as the console runs
// it (Spanlog in its own process):
//
//   logview_bench build DIR     writes DIR/logs.db: XP1 with a classic System
//                               log and VISTA1 with a Security channel, each
//                               of 100,000 records
//   logview_bench page DIR      opens each log and shows its first page, then
//                               pages after scrolls (targets 300 ms, 50 ms)
//   logview_bench filter DIR    filters each whole log (target 2 s each);
//                               LOGVIEW_BENCH_LOG names one log to filter
//   logview_bench report DIR    writes the HTML report of 10,000 filtered
//                               records (target 1 s)
//
// bench/logview-bench.sh registers the readers and runs all three.
#include "benchconsole.h"
#include "benchworld.h"
#include "console/logs-reports-ui/eventfilter.h"
#include "console/logs-reports-ui/eventlist.h"
#include "console/logs-reports-ui/frmfilters.h"
#include "console/logs-reports-ui/frmlogview.h"
#include "platform/ui/script.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Fills two logs with records of which every tenth matches a filter, then times the viewer on
// them. build() writes logs.db and measure() opens it, so a build comes first; measure() then
// passes control to page(), filter() or report(). Each of these makes its own viewers with
// newViewer() and needs InitForm to succeed before it goes on. filter() and report() share
// applyFilter(), which works the viewer's own controls and answers the filter window by script.
constexpr int kRecords = 100000;

// Records are numbered from 1, one second apart. Type 2 falls on n = 10, 20 and so on, which makes
// 10,000 warnings; as n % 50 is then 0, 10, 20, 30 or 40, they name only five of the fifty
// services.
QJsonArray classicRecords() {
  QJsonArray out;
  for (int n = 1; n <= kRecords; ++n)
    out.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1200000000 + n}, {"timeWritten", 1200000000 + n},
                           {"eventId", 7036}, {"type", n % 10 ? 4 : 2}, {"source", "Service Control Manager"}, {"computer", "XP1"},
                           {"strings", QJsonArray{QStringLiteral("Service %1").arg(n % 50), QStringLiteral("running")}}});
  return out;
}

// Event 4625 falls on every tenth record, again 10,000 in all. The keywords have their top bit
// set, so the qint64 is negative and has to be taken as unsigned again to test its bits.
QJsonArray channelRecords() {
  QJsonArray out;
  for (int n = 1; n <= kRecords; ++n)
    out.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1200000000 + n}, {"eventId", n % 10 ? 4624 : 4625}, {"level", 0},
                           {"task", 12544}, {"keywords", qint64(0x8020000000000000ULL)}, {"source", "Microsoft-Windows-Security-Auditing"},
                           {"computer", "VISTA1"},
                           {"strings", QJsonArray{QJsonObject{{"name", "TargetUserName"}, {"value", QStringLiteral("user%1").arg(n % 500)}},
                                                  QJsonObject{{"name", "TargetDomainName"}, {"value", "CORP"}}}}});
  return out;
}

int build(const QString& dir) {
  const QJsonObject fixture{
      {"local", QJsonObject{{"computer", "ADMIN01"}}},
      {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "6.0"}},
                               QJsonObject{{"name", "XP1"}, {"os", "5.1"},
                                           {"logs", QJsonArray{QJsonObject{{"name", "System"}, {"records", classicRecords()}}}}},
                               QJsonObject{{"name", "VISTA1"}, {"os", "6.0"},
                                           {"logs", QJsonArray{QJsonObject{{"name", "Security"}, {"kind", "channel"},
                                                                           {"records", channelRecords()}}}}}}}};
  return writeWorld(dir + QStringLiteral("/logs.db"), fixture) ? 0 : 1;
}

struct Log {
  const char* computer;
  qint32 type;
};
// filter() takes type 2 to mean a classic log, and report() uses the first entry with the classic
// filter, so XP1 has to stay first.
constexpr Log kLogs[] = {{"XP1", 2}, {"VISTA1", 3}};

// The caller owns the viewer and holds it in a unique_ptr; deletion on close is turned off so that
// closing it cannot free it a second time.
frmLogView* newViewer(const Log& log) {
  auto* v = new frmLogView;
  v->setAttribute(Qt::WA_DeleteOnClose, false);
  v->strComputerName = QString::fromLatin1(log.computer);
  v->ltCurrentLogType = log.type;
  v->blnSeekMostRecent = true;
  return v;
}

// Restarts the clock as it reads it, so each call gives the time since the one before.
qint64 elapsed(QElapsedTimer& t) {
  const qint64 ms = t.elapsed();
  t.restart();
  return ms;
}

int page(BenchConsole&) {
  for (const Log& log : kLogs) {
    std::unique_ptr<frmLogView> v(newViewer(log));
    QElapsedTimer t;
    t.start();
    if (!v->InitForm(1, QStringLiteral("\\\\DC1"), v.get())) return 1;
    const qint64 open = elapsed(t);
    qint64 worst = 0;
    // Neighbouring values differ because a scroll bar set to the value it already has signals no
    // change, and that step would time no paging.
    for (int value : {2, 500, 5000, 9999, 10001, 3, 7777}) {
      v->vsSeeker->setValue(value);
      worst = std::max(worst, elapsed(t));
    }
    std::printf("%s: open and first page %lld ms (target 300), slowest page after a scroll %lld ms (target 50), %d rows\n", log.computer,
                static_cast<long long>(open), static_cast<long long>(worst), v->rows().count());
  }
  return 0;
}

// Applies a filter through the filter window: warnings (classic) or event 4625 (channel).
qint64 applyFilter(frmLogView& v, bool classic, int& progressSteps) {
  // The answer is set up before cmdGo is clicked, since the filter window opens during the click.
  // The cast is unchecked: the dialog answered must be a frmFilters.
  platform::ui::Script script;
  script.dialog([classic](QDialog& d) {
    auto& f = static_cast<frmFilters&>(d);
    if (classic) f.chkType[1]->setChecked(true);
    else f.txtEventID->setText(QStringLiteral("4625"));
    f.cmdOK->click();
  });
  // Starts below zero so that a first value of 0 counts as a move: 0, 10, 10, 20 gives three
  // steps.
  int last = -1;
  progressSteps = 0;
  QObject::connect(v.prgEventLoad, &QProgressBar::valueChanged, [&](int value) {
    if (value != last) ++progressSteps;
    last = value;
  });
  v.cmbOtherActions->setCurrentText(QStringLiteral("Apply a Filter"));
  // Choosing the action is left out of the time; opening and answering the filter window is in it.
  QElapsedTimer t;
  t.start();
  v.cmdGo->click();
  return t.elapsed();
}

// LOGVIEW_BENCH_LOG=XP1 (or VISTA1) filters that log alone, for a profiler.
int filter(BenchConsole&) {
  // Unset or empty means both logs; a name that matches neither filters nothing and still returns
  // 0.
  const QByteArray only = qgetenv("LOGVIEW_BENCH_LOG");
  for (const Log& log : kLogs) {
    if (!only.isEmpty() && only != log.computer) continue;
    std::unique_ptr<frmLogView> v(newViewer(log));
    if (!v->InitForm(1, QStringLiteral("\\\\DC1"), v.get())) return 1;
    int steps = 0;
    const qint64 ms = applyFilter(*v, log.type == 2, steps);
    std::printf("%s: filtered %d records to %zu in %lld ms (target 2000), progress bar moved %d times\n", log.computer, kRecords,
                v->filteredResult().size(), static_cast<long long>(ms), steps);
  }
  return 0;
}

int report(BenchConsole&) {
  std::unique_ptr<frmLogView> v(newViewer(kLogs[0]));
  if (!v->InitForm(1, QStringLiteral("\\\\DC1"), v.get())) return 1;
  int steps = 0;
  // The report is written from the filtered result, so this comes first; its time and steps are
  // not reported.
  applyFilter(*v, true, steps);
  QTemporaryDir dir;
  QElapsedTimer t;
  t.start();
  if (!v->writeFilteredReport(dir.filePath(QStringLiteral("report.htm")))) return 1;
  std::printf("HTML report of %zu filtered records in %lld ms (target 1000)\n", v->filteredResult().size(),
              static_cast<long long>(t.elapsed()));
  return 0;
}

int measure(const QString& step, const QString& dir) {
  if (!BenchConsole::openWorld(dir + QStringLiteral("/logs.db"))) return 1;
  BenchConsole bench;
  if (step == QLatin1String("page")) return page(bench);
  if (step == QLatin1String("filter")) return filter(bench);
  if (step == QLatin1String("report")) return report(bench);
  // An unknown step gives 2, apart from the 1 of a step that failed.
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) { return benchMain(argc, argv, "logview_bench build|page|filter|report DIR", build, measure); }
