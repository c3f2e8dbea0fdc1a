// The organizational-unit tree and the computer categories at scale, from the
// event to the filled tree or list, offscreen:
//
//   computerlists_bench build DIR          writes DIR/big.db: a directory domain whose unit "Wide" holds
//                                          10,000 units and whose browse list holds 10,000 computers
//   computerlists_bench expand DIR         opens the unit "Wide" in the tree (three one-level searches)
//   computerlists_bench all-computers DIR  lists the category "All Computers" (browse list and marks)
//
// Each measuring run is its own process (bench/computerlists-bench.sh runs both).
#include "bench/benchconsole.h"
#include "bench/benchworld.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/outree.h"
#include "console/main-window/tests/mainwindowpeer.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr int kChildren = 10000, kComputers = 10000;

int build(const QString& dir) {
  QJsonArray directory{organizationalUnit(QStringLiteral("OU=Wide,DC=big,DC=test"))};
  for (int i = 0; i < kChildren; ++i)
    directory.append(organizationalUnit(QStringLiteral("OU=Unit %1,OU=Wide,DC=big,DC=test").arg(i, 5, 10, QLatin1Char('0'))));
  QJsonArray computers{QJsonObject{{"name", "DC1"}, {"os", "5.2"}, {"domain", "BIG"}, {"roles", QJsonArray{"pdc", "serverNT"}}}};
  for (int i = 0; i < kComputers; ++i)
    computers.append(QJsonObject{{"name", QStringLiteral("WS%1").arg(i, 5, 10, QLatin1Char('0'))},
                                 {"os", i % 50 ? "5.1" : "4.10"},
                                 {"domain", "BIG"},
                                 {"roles", QJsonArray{i % 50 ? "workstation" : "win9x"}}});
  const QJsonObject fixture{
      {"local", QJsonObject{{"computer", "ADMIN01"}}},
      {"domains", QJsonArray{bigDirectoryDomain({{"directory", directory}})}},
      {"computers", computers}};
  return writeWorld(dir + QStringLiteral("/big.db"), fixture) ? 0 : 1;
}

int measure(const QString& what, const QString& dir) {
  if (!BenchConsole::openWorld(dir + QStringLiteral("/big.db"))) return 1;
  BenchConsole bench(QStringLiteral("BIG"));
  frmMain& window = bench.window();

  QElapsedTimer timer;
  qint64 ms = 0;
  QString result;
  if (what == QLatin1String("expand")) {
    test::inside(window).lstCompCategories->setCurrentIndex(test::inside(window).lstCompCategories->findText(QStringLiteral("Organizational Units")));
    window.lstCompCategories_Click();
    const QString root = OrgUnitTree::key(test::inside(window).tvMain->topLevelItem(0));
    window.tvMain_Expand(root);
    const QString wide = QStringLiteral("LDAP://DC1/OU=Wide,DC=big,DC=test");
    QCoreApplication::processEvents();
    timer.start();
    test::inside(window).tvMain->expandItem(test::inside(window).tvMainNodes->find(wide));
    QCoreApplication::processEvents();
    ms = timer.elapsed();
    result = QStringLiteral("%1 children").arg(test::inside(window).tvMainNodes->find(wide)->childCount());
  } else {
    test::inside(window).lstCompCategories->setCurrentIndex(test::inside(window).lstCompCategories->findText(QStringLiteral("All Computers")));
    timer.start();
    window.lstCompCategories_Click();
    QCoreApplication::processEvents();
    ms = timer.elapsed();
    result = test::inside(window).statusPanel(2)->text();
  }
  std::printf("%s: %s in %lld ms\n", qPrintable(what), qPrintable(result), static_cast<long long>(ms));
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  return benchMain(argc, argv, "computerlists_bench build|expand|all-computers DIR", build, measure);
}
