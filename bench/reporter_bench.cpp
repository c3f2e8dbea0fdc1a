// The HTML report of many directory users, frame and index (the objects'
// blocks are measured with their contents): the engine binds, orders and
// writes 10,000 users in under 3 seconds, and its memory beyond the object
// list stays flat in their number. Prints one line per size:
//   users=N seconds=S cpu_seconds=C peak_rss_mb=M
// Run as: reporter_bench [--mdb] [N ...]   (default 1000 10000); --mdb
// writes the database report instead (10,000 users in under 5 seconds).
#include "bench/benchworld.h"
#include "bench/peakmemory.h"

#include "reporter/enums.h"
#include "reporter/reporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kDomainDn = QStringLiteral("DC=big,DC=test");

QString userDn(int i) { return QStringLiteral("CN=User %1,OU=Staff,").arg(i, 5, 10, QLatin1Char('0')) + kDomainDn; }

QJsonObject usersWorld(int users) {
  QJsonArray directory{organizationalUnit(QStringLiteral("OU=Staff,") + kDomainDn)};
  for (int i = 0; i < users; ++i) directory.append(directoryUser(userDn(i), QStringLiteral("user%1").arg(i)));
  return QJsonObject{{"local", QJsonObject{{"computer", "ADMIN01"}, {"domain", "BIG"}}},
                     {"domains", QJsonArray{QJsonObject{{"netbios", "BIG"}, {"kind", "ad"}, {"mode", 16}, {"dns", "big.test"},
                                                        {"dn", kDomainDn}, {"controllers", QJsonArray{"BIGDC"}}, {"directory", directory}}}},
                     {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"domain", "BIG"}}, QJsonObject{{"name", "BIGDC"}, {"os", "5.2"}}}}};
}

void measure(int users, qint32 format) {
  TemporaryWorld world(usersWorld(users));
  QTemporaryDir dir;
  const QString file = dir.filePath(format == reporter::ROS_MDB ? QStringLiteral("report.db") : QStringLiteral("report.htm"));
  reporter::Reporter r;
  r.engineData().endProcess = [] {};
  r.setDomainMode(reporter::dmWin2K_Native);
  r.setDomainName(QStringLiteral("BIG"));
  r.setMachineName(QStringLiteral("\\\\BIGDC"));
  r.setDomainDistinguishedName(kDomainDn);
  r.setReportOutputPath(file);
  r.setReportFormat(format);
  // Added in reverse order, so that every one finds its place among the others.
  for (int i = users - 1; i >= 0; --i) {
    qint32 type = reporter::rotDomainUser;
    r.AddReportableObject(QStringLiteral("LDAP://BIGDC/") + userDn(i), type);
  }
  const bool peakReset = resetPeakRss();
  const long before = rssKb();
  const double cpuBefore = cpuSeconds();
  QElapsedTimer timer;
  timer.start();
  r.RunReport();
  const double seconds = timer.nsecsElapsed() / 1e9;
  std::printf("users=%d seconds=%.3f cpu_seconds=%.3f peak_rss_mb=%.1f (%s; resident before the run %.1f) file_kb=%lld\n", users,
              seconds, cpuSeconds() - cpuBefore, (peakReset ? peakRssSinceResetKb() : peakRssKb()) / 1024.0,
              peakReset ? "the run's own" : "the process's", before / 1024.0, QFile(file).size() / 1024);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QList<int> sizes;
  qint32 format = reporter::ROS_HTML;
  for (int i = 1; i < argc; ++i) {
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--mdb")) format = reporter::ROS_MDB;
    else sizes << QString::fromLocal8Bit(argv[i]).toInt();
  }
  if (sizes.isEmpty()) sizes = {1000, 10000};
  for (const int n : sizes) measure(n, format);
  return 0;
}
