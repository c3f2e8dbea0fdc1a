// The main window's user listing on a domain of 100,000 users, from the
// category click to the count in the status bar, offscreen.
//
//   userlisting_bench build DIR      writes DIR/ad.db and DIR/nt4.db
//   userlisting_bench ad DIR         lists the directory domain's users (the
//                                    console's search stops at its size limit)
//   userlisting_bench ad-all DIR     the same search and list fill without the size limit:
//                                    all 100,000 users
//   userlisting_bench nt4 DIR        lists the NT 4 domain's users (EnumUsers)
//
// Each measuring run is its own process, so the peak memory it prints is the
// console's own (bench/userlisting-bench.sh runs all three).
#include "bench/benchconsole.h"
#include "bench/benchworld.h"
#include "bench/peakmemory.h"
#include "console/directory/directorysearch.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/tests/mainwindowpeer.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

#include <cstdio>

namespace {

constexpr int kUsers = 100000;

QString userName(int i) { return QStringLiteral("user%1").arg(i, 6, 10, QLatin1Char('0')); }

int build(const QString& dir) {
  QJsonArray accounts;
  for (int i = 0; i < kUsers; ++i) accounts.append(QJsonObject{{"name", userName(i)}, {"flags", 513}});
  QJsonArray directory;
  for (int ou = 0; ou < 10; ++ou) directory.append(organizationalUnit(QStringLiteral("OU=Unit%1,DC=big,DC=test").arg(ou)));
  for (int i = 0; i < kUsers; ++i)
    directory.append(directoryUser(QStringLiteral("CN=User %1,OU=Unit%2,DC=big,DC=test").arg(i).arg(i % 10), userName(i)));
  const QJsonObject local{{"computer", "ADMIN01"}};
  const QJsonObject nt4{{"local", local},
                        {"domains", QJsonArray{QJsonObject{{"netbios", "BIGNT"}, {"kind", "nt4"}, {"controllers", QJsonArray{"NTPDC"}},
                                                           {"accounts", accounts}}}},
                        {"computers", QJsonArray{QJsonObject{{"name", "NTPDC"}, {"os", "4.0"}}}}};
  const QJsonObject ad{{"local", local},
                       {"domains", QJsonArray{bigDirectoryDomain({{"directory", directory}})}},
                       {"computers", QJsonArray{QJsonObject{{"name", "DC1"}, {"os", "5.2"}}}}};
  return writeWorld(dir + QStringLiteral("/nt4.db"), nt4) && writeWorld(dir + QStringLiteral("/ad.db"), ad) ? 0 : 1;
}

int measure(const QString& form, const QString& dir) {
  const bool nt4 = form == QLatin1String("nt4");
  if (!BenchConsole::openWorld(dir + (nt4 ? QStringLiteral("/nt4.db") : QStringLiteral("/ad.db")))) return 1;
  BenchConsole bench(nt4 ? QStringLiteral("BIGNT") : QStringLiteral("BIG"));
  frmMain& window = bench.window();
  test::inside(window).lstCompCategories->setCurrentIndex(test::inside(window).lstCompCategories->findText(QStringLiteral("User Accounts")));
  QCoreApplication::processEvents();

  QElapsedTimer timer;
  timer.start();
  if (form == QLatin1String("ad-all")) {
    // The listing's search and fill with the size limit lifted: every user.
    int count = 0;
    window.beginListing(QStringLiteral("Listing users from BIG.  Please wait..."));
    test::inside(window).lstViewNetItems->clear();
    test::inside(window).lstViewNetItems->setSorted(true);
    directorysearch::run(
        QStringLiteral("<LDAP://DC1/DC=big,DC=test>;(&(objectClass=user)(objectCategory=person));sAMAccountName,cn,"
                       "distinguishedName,adsPath,canonicalName;subtree"),
        [&](const QVariantList& v) {
          if (test::inside(window).lstViewNetItems->add({v.value(0).toString(), directorysearch::ldapPath("DC1", v.value(2).toString()), 2,
                                           {v.value(1).toString(), directorysearch::locationText(v.value(4))}}))
            ++count;
        },
        0);
    window.endListing(QString::number(count) + QStringLiteral(" user(s)"));
  } else {
    window.lstCompCategories_Click();
  }
  QCoreApplication::processEvents();
  const qint64 ms = timer.elapsed();
  std::printf("%s: %s listed in %lld ms, peak memory %ld MB\n", qPrintable(form), qPrintable(test::inside(window).statusPanel(2)->text()),
              static_cast<long long>(ms), peakRssKb() / 1024);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  return benchMain(argc, argv, "userlisting_bench build|ad|ad-all|nt4 DIR", build, measure);
}
