// The computer properties window on a computer with 5,000 installed
// programs and 500 Run values (400 of the machine, 100 of a user), offscreen:
// the load that fills its five tabs, from the first tick of its timer to the
// last list.
//
//   inventory_bench build DIR    writes DIR/inventory.db
//   inventory_bench load DIR     loads the five tabs (target: under 1 s)
//   inventory_bench loaders DIR  times each reading of the load on its own
#include "bench/benchconsole.h"
#include "bench/benchworld.h"
#include "console/computer-admin/frmcomputerprops2.h"
#include "console/computer-admin/inventoryloaders.h"
#include "console/computer-admin/reportlist.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <functional>

namespace {

// Writes a world with one heavily loaded computer, BIG1, and times how its inventory is read back.
// registry() makes one JSON object keyed by full key path, and build() puts it beside services,
// shares, volumes and files in inventory.db. measure() opens that file, so a build has to come
// first, then times either the properties window as a whole or each loader in turn. The row counts
// are printed but compared with nothing; check them against the constants here.
constexpr int kPrograms = 5000;
constexpr int kMachineRunValues = 400;
constexpr int kUserRunValues = 100;
const QString kUserSid = QStringLiteral("S-1-5-21-1-2-3-1104");
const QString kCurrentVersion = QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
// Holds no hive, unlike kCurrentVersion, because registry() puts it under both HKLM and the user's
// key in HKU.
const QString kRun = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");

QJsonObject registry() {
  QJsonObject reg;
  reg.insert(kCurrentVersion, QJsonObject{{"ProductName", "Microsoft Windows Server 2003"}, {"CurrentVersion", "5.2"},
                                          {"CurrentBuildNumber", "3790"}, {"SystemRoot", "C:\\WINDOWS"}, {"InstallDate", 1199145600}});
  for (int i = 0; i < kPrograms; ++i)
    reg.insert(QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{%1}").arg(i, 8, 10, QLatin1Char('0')),
               QJsonObject{{"DisplayName", QStringLiteral("Program %1").arg(i)}, {"Publisher", "Vendor"}});
  // Both objects are filled before they are inserted: insert stores the value as it is then, so a
  // later change here would not reach reg.
  QJsonObject machineRun, userRun;
  for (int i = 0; i < kMachineRunValues; ++i)
    machineRun.insert(QStringLiteral("Tray%1").arg(i), QStringLiteral("\"C:\\Program Files\\Tray%1\\tray.exe\" /min").arg(i));
  for (int i = 0; i < kUserRunValues; ++i) userRun.insert(QStringLiteral("Helper%1").arg(i), QStringLiteral("helper%1.exe").arg(i));
  reg.insert(QStringLiteral("HKLM\\") + kRun, machineRun);
  reg.insert(QStringLiteral("HKU\\.DEFAULT\\Control Panel"), QJsonObject{{"x", "1"}});
  reg.insert(QStringLiteral("HKU\\") + kUserSid + QLatin1Char('\\') + kRun, userRun);
  for (int i = 0; i < 4; ++i) {
    // Seven zeros precede the digit, so i = 2 gives {00000002-...} and the form holds up to i = 9.
    // The helper object's own key is empty; its name and DLL stand under HKCR\CLSID, so the three
    // inserts must share one clsid.
    const QString clsid = QStringLiteral("{0000000%1-0000-0000-0000-000000000000}").arg(i);
    reg.insert(QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\") + clsid, QJsonObject{});
    reg.insert(QStringLiteral("HKCR\\CLSID\\") + clsid, QJsonObject{{"", QStringLiteral("Helper %1").arg(i)}});
    reg.insert(QStringLiteral("HKCR\\CLSID\\") + clsid + QStringLiteral("\\InprocServer32"), QJsonObject{{"", "C:\\x\\helper.dll"}});
    reg.insert(kCurrentVersion + QStringLiteral("\\Winlogon\\Notify\\pkg%1").arg(i), QJsonObject{{"DllName", "pkg.dll"}});
    reg.insert(kCurrentVersion + QStringLiteral("\\NetworkCards\\%1").arg(i + 2),
               QJsonObject{{"Description", QStringLiteral("Adapter %1").arg(i)}, {"ProductName", "E1000"}, {"ServiceName", "{G}"}});
  }
  reg.insert(kCurrentVersion + QStringLiteral("\\ProfileList"),
             QJsonObject{{"ProfilesDirectory", QJsonObject{{"type", "REG_EXPAND_SZ"}, {"value", "%SystemDrive%\\Documents and Settings"}}}});
  // The same SID names the HKU key with the Run values, and this path ends in the alice folder
  // where build() puts five links, so these must change together.
  reg.insert(kCurrentVersion + QStringLiteral("\\ProfileList\\") + kUserSid,
             QJsonObject{{"ProfileImagePath", "%SystemDrive%\\Documents and Settings\\alice"}});
  return reg;
}

int build(const QString& dir) {
  QJsonArray files;
  for (const char* folder : {"All Users", "alice"})
    for (int i = 0; i < 5; ++i)
      files.append(QJsonObject{{"path", QStringLiteral("C:\\Documents and Settings\\%1\\Start Menu\\Programs\\Startup\\Link%2.lnk")
                                            .arg(QLatin1String(folder))
                                            .arg(i)},
                               {"data", "L"}});
  // C: has 40 GiB with 6 GiB free, D: 250 GiB with 188 GiB free. These pass the 32-bit range, and
  // the casts pick the 64-bit JSON constructor.
  const QJsonObject computer{
      {"name", "BIG1"},
      {"os", "5.2"},
      {"services", QJsonArray{QJsonObject{{"name", "RemoteRegistry"}, {"state", 4}, {"start", 2}}}},
      {"shares", QJsonArray{QJsonObject{{"name", "C$"}, {"path", "C:\\"}}, QJsonObject{{"name", "D$"}, {"path", "D:\\"}}}},
      {"volumes", QJsonArray{QJsonObject{{"root", "C:\\"}, {"totalBytes", qint64(42949672960)}, {"freeBytes", qint64(6442450944)}},
                             QJsonObject{{"root", "D:\\"}, {"totalBytes", qint64(268435456000)}, {"freeBytes", qint64(201863462912)}}}},
      {"registry", registry()},
      {"files", files}};
  const QJsonObject world{{"local", QJsonObject{{"computer", "ADMIN01"}}},
                          {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "5.1"}}, computer}}};
  return writeWorld(dir + QStringLiteral("/inventory.db"), world) ? 0 : 1;
}

