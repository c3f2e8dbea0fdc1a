// The computer properties window and what it reads: the general facts,
// drives, software and network cards, the four start-up lists, and the
// RemoteRegistry service it starts and stops.
#include "console/computer-admin/tests/inventorytest.h"

#include "console/computer-admin/frmcomputerprops2.h"
#include "console/computer-admin/inventoryloaders.h"
#include "console/computer-admin/inventorywindows.h"
#include "console/computer-admin/reportlist.h"
#include "console/computer-admin/startuppaths.h"
#include "console/main-window/computerwindows.h"
#include "console/core/machine.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using test::InventoryTest;

// Each row as its texts joined by " | ".
QStringList texts(const std::vector<ReportRow>& rows) {
  // Joining the cells lets one list comparison check cell contents, row count and row order
  // together. A row with two empty cells becomes " | ".
  QStringList out;
  for (const ReportRow& r : rows) out << r.texts.join(QStringLiteral(" | "));
  return out;
}

QStringList keys(const std::vector<ReportRow>& rows) {
  QStringList out;
  for (const ReportRow& r : rows) out << r.key;
  return out;
}

using InventoryLoaders = InventoryTest;

// Shows how these loaders report failure: the general facts carry a read flag, while the software
// list merely comes back empty, so a caller cannot tell a refusing computer from one without
// software.
TEST_F(InventoryLoaders, ReadTheGeneralFactsSoftwareAndCards) {
  const inventory::GeneralInfo g = inventory::LoadGeneralInfo(QStringLiteral("SRV1"));
  EXPECT_TRUE(g.read);
  EXPECT_EQ(g.productName, "Microsoft Windows Server 2003");
  EXPECT_EQ(g.build, "3790");
  EXPECT_EQ(g.processorTotal, "2");
  // This is 2008-01-01 00:00:00 in UTC, kept as seconds since 1970. The window test further down
  // shows the same instant in the computer's own zone.
  EXPECT_EQ(g.installSeconds, 1199145600);
  EXPECT_FALSE(inventory::LoadGeneralInfo(QStringLiteral("OFFLINE")).read);

  // Equal names are listed each time; a key without a display name is not.
  EXPECT_EQ(texts(inventory::LoadInstalledSoftware(QStringLiteral("SRV1"))),
            QStringList({"Windows Installer 3.1", "Windows Installer 3.1", "Adobe Reader 8.1.2"}));
  // Two cards of the same model differ only in the last column, so both rows have to stay.
  EXPECT_EQ(texts(inventory::LoadNetworkDevices(QStringLiteral("SRV1"))),
            QStringList({"Intel(R) PRO/1000 MT Network Connection | E1000 | {G1}", "Intel(R) PRO/1000 MT Network Connection | E1000 | {G2}"}));
  EXPECT_TRUE(inventory::LoadInstalledSoftware(QStringLiteral("DENIED")).empty());
}

TEST_F(InventoryLoaders, ListEachDriveOnceWithItsFreeSpace) {
  // The percentage is free space over size: 750 of 10000 MB gives 7.50% and 1500 of 10000 MB gives
  // 15.00%. The second sits exactly on the limit and still gets the low-space icon.
  const std::vector<ReportRow> drives = inventory::loadDrives(QStringLiteral("SRV1"));
  // E: (no space at all) is left out; 15.00 % free is low, 7.50 % too.
  EXPECT_EQ(texts(drives), QStringList({"C:\\ | 10000 MB | 750 MB | 7.50% | SYSTEM | NTFS", "D:\\ | 10000 MB | 1500 MB | 15.00% | DATA | NTFS"}));
  EXPECT_EQ(drives[0].icon, inventory::Icon::lowSpaceDrive);
  EXPECT_EQ(drives[1].icon, inventory::Icon::lowSpaceDrive);
  // A drive showing 0.00% free still gets its row, unlike E: above.
  const std::vector<ReportRow> full = inventory::loadDrives(QStringLiteral("WS2"));
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(full[0].texts.value(3), "0.00%");
  EXPECT_TRUE(inventory::loadDrives(QStringLiteral("OFFLINE")).empty());
}

