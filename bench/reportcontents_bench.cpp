// Whole reports with every block filled, through the Lanbridge control:
//   users N      an HTML report of N directory users with values in every
//                group (goal: 10,000 under 10 s, memory flat in N)
//   computers N  an HTML report of N computers with all eleven sections,
//                each carrying the inventory of the demo's WS011 (goal: 100
//                under 10 s)
//   --mdb        the same into a report database instead (goals: 10,000
//                users under 5 s, 1,000 computers under 20 s)
//   --keep FILE  the report of each later run is copied to FILE (to compare
//                the reports of two builds)
// Prints one line per run: what=N seconds=S cpu_seconds=C peak_rss_mb=M file_kb=K.
// Run as: reportcontents_bench [--mdb] [--keep FILE] users 1000 10000 computers 10 100
#include "bench/benchworld.h"
#include "bench/peakmemory.h"

#include "reporter/enums.h"
#include "reporter/reporter.h"

#include "platform/com/loader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kDomainDn = QStringLiteral("DC=big,DC=test");

QString userDn(int i) { return QStringLiteral("CN=User %1,OU=Staff,").arg(i, 5, 10, QLatin1Char('0')) + kDomainDn; }
QString computerName(int i) { return QStringLiteral("PC%1").arg(i, 4, 10, QLatin1Char('0')); }
QString computerDn(int i) { return QStringLiteral("CN=") + computerName(i) + QStringLiteral(",OU=Staff,") + kDomainDn; }

// A user with a value in every group of its block.
QJsonObject fullUser(int i) {
  QJsonObject u = directoryUser(userDn(i), QStringLiteral("user%1").arg(i));
  u.insert("givenName", QStringLiteral("First%1").arg(i));
  u.insert("sn", QStringLiteral("Last%1").arg(i));
  u.insert("description", "A user with every value");
  u.insert("title", "Clerk");
  u.insert("department", "Sales");
  u.insert("telephoneNumber", "555-0100");
  u.insert("otherTelephone", QJsonArray{"555-0101", "555-0102"});
  u.insert("streetAddress", "1 Main St");
  u.insert("l", "Columbus");
  u.insert("mobile", "555-0300");
  u.insert("mail", QStringLiteral("user%1@big.test").arg(i));
  u.insert("homeDirectory", QStringLiteral("\\\\FS\\home\\user%1").arg(i));
  u.insert("manager", userDn(0));
  return u;
}

// The demo's WS011 with its inventory, under another name.
QJsonObject demoComputer(const QJsonObject& ws011, int i) {
  QJsonObject c = ws011;
  c.insert("name", computerName(i));
  c.insert("domain", "BIG");
  for (const char* field : {"dns", "accounts", "netDelay", "netHops"}) c.remove(QLatin1String(field));
  return c;
}

QJsonObject world(int users, int computers) {
  QJsonArray directory{organizationalUnit(QStringLiteral("OU=Staff,") + kDomainDn)};
  for (int i = 0; i < users; ++i) directory.append(fullUser(i));
  QJsonArray machines{QJsonObject{{"name", "ADMIN01"}, {"domain", "BIG"}, {"hasRas", 1}}, QJsonObject{{"name", "BIGDC"}, {"os", "5.2"}}};
  if (computers > 0) {
    QFile demo(QStringLiteral(CORVANA_SOURCE_DIR "/worlds/demo.json"));
    if (!demo.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "the demo world cannot be read\n");
      std::exit(1);
    }
    QJsonObject ws011;
    for (const QJsonValue& c : QJsonDocument::fromJson(demo.readAll()).object().value("computers").toArray())
      if (c.toObject().value("name").toString() == QLatin1String("WS011")) ws011 = c.toObject();
    for (int i = 0; i < computers; ++i) {
      machines.append(demoComputer(ws011, i));
      directory.append(QJsonObject{{"dn", computerDn(i)},
                                   {"objectClass", QJsonArray{"top", "person", "organizationalPerson", "user", "computer"}},
                                   {"sAMAccountName", computerName(i) + QLatin1Char('$')},
                                   {"userAccountControl", 4096},
                                   {"dNSHostName", computerName(i).toLower() + QStringLiteral(".big.test")}});
    }
  }
  return QJsonObject{{"local", QJsonObject{{"computer", "ADMIN01"}, {"domain", "BIG"}}},
                     {"domains", QJsonArray{QJsonObject{{"netbios", "BIG"}, {"kind", "ad"}, {"mode", 16}, {"dns", "big.test"},
                                                        {"dn", kDomainDn}, {"controllers", QJsonArray{"BIGDC"}}, {"directory", directory}}}},
                     {"computers", machines}};
}

qint32 reportFormat = reporter::ROS_HTML;
QString keptReport;

void measure(const char* what, int users, int computers) {
  TemporaryWorld w(world(users, computers));
  const platform::com::LoadedModule lanbridge = platform::com::loadModule(QStringLiteral(LANBRIDGE_MODULE));
  if (!lanbridge.module || lanbridge.module->registerServer(lanbridge.path) != platform::S_OK) {
    std::fprintf(stderr, "the Lanbridge module cannot be registered\n");
    std::exit(1);
  }
  QTemporaryDir dir;
  const QString file = dir.filePath(reportFormat == reporter::ROS_MDB ? QStringLiteral("report.db") : QStringLiteral("report.htm"));
  reporter::Reporter r;
  r.engineData().endProcess = [] {};
  r.setDomainMode(reporter::dmWin2K_Native);
  r.setDomainName(QStringLiteral("BIG"));
  r.setMachineName(QStringLiteral("\\\\BIGDC"));
  r.setDomainDistinguishedName(kDomainDn);
  r.setComputerData(0x7FF);
  r.setReportOutputPath(file);
  r.setReportFormat(reportFormat);
  for (int i = 0; i < users; ++i) {
    qint32 type = reporter::rotDomainUser;
    r.AddReportableObject(QStringLiteral("LDAP://BIGDC/") + userDn(i), type);
  }
  for (int i = 0; i < computers; ++i) {
    qint32 type = reporter::rotComputer;
    r.AddReportableObject(QStringLiteral("LDAP://BIGDC/") + computerDn(i), type);
  }
  const bool peakReset = resetPeakRss();
  const long before = rssKb();
  const double cpuBefore = cpuSeconds();
  QElapsedTimer timer;
  timer.start();
  r.RunReport();
  const double seconds = timer.nsecsElapsed() / 1e9;
  std::printf("%s=%d seconds=%.3f cpu_seconds=%.3f peak_rss_mb=%.1f (%s; resident before the run %.1f) file_kb=%lld\n", what,
              users + computers, seconds, cpuSeconds() - cpuBefore, (peakReset ? peakRssSinceResetKb() : peakRssKb()) / 1024.0,
              peakReset ? "the run's own" : "the process's", before / 1024.0, QFile(file).size() / 1024);
  std::fflush(stdout);
  if (!keptReport.isEmpty()) {
    QFile::remove(keptReport);
    QFile::copy(file, keptReport);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString what = QStringLiteral("users");
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("--mdb")) {
      reportFormat = reporter::ROS_MDB;
      continue;
    }
    if (arg == QLatin1String("--keep") && i + 1 < argc) {
      keptReport = QString::fromLocal8Bit(argv[++i]);
      continue;
    }
    if (arg == QLatin1String("users") || arg == QLatin1String("computers")) {
      what = arg;
      continue;
    }
    const int n = arg.toInt();
    if (what == QLatin1String("users")) measure("users", n, 0);
    else measure("computers", 0, n);
  }
  return 0;
}
