// The query tool's searches over a report database of 1,000,000 rows
// (10,000 users with 100 properties each): a column field, a property field,
// and a search that matches more rows than the tool lists.
//   reportdb_query_bench [rows]
#include "reporter/mdb-writer/reportdatabase.h"

#include "platform/jet/search.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace reporter::mdb;
namespace jet = platform::jet;

namespace {

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

void search(const jet::Database& db, const char* what, std::vector<jet::SearchCondition> conditions) {
  jet::SearchRequest request;
  request.table = QStringLiteral("Domain User");
  request.columns = {QStringLiteral("Domain_Name"), QStringLiteral("Object_Name_AD"), QStringLiteral("Object_Name_SAM")};
  request.conditions = std::move(conditions);
  request.maxRows = 100000;
  int progressCalls = 0;
  std::vector<QStringList> rows;
  QElapsedTimer t;
  t.start();
  const jet::Error e = jet::Search(db, request, rows, [&](int) {
    ++progressCalls;
    return true;
  });
  std::printf("%-44s %8.3f s  %7zu rows  %5d progress calls%s\n", what, seconds(t), rows.size(), progressCalls,
              e ? qPrintable(QStringLiteral("  error %1").arg(e.number)) : "");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int total = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int perUser = 100;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.db"));
  QElapsedTimer t;
  t.start();
  {
    ReportDatabase report;
    ReportDatabase::Stage stage;
    if (report.OpenDatabase(path, Append, stage)) return 1;
    report.setJob(QDateTime::currentDateTime(), QStringLiteral("CORP"));
    for (int u = 0; u < total / perUser; ++u) {
      const QString sam = QStringLiteral("user%1").arg(u);
      for (int p = 0; p < perUser; ++p)
        report.WritePropertyRow(2, {QStringLiteral("CN=User %1").arg(u), sam, QStringLiteral("Prop %1").arg(p),
                                    QStringLiteral("value %1-%2").arg(u).arg(p)});
      report.WritePropertyRow(2, {QString(), sam, QStringLiteral("Full Name"), QStringLiteral("User %1").arg(u)});
      if (u % 100 == 99 && report.UpdateBatch(2)) return 1;
    }
    report.UpdateBatch(2);
  }
  std::printf("built %d rows in %.1f s\n", total, seconds(t));
  jet::Database db;
  if (jet::Database::Open(path, jet::Access::ReadOnly, db)) return 1;
  using jet::Comparison;
  search(db, "column field Object_Name_SAM = user5000", {{QStringLiteral("Object_Name_SAM"), Comparison::Equal, QStringLiteral("user5000"), true}});
  search(db, "property field Full Name = User 5000", {{QStringLiteral("Full Name"), Comparison::Equal, QStringLiteral("User 5000"), false}});
  search(db, "property field Prop 7 contains 500", {{QStringLiteral("Prop 7"), Comparison::Contains, QStringLiteral("500"), false}});
  search(db, "column field Domain_Name = CORP (all rows)", {{QStringLiteral("Domain_Name"), Comparison::Equal, QStringLiteral("CORP"), true}});
  return 0;
}
