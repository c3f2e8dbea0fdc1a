#include "console/logs-reports-ui/tests/querytoolfixture.h"

#include "reporter/mdb-writer/reportdatabase.h"

#include <QDir>

using namespace reporter::mdb;

namespace querytest {

QString buildReportDatabase(const QString& folder, bool withComputers) {
  const QString path = QDir(folder).filePath(withComputers ? QStringLiteral("report.db") : QStringLiteral("nocomputers.db"));
  ReportDatabase db;
  ReportDatabase::Stage stage;
  if (db.OpenDatabase(path, Append, stage)) return {};
  db.setJob(QDateTime(QDate(2026, 12, 1), QTime(8, 0)), QStringLiteral("corp"));
  const auto user = [&](const char* sam, const char* fullName, const char* description) {
    db.WritePropertyRow(2, {QString(), QString::fromUtf8(sam), QStringLiteral("Full Name"), QString::fromUtf8(fullName)});
    db.WritePropertyRow(2, {QString(), QString::fromUtf8(sam), QStringLiteral("Description"), QString::fromUtf8(description)});
    db.UpdateBatch(2);
  };
  user("user01", "Temp User", "Test account");
  user("dept's", "O'Brien 50% off", "Sales");
  const auto computer = [&](const char* name, std::vector<DetailRow> services) {
    qint16 id = 0;
    if (withComputers) {
      db.NewComputerID(QString(), QString::fromLatin1(name), QString::fromLatin1(name), id);
      db.WritePropertyRow(3, {QString(), QString::fromLatin1(name), QStringLiteral("OS"), QStringLiteral("Windows NT"), QStringLiteral("General"), id});
      db.UpdateBatch(3);
    } else {
      id = name[2] - '0';
    }
    db.WriteDetailRows(ComputerServices, id, services);
  };
  computer("WS1", {{QStringLiteral("Spooler"), QStringLiteral("State"), QStringLiteral("Running")},
                   {QStringLiteral("Browser"), QStringLiteral("State"), QStringLiteral("Stopped")}});
  computer("WS2", {{QStringLiteral("Spooler"), QStringLiteral("State"), QStringLiteral("Stopped")}});
  db.setJob(QDateTime(QDate(2026, 12, 2), QTime(8, 0)), QStringLiteral("hr"));
  user("carol", "Carol Smith", "Sales");
  db.CreateSavedQueries();
  return path;
}

}  // namespace querytest
