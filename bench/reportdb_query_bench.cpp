// The query tool's searches over a report database of 1,000,000 user rows
// (10,000 users with 100 properties each) and 1,000,000 service rows (1,000
// computers with 200 services of 5 properties each): a column field, a
// property field, a computer's domain, and a search that matches more rows
// than the tool lists. Each is measured
// twice: the search alone, and in the window from the click on Search until
// the results are listed, with the progress bar's distinct values and the
// longest time the window went without handling its events.
//   reportdb_query_bench [rows] [file]
// A file that exists is searched as it is (build it once, then measure it
// again and again); otherwise it is built there, or in a scratch folder.
#include "reporter/mdb-writer/reportdatabase.h"

#include "console/logs-reports-ui/frmquerytool.h"
#include "platform/jet/search.h"
#include "platform/ui/script.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

using namespace reporter::mdb;
namespace jet = platform::jet;

namespace {

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

const QString kUsers = QStringLiteral("Domain User");
const QString kServices = QStringLiteral("ComputerServices");

struct Condition {
  jet::SearchCondition condition;
  const char* op;
};

struct Case {
  const char* what;
  QString table;
  std::vector<Condition> conditions;
};

void searchAlone(const jet::Database& db, const Case& c) {
  jet::SearchRequest request;
  request.table = c.table;
  request.computerName = c.table == kServices;
  request.columns = c.table == kServices ? QStringList{QStringLiteral("Service_Name")}
                                         : QStringList{QStringLiteral("Domain_Name"), QStringLiteral("Object_Name_AD"), QStringLiteral("Object_Name_SAM")};
  for (const Condition& k : c.conditions) request.conditions.push_back(k.condition);
  request.maxRows = 100000;
  int progressCalls = 0;
  std::vector<QStringList> rows;
  QElapsedTimer t;
  t.start();
  const jet::Error e = jet::Search(db, request, rows, [&](int) {
    ++progressCalls;
    return true;
  });
  std::printf("search  %-50s %7.3f s  %7zu rows  %5d progress calls%s\n", c.what, seconds(t), rows.size(), progressCalls,
              e ? qPrintable(QStringLiteral("  error %1").arg(e.number)) : "");
}

void searchInWindow(const QString& path, const Case& c) {
  platform::ui::Script script;   // answers the tool's messages (more rows than it lists)
  frmQueryTool w;
  w.show();
  w.txtDatabase->setText(path);
  w.cmbObjectType->setCurrentIndex(w.cmbObjectType->findText(c.table));
  w.cmbObjectType_Click();
  for (const Condition& k : c.conditions) {
    w.cmbProperties->setEditText(k.condition.field);
    w.cmbComparison->setEditText(QString::fromLatin1(k.op));
    w.txtProperties->setText(k.condition.value);
    w.cmdAdd_Click();
  }
  QSet<int> values;
  QObject::connect(w.pgbStatus, &QProgressBar::valueChanged, [&](int v) { values.insert(v); });
  // The longest time between two turns of a timer that should fire every 10 ms.
  QElapsedTimer sinceTick;
  qint64 longestGap = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, sinceTick.elapsed());
    sinceTick.restart();
  });
  tick.start(10);
  sinceTick.start();
  QElapsedTimer t;
  t.start();
  w.cmdSearch->click();
  const double took = seconds(t);
  longestGap = std::max(longestGap, sinceTick.elapsed());
  std::printf("window  %-50s %7.3f s  %7d rows  %5d bar values  longest wait %4lld ms%s\n", c.what, took,
              w.lvwResults->topLevelItemCount(), int(values.size()), longestGap,
              script.shown().empty() ? "" : qPrintable(QStringLiteral("  said: ") + script.shown().back().text.left(40)));
}

