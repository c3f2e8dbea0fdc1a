// The group dialog on a directory group of 10,000 members, offscreen:
// opening it (members, primary-group members and candidates listed), and
// saving a change of 1,000 members (500 users removed, 500 groups added).
// The members it adds are groups because the candidate searches stop at
// 10,000 rows: the domain's 10,000 users fill the user search.
//
//   group_bench build DIR   writes DIR/groups.db
//   group_bench run DIR     opens the group, saves the change, then reads
//                           the group back and checks that it holds what
//                           was saved; exits 1 when it does not
//
// bench/group-bench.sh builds and runs it.
#include "bench/benchconsole.h"
#include "bench/benchworld.h"
#include "console/accounts/accountlist.h"
#include "console/accounts/frmgroup.h"
#include "console/main-window/frmmain.h"

#include "console/main-window/tests/mainwindowpeer.h"
#include "platform/adsi/adsi.h"
#include "platform/ui/script.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kMembers = 10000, kChanged = 500;

QString userName(int i) { return QStringLiteral("user%1").arg(i, 5, 10, QLatin1Char('0')); }
QString teamName(int i) { return QStringLiteral("team%1").arg(i, 3, 10, QLatin1Char('0')); }

int build(const QString& dir) {
  QJsonArray accounts, members;
  for (int i = 0; i < kMembers; ++i) {
    accounts.append(QJsonObject{{"name", userName(i)}});
    members.append(userName(i));
  }
  QJsonArray directory{
      organizationalUnit(QStringLiteral("OU=Groups,DC=big,DC=test")),
      QJsonObject{{"dn", "CN=Big,OU=Groups,DC=big,DC=test"}, {"objectClass", QJsonArray{"top", "group"}},
                  {"sAMAccountName", "Big"}, {"groupType", qint64(qint32(0x80000008))}, {"member", members}}};
  for (int i = 0; i < kChanged; ++i)
    directory.append(QJsonObject{{"dn", QStringLiteral("CN=%1,OU=Groups,DC=big,DC=test").arg(teamName(i))},
                                 {"objectClass", QJsonArray{"top", "group"}},
                                 {"sAMAccountName", teamName(i)},
                                 {"groupType", qint64(qint32(0x80000002))}});
  const QJsonObject fixture{
      {"local", QJsonObject{{"computer", "ADMIN01"}, {"domain", "BIG"}}},
      {"domains", QJsonArray{bigDirectoryDomain({{"accounts", accounts}, {"directory", directory}})}},
      {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"domain", "BIG"}},
                               QJsonObject{{"name", "DC1"}, {"domain", "BIG"}, {"os", "5.2"}}}}};
  return writeWorld(dir + QStringLiteral("/groups.db"), fixture) ? 0 : 1;
}

int run(const QString& dir) {
  if (!BenchConsole::openWorld(dir + QStringLiteral("/groups.db"))) return 1;
  platform::ui::Script script;   // answers any message box
  BenchConsole bench;
  bench.useDirectoryDomain(QStringLiteral("BIG"), QStringLiteral("DC=big,DC=test"));
  frmMain& window = bench.window();
  const QString key = QStringLiteral("LDAP://DC1/CN=Big,OU=Groups,DC=big,DC=test");
  test::inside(window).lstViewNetItems->add({QStringLiteral("Big"), key, 20, {}});
  window.selectItem(0);

  QElapsedTimer timer;
  timer.start();
  const std::clock_t cpu = std::clock();
  frmGroup dialog;
  if (!dialog.InitForm(false)) return 1;
  const qint64 openMs = timer.elapsed();
  // The processor time beside it: on a busy machine the elapsed time is
  // mostly waiting for a processor.
  const long long openCpuMs = (std::clock() - cpu) * 1000LL / CLOCKS_PER_SEC;
  const int listed = dialog.lvwCurrentMembers->topLevelItemCount();

  // 500 users out, 500 groups in; a pick the lists do not offer is a fault
  // of the bench, not a change.
  timer.restart();
  dialog.lvwCurrentMembers->clearSelection();
  for (int i = 0, n = 0; i < listed && n < kChanged; ++i)
    if (dialog.lvwCurrentMembers->topLevelItem(i)->text(0) < userName(kChanged)) {
      dialog.lvwCurrentMembers->topLevelItem(i)->setSelected(true);
      ++n;
    }
  dialog.cmdDelete_Click();
  const int removed = listed - dialog.lvwCurrentMembers->topLevelItemCount();
  dialog.lvwUserAccounts->clearSelection();
  for (int i = 0; i < dialog.lvwUserAccounts->topLevelItemCount(); ++i)
    if (dialog.lvwUserAccounts->topLevelItem(i)->text(0).startsWith(QLatin1String("team")))
      dialog.lvwUserAccounts->topLevelItem(i)->setSelected(true);
  dialog.cmdAdd_Click();
  const int added = dialog.lvwCurrentMembers->topLevelItemCount() - (listed - removed);
  const qint64 changeMs = timer.elapsed();
  if (removed != kChanged || added != kChanged) {
    std::fprintf(stderr, "the change was not made: %d members removed and %d added, %d of each wanted\n", removed, added, kChanged);
    return 1;
  }
  timer.restart();
  dialog.cmdOK_Click();
  const qint64 saveMs = timer.elapsed();
  std::printf("open: %d members listed in %lld ms (target 500 ms), %lld ms of processor time\n", listed,
              static_cast<long long>(openMs), openCpuMs);
  std::printf("change: %d members picked and removed, %d picked and added in %lld ms\n", removed, added,
              static_cast<long long>(changeMs));
  std::printf("save: %d members changed in %lld ms (target 1000 ms), %s\n", removed + added, static_cast<long long>(saveMs),
              dialog.result() == QDialog::Accepted ? "closed" : "refused");

  // What a new reading of the group finds.
  const qint32 stored = platform::adsi::GetObject(key).call("Members").value<platform::com::Object>().get("Count").toInt();
  frmGroup again;
  if (!again.InitForm(false)) return 1;
  const int relisted = again.lvwCurrentMembers->topLevelItemCount();
  std::printf("read back: %d members stored, %d listed (%d expected)\n", stored, relisted, kMembers);
  return stored == kMembers && relisted == kMembers ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  return benchMain(argc, argv, "group_bench build|run DIR", build, [](const QString&, const QString& dir) { return run(dir); });
}