// Each reading of the load, timed on its own.
void timeLoaders() {
  const QString computer = QStringLiteral("BIG1");
  // Only read() is timed; the line is printed afterwards. What the reading returns is dropped, so
  // the figure tells nothing of how much was found, and a reading under a millisecond shows as 0.
  const auto time = [](const char* what, const std::function<void()>& read) {
    QElapsedTimer timer;
    timer.start();
    read();
    std::printf("%-28s %6lld ms\n", what, static_cast<long long>(timer.elapsed()));
  };
  time("general facts", [&] { inventory::LoadGeneralInfo(computer); });
  time("installed software", [&] { inventory::LoadInstalledSoftware(computer); });
  time("network cards", [&] { inventory::LoadNetworkDevices(computer); });
  time("drives", [&] { inventory::loadDrives(computer); });
  time("Run keys", [&] { inventory::LoadRunKeyPrograms(computer); });
  time("browser helper objects", [&] { inventory::LoadBrowserHelperObjects(computer); });
  time("Winlogon packages", [&] { inventory::LoadWinlogonPackages(computer); });
  time("Startup folder links", [&] { inventory::LoadStartupFolderLinks(computer); });
}

// Only the word loaders is told apart; any other step that arrives here loads the window.
int measure(const QString& what, const QString& dir) {
  if (!BenchConsole::openWorld(dir + QStringLiteral("/inventory.db"))) return 1;
  BenchConsole bench;
  if (what == QLatin1String("loaders")) {
    timeLoaders();
    return 0;
  }
  // Started before the window is constructed, so the constructor and InitForm count towards the
  // figure as well as the timer's tick.
  QElapsedTimer timer;
  timer.start();
  auto* window = new frmComputerProps2;
  window->InitForm(window, QStringLiteral("BIG1"), 0);
  // Called directly rather than left to the timer, so the load runs inside this call and the clock
  // is read as it returns.
  window->tmrLoad_Timer();
  const qint64 ms = timer.elapsed();
  // Each name must be a list's object name: findChild gives null when it finds none, and the
  // result is used at once.
  const auto rows = [&](const char* name) { return window->findChild<ReportList*>(QString::fromLatin1(name))->rows().count(); };
  std::printf("five tabs loaded in %lld ms (target 1000 ms): %d programs, %d Run values, %d drives, %d cards, %d links\n",
              static_cast<long long>(ms), rows("lvwInstalledSoftware"), rows("lvwRunKeys"), rows("lvwDriveSpace"), rows("lvwNetDevices"),
              rows("lvwStartupFolder"));
  delete window;
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  return benchMain(argc, argv, "inventory_bench build|load|loaders DIR", build, measure);
}
