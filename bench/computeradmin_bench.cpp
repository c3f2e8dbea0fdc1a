// The services and shares windows on a computer with many of them, from
// InitForm to the filled list, offscreen:
//
//   computeradmin_bench build DIR     writes DIR/admin.db: computer BIG with 2,000 services and 1,000 shares
//   computeradmin_bench services DIR  opens the services window on BIG (target: under 300 ms)
//   computeradmin_bench shares DIR    opens the shares window on BIG (target: under 300 ms)
//
// Each measuring run is its own process (bench/computeradmin-bench.sh runs both).
#include "benchconsole.h"
#include "benchworld.h"
#include "console/computer-admin/frmservices.h"
#include "console/computer-admin/frmshares.h"
#include "console/computer-admin/reportlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {

constexpr int kServices = 2000, kShares = 1000;

int build(const QString& dir) {
  QJsonArray services, shares;
  for (int i = 0; i < kServices; ++i) {
    const QString name = QStringLiteral("Svc%1").arg(i, 4, 10, QLatin1Char('0'));
    // The remainders mix the values predictably: of 2,000 services, 667 get type 16, 500 get state
    // 1 and 400 get start 3, and the binary paths cycle through 20 groups.
    QJsonObject s{{"name", name},
                  {"display", QStringLiteral("Service number %1").arg(i)},
                  {"type", i % 3 ? 32 : 16},
                  {"state", i % 4 ? 4 : 1},
                  {"start", i % 5 ? 2 : 3},
                  {"controls", 3},
                  {"binaryPath", QStringLiteral("C:\\WINDOWS\\System32\\svchost.exe -k group%1").arg(i % 20)}};
    // Services 1, 11, 21 and so on depend on the one before: Svc0011 needs Svc0010. That gives 200
    // dependencies, whose targets exist and have none of their own, so no chain is longer than one
    // step.
    if (i % 10 == 1) s.insert(QStringLiteral("dependencies"), QJsonArray{QStringLiteral("Svc%1").arg(i - 1, 4, 10, QLatin1Char('0'))});
    services.append(s);
  }
  for (int i = 0; i < kShares; ++i)
    shares.append(QJsonObject{{"name", QStringLiteral("Share%1").arg(i, 4, 10, QLatin1Char('0'))},
                              {"path", QStringLiteral("D:\\Data\\Folder%1").arg(i)},
                              {"comment", QStringLiteral("Folder %1").arg(i)}});
  // 2147483648 is one more than a signed 32-bit integer holds; a double carries it exactly. With
  // this share and C$ the computer has 1,002 shares.
  shares.append(QJsonObject{{"name", "ADMIN$"}, {"type", 2147483648.0}, {"path", "C:\\WINDOWS"}, {"hasDacl", 0}});
  shares.append(QJsonObject{{"name", "C$"}, {"type", 2147483648.0}, {"path", "C:\\"}, {"hasDacl", 0}});
  const QJsonObject fixture{
      {"local", QJsonObject{{"computer", "ADMIN01"}, {"domain", "CORP"}}},
      {"domains", QJsonArray{QJsonObject{{"netbios", "CORP"}, {"kind", "nt4"}, {"controllers", QJsonArray{"DC1"}}}}},
      {"computers", QJsonArray{QJsonObject{{"name", "DC1"}, {"os", "4.0"}, {"domain", "CORP"}, {"roles", QJsonArray{"nt", "pdc"}}},
                               QJsonObject{{"name", "BIG"}, {"os", "5.2"}, {"domain", "CORP"}, {"services", services},
                                           {"shares", shares},
                                           {"volumes", QJsonArray{QJsonObject{{"root", "C:\\"}}, QJsonObject{{"root", "D:\\"}}}}}}}};
  return writeWorld(dir + QStringLiteral("/admin.db"), fixture) ? 0 : 1;
}

// Stands in for what the main window would hand over; the caller's code is 2 for the services
// window and 1 for the shares window. The other values must match the built fixture.
ComputerWindowRequest request(qint16 code) {
  ComputerWindowRequest r;
  r.code = code;
  r.computer = QStringLiteral("BIG");
  r.itemKey = QStringLiteral("WinNT://CORP/BIG");
  r.domain = QStringLiteral("CORP");
  r.domainController = QStringLiteral("\\\\DC1");
  r.viewingDomain = true;
  return r;
}

int measure(const QString& what, const QString& dir) {
  if (!BenchConsole::openWorld(dir + QStringLiteral("/admin.db"))) return 1;
  // No domain is chosen in the main window, because the request carries the domain and its
  // controller itself.
  BenchConsole bench;
  QElapsedTimer timer;
  qint64 ms = 0;
  int rows = 0;
  if (what == QLatin1String("services")) {
    frmServices window(request(2));
    // Started after the window is constructed, so the time runs from InitForm and leaves the
    // constructor out.
    timer.start();
    if (!window.InitForm(&window)) return 1;
    // Events are processed before the clock is read, so work that InitForm posted to the event
    // loop counts as well.
    QCoreApplication::processEvents();
    ms = timer.elapsed();
    // Read after the timing; printed with the time, the row count shows whether the list was
    // really filled.
    rows = window.lstServices->rowCount();
  } else {
    // Any step other than "services" ends up here, so a mistyped name measures the shares window.
    frmShares window(request(1));
    timer.start();
    window.InitForm(&window);
    QCoreApplication::processEvents();
    ms = timer.elapsed();
    rows = window.lvwShares->rowCount();
  }
  std::printf("%s: %d rows in %lld ms\n", qPrintable(what), rows, static_cast<long long>(ms));
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  return benchMain(argc, argv, "computeradmin_bench build|services|shares DIR", build, measure);
}
