// The user account dialog on a directory domain of 100,000 users, offscreen.
//
//   userdialog_bench build DIR    writes DIR/users.db
//   userdialog_bench open DIR     InitForm on a user who belongs to 200 groups,
//                                 the domain's groups listed as candidates
//   userdialog_bench ok DIR       OK on a new user with 20 groups and 5 rights
//
// Each measuring run is its own process (bench/userdialog-bench.sh runs both).
#include "bench/benchconsole.h"
#include "bench/benchworld.h"
#include "console/accounts/accountlist.h"
#include "console/accounts/frmuser.h"
#include "console/accounts/rightspage.h"
#include "console/main-window/frmmain.h"

#include "console/main-window/tests/mainwindowpeer.h"
#include "platform/ui/script.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {

constexpr int kUsers = 100000;
constexpr int kGroups = 200;
const char* const kRights[] = {"SeBatchLogonRight", "SeServiceLogonRight", "SeBackupPrivilege", "SeRestorePrivilege",
                               "SeShutdownPrivilege"};

QString userName(int i) { return QStringLiteral("user%1").arg(i, 6, 10, QLatin1Char('0')); }
QString groupName(int i) { return QStringLiteral("group%1").arg(i, 3, 10, QLatin1Char('0')); }

// Puts one account, member200, into all 200 groups and Domain Users, so that opening it has a long
// membership list to load; the 100,000 others carry only a name. Returns 0 once the world is
// written, 1 if it could not be.
int build(const QString& dir) {
  QJsonArray accounts;
  accounts.append(QJsonObject{{"name", "Domain Users"}, {"kind", "global"}, {"rid", 513}, {"members", QJsonArray{"member200"}}});
  QJsonArray memberOfAll{"member200"};
  // Every tenth group is local (group009, group019 and so on to group199), which gives 20 local
  // and 180 global ones.
  for (int g = 0; g < kGroups; ++g)
    accounts.append(QJsonObject{{"name", groupName(g)}, {"kind", g % 10 == 9 ? "local" : "global"}, {"members", memberOfAll}});
  // 513 must match the rid given to Domain Users above, which makes that group the primary one.
  accounts.append(QJsonObject{{"name", "member200"}, {"primaryGroup", 513}});
  for (int i = 0; i < kUsers; ++i) accounts.append(QJsonObject{{"name", userName(i)}});
  const QJsonObject fixture{
      {"local", QJsonObject{{"computer", "ADMIN01"}, {"domain", "BIG"}}},
      {"domains", QJsonArray{bigDirectoryDomain({{"sid", "S-1-5-21-5-6-7"}, {"accounts", accounts}})}},
      {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"domain", "BIG"}, {"os", "5.1"}, {"hasRas", 1}},
                               QJsonObject{{"name", "DC1"}, {"domain", "BIG"}, {"os", "5.2"}, {"roles", QJsonArray{"pdc", "serverNT"}}}}}};
  return writeWorld(dir + QStringLiteral("/users.db"), fixture) ? 0 : 1;
}

// Times one step of the dialog and prints it with counts that show what the step worked on. A form
// other than "open" takes the OK path.
int measure(const QString& form, const QString& dir) {
  if (!BenchConsole::openWorld(dir + QStringLiteral("/users.db"))) return 1;
  BenchConsole bench;
  bench.useDirectoryDomain(QStringLiteral("BIG"), QStringLiteral("DC=big,DC=test"));
  frmMain& window = bench.window();
  test::inside(window).ViewType = 1;
  // The one row is put in by hand and then selected, so the dialog has its user without the window
  // listing the domain first.
  test::inside(window).lstViewNetItems->add({QStringLiteral("member200"), QStringLiteral("LDAP://DC1/CN=member200,CN=Users,DC=big,DC=test"), 2, {}});
  window.selectItem(0);
  platform::ui::Script script;   // answers the offers after a creation: No

  QElapsedTimer timer;
  qint64 ms = 0;
  QString what;
  if (form == QLatin1String("open")) {
    frmUser dialog;
    // The dialog is constructed before the clock starts, so only InitForm is timed.
    timer.start();
    const bool ready = dialog.InitForm(false);
    ms = timer.elapsed();
    what = QStringLiteral("opened (%1): %2 groups, %3 candidates")
               .arg(ready ? "ready" : "failed")
               .arg(dialog.lstMember->topLevelItemCount())
               .arg(dialog.lstDomainGroups->topLevelItemCount());
  } else {
    frmUser dialog;
    dialog.listHandBack = window.windowRequest(ObjectWindow::User);
    if (!dialog.InitForm(true)) return 1;
    dialog.txtUserName->setText(QStringLiteral("newcomer"));
    dialog.lstDomainGroups->clearSelection();
    int picked = 0;
    // Stops at 20 groups or at the end of the list. The prefix test passes over candidates such as
    // Domain Users, and picked holds the number really selected.
    for (int i = 0; i < dialog.lstDomainGroups->topLevelItemCount() && picked < 20; ++i)
      if (dialog.lstDomainGroups->topLevelItem(i)->text(0).startsWith(QLatin1String("group"))) {
        dialog.lstDomainGroups->topLevelItem(i)->setSelected(true);
        ++picked;
      }
    dialog.cmdAdd->click();
    dialog.Rights->lvwRightsAvailable->clearSelection();
    // Each name in kRights must be a key of this list, because the found item is used at once.
    for (const char* right : kRights) dialog.Rights->lvwRightsAvailable->FindKey(QString::fromLatin1(right))->setSelected(true);
    dialog.Rights->cmdAddPriv->click();
    // Choosing groups and rights is left out of the time. click() runs the button's handler before
    // it returns, so the reading covers the work done on OK.
    timer.start();
    dialog.cmdOK->click();
    ms = timer.elapsed();
    // A dialog that was not accepted reads as "open" here; the function still returns 0, so only
    // the printed line tells the two outcomes apart.
    what = QStringLiteral("OK (%1): %2 groups, %3 rights, %4 messages")
               .arg(dialog.result() == QDialog::Accepted ? "closed" : "open")
               .arg(picked)
               .arg(dialog.Rights->RightsToAdd.Count())
               .arg(script.shown().size());
  }
  std::printf("%s: %s in %lld ms\n", qPrintable(form), qPrintable(what), static_cast<long long>(ms));
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  return benchMain(argc, argv, "userdialog_bench build|open|ok DIR", build, measure);
}
