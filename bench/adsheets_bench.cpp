// The directory sheets on a domain of 100,000 users, offscreen: opening a
// user's sheet (bind, the five person pages and the manager), and the
// manager picker listing every user and contact of the domain.
//
//   adsheets_bench build DIR     writes DIR/ad.db
//   adsheets_bench open DIR      opens a user's sheet (target: under 200 ms)
//   adsheets_bench picker DIR    lists the picker's users (target: under 1 s)
#include "bench/benchconsole.h"
#include "bench/benchworld.h"
#include "console/ad-editors/frmaduser.h"
#include "console/directory/domainlookup.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include <cstdio>

namespace {

constexpr int kUsers = 100000;
const QString kDomainDn = QStringLiteral("DC=big,DC=test");

// The unit follows from the number: user 50000 lies in OU=Unit0, user 12347 in OU=Unit7. The build
// and the measurement both take their DNs from here, so the path that is opened names an entry
// that was written.
QString userDn(int i) { return QStringLiteral("CN=User %1,OU=Unit%2,DC=big,DC=test").arg(i).arg(i % 10); }

int build(const QString& dir) {
  QJsonArray directory;
  for (int ou = 0; ou < 10; ++ou) directory.append(organizationalUnit(QStringLiteral("OU=Unit%1,DC=big,DC=test").arg(ou)));
  for (int i = 0; i < kUsers; ++i) {
    // The account name is padded to six digits, as in user050000. The measurement spells that name
    // out, so a change of the width here must be made there as well.
    QJsonObject user = directoryUser(userDn(i), QStringLiteral("user%1").arg(i, 6, 10, QLatin1Char('0')));
    user.insert("givenName", QStringLiteral("Given%1").arg(i));
    user.insert("sn", QStringLiteral("Family%1").arg(i));
    user.insert("telephoneNumber", QStringLiteral("555-%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
    user.insert("otherTelephone", QJsonArray{"555-0001", "555-0002"});
    user.insert("streetAddress", "1 High Street");
    user.insert("c", "GB");
    // User 0 manages all the others and has no manager itself, so the sheet of user 50000 has a
    // manager to show and no entry refers to itself.
    if (i > 0) user.insert("manager", userDn(0));
    directory.append(user);
  }
  const QJsonObject ad{{"local", QJsonObject{{"computer", "ADMIN01"}, {"domain", "BIG"}}},
                       {"domains", QJsonArray{bigDirectoryDomain({{"directory", directory}})}},
                       {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "5.1"}, {"domain", "BIG"}},
                                                QJsonObject{{"name", "DC1"}, {"os", "5.2"}}}}};
  return writeWorld(dir + QStringLiteral("/ad.db"), ad) ? 0 : 1;
}

// A step other than "open" is measured as the picker. Both steps open the sheet first, because the
// picker is reached through the sheet's manager page.
int measure(const QString& what, const QString& dir) {
  if (!BenchConsole::openWorld(dir + QStringLiteral("/ad.db"))) return 1;
  BenchConsole bench;
  bench.context().domain.setCurrentDomainEntry(QStringLiteral("BIG"));

  // These values must agree with the built world: domain BIG, controller DC1 and a user below
  // kUsers.
  SheetContext sheetContext;
  sheetContext.objectName = QStringLiteral("user050000");
  sheetContext.objectPath = QStringLiteral("LDAP://DC1/") + userDn(50000);
  sheetContext.domainEntry = QStringLiteral("BIG");
  sheetContext.pdc = QStringLiteral("\\\\DC1");
  sheetContext.domainDN = kDomainDn;

  QElapsedTimer timer;
  // Started before the constructor, so the opening time covers making the form as well as
  // InitForm.
  timer.start();
  frmADUser sheet(sheetContext);
  const bool opened = sheet.InitForm();
  const qint64 openMs = timer.elapsed();
  if (what == QLatin1String("open")) {
    std::printf("user sheet %s in %lld ms (target 200 ms)\n", opened ? "opened" : "did NOT open", static_cast<long long>(openMs));
  } else {
    // Restarting keeps the sheet's opening out of the picker's time. click() emits its signal
    // before it returns, so directly connected work is finished when the time is read.
    timer.restart();
    sheet.manager->cmdChange->click();
    const qint64 pickerMs = timer.elapsed();
    std::printf("manager picker listed %d users and contacts in %lld ms (target 1000 ms)\n", sheet.manager->lstUsers->count(),
                static_cast<long long>(pickerMs));
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  return benchMain(argc, argv, "adsheets_bench build|open|picker DIR", build, measure);
}
