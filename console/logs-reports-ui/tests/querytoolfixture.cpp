/*
 * Builds small report databases with known contents on disk. The first builder writes users,
 * computers and services through the report writer, switching the job halfway so that the rows
 * fall into two runs. The second calls the first, reads the finished file back table by table as
 * text, and converts each value to the column type of an Access file. Both return the path of the
 * file, or an empty string when a step they check fails.
 */
#include "console/logs-reports-ui/tests/querytoolfixture.h"

#include "reporter/mdb-writer/reportdatabase.h"

#include "platform/jet/tests/accessfile.h"

#include <QDir>

using namespace reporter::mdb;

namespace querytest {

QString buildReportDatabase(const QString& folder, bool withComputers) {
  // The two variants have different file names, so both can stand in one folder.
  const QString path = QDir(folder).filePath(withComputers ? QStringLiteral("report.db") : QStringLiteral("nocomputers.db"));
  ReportDatabase db;
  ReportDatabase::Stage stage;
  // A true result means failure here, as it does for the jet calls further down.
  if (db.OpenDatabase(path, Append, stage)) return {};
  // The job has to be set before any rows are written; they belong to this run until the next
  // setJob.
  db.setJob(QDateTime(QDate(2026, 12, 1), QTime(8, 0)), QStringLiteral("corp"));
  // Each user becomes two property rows, one per property, and the batch is then written out
  // before the next user starts.
  const auto user = [&](const char* sam, const char* fullName, const char* description) {
    db.WritePropertyRow(2, {QString(), QString::fromUtf8(sam), QStringLiteral("Full Name"), QString::fromUtf8(fullName)});
    db.WritePropertyRow(2, {QString(), QString::fromUtf8(sam), QStringLiteral("Description"), QString::fromUtf8(description)});
    db.UpdateBatch(2);
  };
  user("user01", "Temp User", "Test account");
  // The apostrophes and the percent sign have a meaning in SQL strings and LIKE patterns, so a
  // query that pastes them in unescaped fails or matches the wrong rows.
  user("dept's", "O'Brien 50% off", "Sales");
  const auto computer = [&](const char* name, std::vector<DetailRow> services) {
    qint16 id = 0;
    if (withComputers) {
      // The id filled in here ties the property row and the service rows to the same computer.
      db.NewComputerID(QString(), QString::fromLatin1(name), QString::fromLatin1(name), id);
      db.WritePropertyRow(3, {QString(), QString::fromLatin1(name), QStringLiteral("OS"), QStringLiteral("Windows NT"), QStringLiteral("General"), id});
      db.UpdateBatch(3);
    } else {
      // With no computer row to supply an id, it is taken from the third character of the name:
      // "WS2" gives 2. Names must therefore have a digit there.
      id = name[2] - '0';
    }
    db.WriteDetailRows(ComputerServices, id, services);
  };
  computer("WS1", {{QStringLiteral("Spooler"), QStringLiteral("State"), QStringLiteral("Running")},
                   {QStringLiteral("Browser"), QStringLiteral("State"), QStringLiteral("Stopped")}});
  computer("WS2", {{QStringLiteral("Spooler"), QStringLiteral("State"), QStringLiteral("Stopped")}});
  db.setJob(QDateTime(QDate(2026, 12, 2), QTime(8, 0)), QStringLiteral("hr"));
  computer("WS3", {{QStringLiteral("Spooler"), QStringLiteral("State"), QStringLiteral("Running")}});
  user("carol", "Carol Smith", "Sales");
  db.CreateSavedQueries();
  return path;
}

QString buildAccessReportDatabase(const QString& folder) {
  const QString source = buildReportDatabase(folder);
  platform::jet::Database db;
  // An empty source ends the test before Open is tried.
  if (source.isEmpty() || platform::jet::Database::Open(source, platform::jet::Access::ReadOnly, db)) return {};
  std::vector<jettest::AccessTable> tables;
  for (const QString& name : db.TableNames()) {
    jettest::AccessTable t{name, {}, {}};
    std::vector<platform::jet::Field> fields;
    std::vector<QStringList> rows;
    if (db.Fields(name, fields) || db.ReadRows(name, rows)) return {};
    for (const auto& f : fields) {
      // Both integer kinds become Long and dates stay dates; any other type is carried over as
      // Text.
      const bool number = f.type == platform::jet::FieldType::Integer || f.type == platform::jet::FieldType::AutoNumber;
      t.columns.push_back({f.name, number ? jettest::AccessColumn::Long
                                   : f.type == platform::jet::FieldType::Date ? jettest::AccessColumn::Date
                                                                              : jettest::AccessColumn::Text});
    }
    for (const QStringList& texts : rows) {
      QVariantList values;
      for (size_t c = 0; c < t.columns.size(); ++c) {
        // A row shorter than the column list yields an empty string here instead of reading past
        // its end.
        const QString text = texts.value(int(c));
        switch (t.columns[c].kind) {
          // An empty number converts to 0, whereas an empty text below becomes null.
          case jettest::AccessColumn::Long: values << text.toLongLong(); break;
          case jettest::AccessColumn::Date: values << QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")); break;
          case jettest::AccessColumn::Text: values << (text.isEmpty() ? QVariant() : QVariant(text)); break;
        }
      }
      t.rows.push_back(values);
    }
    tables.push_back(std::move(t));
  }
  const QString path = QDir(folder).filePath(QStringLiteral("report.mdb"));
  return jettest::writeAccessFile(path, tables) ? path : QString();
}

}  // namespace querytest