TEST_F(InventoryLoaders, ListRunKeysOfTheMachineAndEveryLoadedUser) {
  const auto rows = inventory::LoadRunKeyPrograms(QStringLiteral("SRV1"));
  // An assertion that ends the test here, because the rows are dereferenced below and an empty
  // result holds none.
  ASSERT_TRUE(rows);
  // The default value and the number are not listed; the user hive is the third subkey of HKEY_USERS.
  EXPECT_EQ(texts(*rows), QStringList({"HKLM\\Run | SoundMAX | \"C:\\Program Files\\App\\app.exe\" /min",
                                       "HKLM\\Run | climber | C:\\..\\..\\WINDOWS\\evil.exe",
                                       "HKLM\\Run | elsewhere | \\\\OTHER\\C$\\tools\\agent.exe",
                                       "HKLM\\Run | vptray | C:\\PROGRA~1\\SYMANT~1\\VPTray.exe",
                                       "User(2)\\Run | MsnMsgr | \"C:\\Program Files\\MSN\\msnmsgr.exe\" /background",
                                       "User(2)\\Run | ctfmon.exe | ctfmon.exe"}));
  // The key is built from the user's SID and the value name, while the visible text numbers the
  // hives from zero, so the third subkey reads User(2). The SID keeps the key tied to the user
  // whatever position the hive has.
  EXPECT_EQ(rows->at(5).key, "_S-1-5-21-100-200-300-1104_ctfmon.exe");
  // An unreachable computer and one without a Run key both give no result at all, which is
  // different from a list with no rows.
  EXPECT_FALSE(inventory::LoadRunKeyPrograms(QStringLiteral("OFFLINE")));
  EXPECT_FALSE(inventory::LoadRunKeyPrograms(QStringLiteral("NT4")));   // served, but without a Run key
}

TEST_F(InventoryLoaders, ListHelpersPackagesAndStartupLinks) {
  const auto bhos = inventory::LoadBrowserHelperObjects(QStringLiteral("SRV1"));
  ASSERT_TRUE(bhos);
  EXPECT_EQ(texts(*bhos), QStringList({"AcroIEHlprObj Class | C:\\Program Files\\Adobe\\AcroIEHelper.dll", " | "}));
  // The second helper object has neither a name nor a file, yet it keeps its row, and its key is
  // then the only thing that identifies it.
  EXPECT_EQ(keys(*bhos), QStringList({"_{B1}", "_{B2}"}));

  // The system's own packages are left out, whatever the case of their file's name.
  const auto packages = inventory::LoadWinlogonPackages(QStringLiteral("SRV1"));
  // The package "old" stays in the list although its file name begins with wlnotify.dll, so
  // packages are left out by their whole file name and not by its beginning.
  ASSERT_TRUE(packages);
  EXPECT_EQ(texts(*packages), QStringList({"old | wlnotify.dll.bak", "WgaLogon | WgaLogon.dll"}));

  const auto links = inventory::LoadStartupFolderLinks(QStringLiteral("SRV1"));
  ASSERT_TRUE(links);
  // Folders are given as seen over the network: the drive letter becomes the matching share, so a
  // profile on D: appears under \\SRV1\D$. The folder shared by all users comes before those of
  // single users.
  EXPECT_EQ(texts(*links),
            QStringList({"Office.lnk | All Users | \\\\SRV1\\C$\\Documents and Settings\\All Users\\Start Menu\\Programs\\Startup\\",
                         "Outlook.lnk | alice | \\\\SRV1\\C$\\Documents and Settings\\alice\\Start Menu\\Programs\\Startup\\",
                         "Legacy.lnk | Default User.OLD | \\\\SRV1\\D$\\Profiles\\Default User.OLD\\Start Menu\\Programs\\Startup\\",
                         "Old.lnk | gone | \\\\SRV1\\C$\\WINDOWS\\Profiles\\gone\\Start Menu\\Programs\\Startup\\"}));
  EXPECT_EQ(keys(*links).first(), "SID_AllUsers_Office.lnk");
  EXPECT_FALSE(inventory::LoadStartupFolderLinks(QStringLiteral("WS2")));   // no profile list
}

