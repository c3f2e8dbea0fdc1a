// Keyloom's SID export of 100,000 accounts (90,000 users and 10,000 groups
// of one domain controller): to a text file (goal: under 3 s), through ODBC
// to a SQLite data source (under 10 s) and to a PostgreSQL server (under
// 30 s), each timed from Begin Export to its completion message. The
// PostgreSQL server and the data sources are the benchmark's own.
//   keyloom_bench [accounts]
#include "addons/keyloom/frmdatasource.h"
#include "addons/keyloom/frmkeyloom.h"
#include "addons/keyloom/odbcwriter.h"
#include "benchworld.h"
#include "peakmemory.h"
#include "platform/com/loader.h"
#include "platform/ui/script.h"
#include "testsupport/odbcsources.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

namespace {

QJsonObject network(int accounts) {
  QJsonArray list;
  const int groups = accounts / 10;
  for (int i = 0; i < accounts - groups; ++i) list.append(QJsonObject{{"name", QStringLiteral("user%1").arg(i, 6, 10, QLatin1Char('0'))}});
  for (int i = 0; i < groups; ++i)
    list.append(QJsonObject{{"name", QStringLiteral("group%1").arg(i, 6, 10, QLatin1Char('0'))}, {"kind", "global"}});
  return QJsonObject{
      {"local", QJsonObject{{"computer", "WS1"}, {"domain", "BIG"}}},
      {"domains", QJsonArray{QJsonObject{{"netbios", "BIG"}, {"kind", "nt4"}, {"sid", "S-1-5-21-10-20-30"},
                                         {"controllers", QJsonArray{"DC1"}}, {"accounts", list}}}},
      {"computers", QJsonArray{QJsonObject{{"name", "DC1"}, {"domain", "BIG"}}, QJsonObject{{"name", "WS1"}, {"domain", "BIG"}}}}};
}

// One export from the click to its end: the seconds it took and this
// process's processor seconds in them (the ODBC servers' own are not
// counted), or "did not complete".
QString timedExport(frmKeyloom& w, platform::ui::Script& script) {
  const size_t before = script.shown().size();
  const double cpuBefore = cpuSeconds();
  QElapsedTimer timer;
  timer.start();
  w.cmdBeginExport->click();
  const double seconds = timer.nsecsElapsed() / 1e9, cpu = cpuSeconds() - cpuBefore;
  const bool complete = script.shown().size() == before + 1 && script.shown().back().text.startsWith(QStringLiteral("SID Export is complete!"));
  return complete ? QStringLiteral("%1 s (processor %2 s)").arg(seconds, 0, 'f', 2).arg(cpu, 0, 'f', 2) : QStringLiteral("did not complete");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int accounts = argc > 1 ? atoi(argv[1]) : 100000;
  TemporaryWorld world(network(accounts));
  const platform::com::LoadedModule lanbridge = platform::com::loadModule(QStringLiteral(LANBRIDGE_MODULE));
  if (!lanbridge.module || lanbridge.module->registerServer(lanbridge.path) != platform::S_OK) {
    fprintf(stderr, "the Lanbridge module cannot be registered\n");
    return 1;
  }
  test::OdbcSources sources;
  platform::ui::Script script;
  frmKeyloom w;
  QTemporaryDir dir;

  w.optFileFormat[frmKeyloom::ffText]->click();
  w.txtPathFileName->setText(dir.filePath(QStringLiteral("sids.txt")));
  w.txtSourceServer->setEditText(QStringLiteral("DC1"));
  printf("%d accounts\ntext file: %s, goal 3 s\n", accounts, qPrintable(timedExport(w, script)));

  for (const QString& source : {test::OdbcSources::kSqlite, test::OdbcSources::kPostgres}) {
    if (!sources.problem().isEmpty()) {
      printf("ODBC: %s\n", qPrintable(sources.problem()));
      break;
    }
    w.optFileFormat[frmKeyloom::ffOdbc]->click();
    script.dialog([&](QDialog& d) {
      auto& dialog = static_cast<frmDataSource&>(d);
      for (int r = 0; r < dialog.lstDataSources->count(); ++r)
        if (dialog.lstDataSources->item(r)->data(Qt::UserRole).toString() == source) dialog.lstDataSources->setCurrentRow(r);
      dialog.txtLogonUser->setText(test::OdbcSources::kUser);
      dialog.txtLogonPassword->setText(test::OdbcSources::kPassword);
      dialog.cmdOK->click();
    });
    w.cmdBrowse->click();
    w.txtTableName->setText(QStringLiteral("Sids"));
    w.txtSourceServer->setEditText(QStringLiteral("DC1"));
    printf("ODBC to %s: %s, goal %d s, rows committed every %d\n", qPrintable(source), qPrintable(timedExport(w, script)),
           source == test::OdbcSources::kSqlite ? 10 : 30, keyloom::kRowsPerCommit);
    printf("  rows in the table: %s", qPrintable(sources.query(source, QStringLiteral("SELECT count(*) FROM \"Sids\""))));
  }
  keyloom::CloseOdbcConnection();
  return 0;
}