bool build(const QString& path, int total) {
  const int perUser = 100;
  const int servicesPer = 200;
  QElapsedTimer t;
  t.start();
  ReportDatabase report;
  ReportDatabase::Stage stage;
  if (report.OpenDatabase(path, Append, stage)) return false;
  report.setJob(QDateTime::currentDateTime(), QStringLiteral("CORP"));
  for (int u = 0; u < total / perUser; ++u) {
    const QString sam = QStringLiteral("user%1").arg(u);
    for (int p = 0; p < perUser; ++p)
      report.WritePropertyRow(2, {QStringLiteral("CN=User %1").arg(u), sam, QStringLiteral("Prop %1").arg(p),
                                  QStringLiteral("value %1-%2").arg(u).arg(p)});
    report.WritePropertyRow(2, {QString(), sam, QStringLiteral("Full Name"), QStringLiteral("User %1").arg(u)});
    if (u % 100 == 99 && report.UpdateBatch(2)) return false;
  }
  if (report.UpdateBatch(2)) return false;
  // Computers of two domains, every tenth in HR, each with its services.
  for (int c = 0; c < total / (servicesPer * 5); ++c) {
    report.setJob(report.jobTimeStamp(), c % 10 ? QStringLiteral("CORP") : QStringLiteral("HR"));
    const QString name = QStringLiteral("WS%1").arg(c, 4, 10, QLatin1Char('0'));
    qint16 id = 0;
    if (report.NewComputerID(QString(), name + QLatin1Char('$'), name, id)) return false;
    std::vector<DetailRow> rows;
    for (int s = 0; s < servicesPer; ++s) {
      const QString service = s == 0 ? QStringLiteral("Print Spooler") : QStringLiteral("Service %1").arg(s);
      rows.push_back({service, QStringLiteral("Start-up"), QStringLiteral("AUTOMATIC")});
      rows.push_back({service, QStringLiteral("Run-as Account"), QStringLiteral("SYSTEM")});
      rows.push_back({service, QStringLiteral("Status"), (c + s) % 3 ? QStringLiteral("RUNNING") : QStringLiteral("STOPPED")});
      rows.push_back({service, QStringLiteral("Path"), QStringLiteral("C:\\WINNT\\system32\\svc%1.exe").arg(s)});
      rows.push_back({service, QStringLiteral("Registry Name"), QStringLiteral("Svc%1").arg(s)});
    }
    if (report.WriteDetailRows(ComputerServices, id, rows)) return false;
  }
  std::printf("built %d user rows and %d service rows in %.1f s\n", total, total, seconds(t));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int total = argc > 1 ? std::atoi(argv[1]) : 1000000;
  QTemporaryDir dir;
  const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("report.db"));
  if (!QFileInfo::exists(path) && !build(path, total)) return 1;
  jet::Database db;
  if (jet::Database::Open(path, jet::Access::ReadOnly, db)) return 1;
  using jet::Comparison;
  const auto column = [](const char* field, Comparison comparison, const char* value, const char* op) {
    return Condition{{QString::fromLatin1(field), comparison, QString::fromLatin1(value), true}, op};
  };
  const auto property = [](const char* field, Comparison comparison, const char* value, const char* op) {
    return Condition{{QString::fromLatin1(field), comparison, QString::fromLatin1(value), false}, op};
  };
  const Case cases[] = {
      {"users: column Object_Name_SAM = user5000", kUsers, {column("Object_Name_SAM", Comparison::Equal, "user5000", "=")}},
      {"users: property Full Name = User 5000", kUsers, {property("Full Name", Comparison::Equal, "User 5000", "=")}},
      {"users: property Prop 7 contains 500", kUsers, {property("Prop 7", Comparison::Contains, "500", "Contains")}},
      {"users: column Domain_Name = CORP (all rows)", kUsers, {column("Domain_Name", Comparison::Equal, "CORP", "=")}},
      {"services: Service_Name contains Spooler, Status", kServices,
       {column("Service_Name", Comparison::Contains, "Spooler", "Contains"), property("Status", Comparison::Equal, "RUNNING", "=")}},
      {"services: the same in domain HR", kServices,
       {column("Service_Name", Comparison::Contains, "Spooler", "Contains"), property("Status", Comparison::Equal, "RUNNING", "="),
        column("Domain_Name", Comparison::Equal, "HR", "=")}},
  };
  for (const Case& c : cases) searchAlone(db, c);
  db.Close();
  for (const Case& c : cases) searchInWindow(path, c);
  return 0;
}