// Quotes and arguments are cut off and a local drive becomes its share, while a path that already
// names a computer is kept. A bare name is tried in the Windows folder and then in system32. If
// neither has it, the result is a message in angle brackets and not a path.
TEST_F(InventoryLoaders, ResolveTheFileOfAStartupItem) {
  struct Case {
    const char* commandLine;
    const char* path;
  } cases[] = {
      {"\"C:\\Program Files\\App\\app.exe\" /min", "\\\\SRV1\\C$\\Program Files\\App\\app.exe"},
      {"\\\\OTHER\\C$\\tools\\agent.exe", "\\\\OTHER\\C$\\tools\\agent.exe"},
      {"ctfmon.exe", "\\\\SRV1\\ADMIN$\\system32\\ctfmon.exe"},
      // Empty in the Windows folder, so the system folder's copy.
      {"WgaLogon.dll", "\\\\SRV1\\ADMIN$\\system32\\WgaLogon.dll"},
      {"x.dll", "<File x.dll could not be located in standard path directories.>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(startuppaths::filePathOf(QStringLiteral("SRV1"), QString::fromUtf8(c.commandLine)), QString::fromUtf8(c.path)) << c.commandLine;
}

TEST_F(InventoryLoaders, DeleteOnlyFilesOfTheComputersAdministrativeShares) {
  struct Case {
    const char* path;
    // True only for a plain file below a drive share or ADMIN$ of the named computer, with the
    // name compared regardless of case. Refused are other computers and shares, "." and ".."
    // parts, wildcards, a second drive or computer inside the path, an empty file name, and device
    // names such as NUL, even with an extension as in com1.txt.
    bool deletable;
  } cases[] = {
      {"\\\\SRV1\\C$\\Program Files\\App\\app.exe", true},
      {"\\\\srv1\\ADMIN$\\system32\\ctfmon.exe", true},
      {"\\\\SRV1\\C$\\..\\..\\WINDOWS\\evil.exe", false},
      {"\\\\SRV1\\C$\\x\\.\\y.exe", false},
      {"\\\\OTHER\\C$\\tools\\agent.exe", false},
      {"\\\\SRV1\\C$\\x\\\\OTHER\\y", false},
      {"\\\\SRV1\\Public\\x.exe", false},
      {"\\\\SRV1\\C$\\", false},
      {"\\\\SRV1\\C$\\NUL", false},
      {"\\\\SRV1\\C$\\tools\\com1.txt", false},
      {"\\\\SRV1\\C$\\tools\\*.exe", false},
      {"\\\\SRV1\\C$\\C:\\x.exe", false},
      {"C:\\x.exe", false},
      {"<File x.dll could not be located in standard path directories.>", false},
  };
  // The table includes results that filePathOf can give, such as its "could not be located" text
  // and a path on OTHER, so a resolved path still has to pass this check before a deletion.
  for (const Case& c : cases)
    EXPECT_EQ(startuppaths::isDeletableFile(QStringLiteral("SRV1"), QString::fromUtf8(c.path)), c.deletable) << c.path;
}

// The window, loaded as its timer would, on the fixture's computers.
class ComputerPropsWindow : public InventoryTest {
protected:
  // Calls the timer's handler directly, so the window is completely filled when this returns and
  // no event loop is needed. The checks use EXPECT because an ASSERT needs a function returning
  // void.
  frmComputerProps2* load(const char* computer, int tab = 0) {
    auto* w = new frmComputerProps2;
    window_.reset(w);
    EXPECT_TRUE(w->InitForm(w, QString::fromUtf8(computer), tab));
    w->tmrLoad_Timer();
    return w;
  }
  // Finds the field by its object name. The name has to belong to an existing line edit, as
  // findChild gives null for any other.
  QString box(const char* name) { return window_->findChild<QLineEdit*>(QString::fromUtf8(name))->text(); }
  const ReportList& list(const char* name) { return *window_->findChild<ReportList*>(QString::fromUtf8(name)); }
  void close() { window_.reset(); }
  // Asks the computer and not the window, so it can still be called after close() has destroyed
  // the window.
  static bool registryRunning(const char* computer) { return modMain::IsRemoteRegistryRunning(QString::fromUtf8(computer)); }

  std::unique_ptr<frmComputerProps2> window_;
};

TEST_F(ComputerPropsWindow, FillsEveryTabOfAServer) {
  load("SRV1", 1);
  EXPECT_EQ(window_->findChild<QTabWidget*>(QStringLiteral("tabMain"))->currentIndex(), 1);
  EXPECT_EQ(window_->windowTitle(), "Properties Of \\\\SRV1");
  EXPECT_EQ(box("txtOperatingSystem"), "Microsoft Windows Server 2003");
  EXPECT_EQ(box("txtBias"), "-5 hours from GMT");
  // 2008-01-01 00:00 UTC is the evening before in the computer's zone.
  EXPECT_EQ(box("txtInstallDate"), "12/31/2007 7:00:00 PM");
  EXPECT_EQ(box("txtProcessorDescription"), "x86 Family 15 Model 4 Stepping 3, GenuineIntel");
  EXPECT_FALSE(box("txtDateAndTime").contains(QLatin1Char('\n')));
  // The counts are those of the loader tests above: two drives, three software entries including
  // the repeated one, two cards, six Run values and four links.
  EXPECT_EQ(list("lvwDriveSpace").rows().count(), 2);
  EXPECT_EQ(list("lvwInstalledSoftware").rows().count(), 3);
  EXPECT_EQ(list("lvwNetDevices").rows().count(), 2);
  EXPECT_EQ(list("lvwRunKeys").rows().count(), 6);
  EXPECT_EQ(list("lvwStartupFolder").rows().count(), 4);
  EXPECT_FALSE(window_->serviceStarted());
  close();
  EXPECT_TRUE(registryRunning("SRV1"));   // it was running: the window leaves it so
}

// The counterpart of the SRV1 test: here the service was stopped beforehand, so the window
// remembers that it started it and stops it again when it goes.
TEST_F(ComputerPropsWindow, StartsAStoppedRegistryServiceForItsLifetime) {
  load("WS2");
  EXPECT_TRUE(window_->serviceStarted());
  EXPECT_TRUE(registryRunning("WS2"));
  EXPECT_EQ(box("txtOperatingSystem"), "Microsoft Windows XP");
  EXPECT_EQ(list("lvwRunKeys").rows().count(), 1);
  close();
  EXPECT_FALSE(registryRunning("WS2"));
}

TEST_F(ComputerPropsWindow, ShowsWhatItCanOfAComputerItCannotRead) {
  load("OFFLINE");
  // Every check was made, and the load went on.
  EXPECT_EQ(clock->sleeps(), 150);
  // True although nothing could be read, so this flag must not be taken as proof that the service
  // is running.
  EXPECT_TRUE(window_->serviceStarted());
  EXPECT_EQ(box("txtOwnerName"), "");
  EXPECT_EQ(box("txtDateAndTime"), "");
  EXPECT_EQ(list("lvwInstalledSoftware").rows().count(), 0);
  EXPECT_EQ(list("lvwRunKeys").rows().count(), 0);
  // Unlike the devices window, this one leaves its boxes and lists empty without any warning.
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ComputerPropsWindow, NamesAWindowsNT4ComputerByItsVersion) {
  load("NT4");
  EXPECT_EQ(box("txtOperatingSystem"), "Windows NT 4.0");
}

TEST_F(ComputerPropsWindow, OpensFromThePingGateByItsOperationCode) {
  // Ties each operation code to a function that opens its window; computerwindows::open then picks
  // the window by the code in the request.
  computeradmin::registerInventoryWindows();
  struct Case {
    qint16 code;
    const char* window;
  } cases[] = {{16, "frmComputerProps2"}, {1024, "frmPrinters"}, {8192, "frmSchedule"}};
  for (const Case& c : cases) {
    ComputerWindowRequest r;
    r.code = c.code;
    // The name is passed with its leading backslashes here, a form the openers have to accept
    // besides the bare name used elsewhere.
    r.computer = QStringLiteral("\\\\SRV1");
    r.tab = 2;
    EXPECT_TRUE(computerwindows::open(r)) << c.window;
    EXPECT_EQ(script->shown().back().kind, "show") << c.window;
    EXPECT_EQ(script->shown().back().text, QString::fromUtf8(c.window));
  }
  // The registrations outlive a single test, so they are taken back here to keep them from
  // affecting later ones.
  computerwindows::resetOpeners();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName().startsWith(QLatin1String("frm"))) w->close();
  // No event loop runs in the test, so deletions that were put off until later would stay pending.
  // They are carried out here, after the loop over the windows and before TearDown takes the world
  // away.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
