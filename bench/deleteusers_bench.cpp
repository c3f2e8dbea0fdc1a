// Deleting 1,000 selected users of an NT 4 domain from the main window, from
// the command to the summary, offscreen: the question is answered Yes, the
// status bar counts the deletions as they go.
//
//   deleteusers_bench DIR     builds DIR/delete.db and measures on it
#include "bench/benchconsole.h"
#include "bench/benchworld.h"
#include "console/core/consolecontext.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "console/main-window/tests/mainwindowpeer.h"
#include "netcontrol/dispatchtable.h"
#include "platform/ui/script.h"
#include "platform/world/world.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTimer>
#include <QTreeView>

#include <cstdio>

namespace {

constexpr int kUsers = 1000;

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: deleteusers_bench DIR\n");
    return 2;
  }
  QJsonArray accounts;
  for (int i = 0; i < kUsers; ++i)
    accounts.append(QJsonObject{{"name", QStringLiteral("user%1").arg(i, 4, 10, QLatin1Char('0'))}, {"flags", 513}});
  const QJsonObject fixture{
      {"local", QJsonObject{{"computer", "ADMIN01"}}},
      {"domains", QJsonArray{QJsonObject{{"netbios", "BIGNT"}, {"kind", "nt4"}, {"controllers", QJsonArray{"NTPDC"}},
                                         {"accounts", accounts}}}},
      {"computers", QJsonArray{QJsonObject{{"name", "NTPDC"}, {"os", "4.0"}}}}};
  const QString path = args[1] + QStringLiteral("/delete.db");
  if (!writeWorld(path, fixture) || !openWorld(path)) return 1;

  // A console on a host older than Windows 2000: it chooses the domain without the directory.
  ConsoleContext context;
  context.host.NetX = lanbridge::newControlObject();
  showWithDomain(context, QStringLiteral("BIGNT"));
  frmMain& window = MainWindow();
  test::inside(window).lstCompCategories->setCurrentIndex(test::inside(window).lstCompCategories->findText(QStringLiteral("User Accounts")));
  window.lstCompCategories_Click();
  test::inside(window).lstViewNet->selectAll();
  QCoreApplication::processEvents();

  // The progress the status bar shows while the run goes.
  int progressTexts = 0;
  QTimer poll;
  QString lastText;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const QString text = test::inside(window).statusPanel(1)->text();
    if (text != lastText && text.startsWith(QLatin1String("Deleting "))) ++progressTexts;
    lastText = text;
  });
  poll.start(0);

  platform::ui::Script script;
  script.answer(platform::ui::vbYes).answer(platform::ui::vbOK);
  const int selected = window.selectedCount();
  QElapsedTimer timer;
  timer.start();
  window.mnuDeleteUser_Click();
  const qint64 ms = timer.elapsed();
  std::printf("%d selected users deleted in %lld ms (target 2000 ms); %s; %d progress texts seen; %d left in the list\n", selected,
              static_cast<long long>(ms), qPrintable(script.shown().back().text), progressTexts,
              test::inside(window).lstViewNetItems->count());
  platform::world::close();
  return 0;
}
