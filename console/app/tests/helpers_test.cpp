// The shared procedures: dates and times, texts, this machine and other
// computers, the RemoteRegistry service with a fake clock, the admin shares.
#include "console/core/datetime.h"
#include "console/core/machine.h"
#include "console/core/texthelpers.h"

#include "console/app/tests/consoletest.h"
#include "platform/runtime/clock.h"
#include "platform/shell/shell.h"

#include <QTreeWidgetItem>

namespace {

// Each computer stands for one case. Service state 4 is running, 7 paused and 1 stopped; start 3
// allows a start on demand and 4 is disabled. The fault makes the first status query on SRV fail
// with code 5 and is then used up, so the order of calls on SRV matters.
constexpr const char* kNetwork = R"({
  "local": { "computer": "ADMIN01", "user": "admin" },
  "computers": [
    { "name": "ADMIN01", "os": "5.1", "systemRoot": "C:\\WINDOWS",
      "volumes": [ { "root": "C:\\", "label": "SYSTEM", "fileSystem": "NTFS", "totalBytes": 10485760000, "freeBytes": 1572864 } ] },
    { "name": "SRV", "services": [ { "name": "RemoteRegistry", "state": 4 } ],
      "shares": [ { "name": "A$", "path": "A:\\" }, { "name": "C$", "path": "C:\\" }, { "name": "ADMIN$", "path": "C:\\WINDOWS" } ],
      "registry": { "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion": { "CSDVersion": "Service Pack 4" },
                    "HKLM\\System\\CurrentControlSet\\Services\\Eventlog\\Application": { "File": "%SystemRoot%\\app.evt" } } },
    { "name": "BARE", "services": [ { "name": "RemoteRegistry", "state": 4 } ],
      "registry": { "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion": { "CSDVersion": "" } } },
    { "name": "ODD", "services": [ { "name": "RemoteRegistry", "state": 4 } ],
      "registry": { "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion": { "CSDVersion": "Service Pack X" } } },
    { "name": "PAUSED", "services": [ { "name": "RemoteRegistry", "state": 7 } ] },
    { "name": "STOPPED", "services": [ { "name": "RemoteRegistry", "state": 1, "start": 3 } ] },
    { "name": "DISABLED", "services": [ { "name": "RemoteRegistry", "state": 1, "start": 4 } ] },
    { "name": "DOWN", "reachable": false, "services": [ { "name": "RemoteRegistry", "state": 4 } ] }
  ],
  "faults": [ { "computer": "SRV", "call": "QueryServiceStatus", "code": 5, "count": 1 } ]
})";

class Helpers : public test::ConsoleTest {
protected:
  Helpers() : ConsoleTest(kNetwork) {}
};

TEST(DateTime, TimesAndStamps) {
  // Hours neither wrap at a day nor stop at two digits: 360000 seconds are 100 hours. 3725 is 3600
  // + 2 * 60 + 5, hence 01:02:05.
  const struct {
    qint32 seconds;
    const char* text;
  } times[] = {{0, "00:00:00"}, {305, "00:05:05"}, {3725, "01:02:05"}, {360000, "100:00:00"}};
  for (const auto& c : times) EXPECT_EQ(modMain::SecondsToHMS(c.seconds), QString::fromLatin1(c.text));

  const QDateTime date(QDate(2008, 3, 5), QTime(7, 4, 9));
  EXPECT_EQ(modMain::DateToStamp(date), QStringLiteral("3_5_2008_7_4_9"));
  EXPECT_EQ(modMain::StampToDate(QStringLiteral("3_5_2008_7_4_9")), date);
  // An hour past the end of the day carries over: hour 25 of 31 December is 01:00 on 1 January
  // 2009.
  EXPECT_EQ(modMain::StampToDate(QStringLiteral("12_31_2008_25_0_0")), QDateTime(QDate(2009, 1, 1), QTime(1, 0)));
  // That leniency has limits: missing parts, letters, month 13, a five-digit year or a negative
  // hour give no date at all.
  for (const char* bad : {"", "3_5_2008", "3_5_2008_7_4_x", "13_5_2008_7_4_9", "3_5_99999_1_1_1", "1_1_2008_-1_0_0",
                          "a_b_c_d_e_f"})
    EXPECT_FALSE(modMain::StampToDate(QString::fromLatin1(bad))) << bad;
}

TEST(Texts, SmallProcedures) {
  EXPECT_EQ(modMain::StripParenSuffix(QStringLiteral("CORP (corp.example.com)")), QStringLiteral("CORP"));
  EXPECT_EQ(modMain::StripParenSuffix(QStringLiteral("CORP")), QStringLiteral("CORP"));
  EXPECT_EQ(modMain::StripParenSuffix(QString()), QString());
  // The offset is counted from 0x80040000, the base of Visual Basic object errors: 0x80070002 -
  // 0x80040000 = 0x30002, and 0x8007007B gives 0x3007B, which is 196731.
  EXPECT_EQ(modMain::ObjectErrorOffset(qint32(0x80070002)), 0x30002);
  EXPECT_EQ(modMain::ObjectErrorOffset(qint32(0x8007007B)), 196731);
  EXPECT_TRUE(modMain::HasReservedNameChars(QStringLiteral("a,b")));
  EXPECT_FALSE(modMain::HasReservedNameChars(QStringLiteral("alice")));
  // An unquoted path may hold blanks, so the program runs up to its .exe and not to the first
  // blank. A line with no .exe and no arguments comes back whole.
  const struct {
    const char* line;
    const char* exe;
  } lines[] = {
      {"C:\\Program Files\\App\\app.exe -k now", "C:\\Program Files\\App\\app.exe"},
      {"svchost.exe -k netsvcs", "svchost.exe"},
      {"C:\\WINDOWS\\x.exe", "C:\\WINDOWS\\x.exe"},
      {"notepad", "notepad"},
  };
  for (const auto& c : lines) EXPECT_EQ(modMain::ExePathFromCommandLine(QString::fromLatin1(c.line)), QString::fromLatin1(c.exe));
  // The items hang below root, which deletes them when it goes out of scope; the path joins their
  // texts from the root down with backslashes.
  QTreeWidgetItem root({QStringLiteral("corp.test")});
  auto* child = new QTreeWidgetItem(&root, {QStringLiteral("Sales")});
  auto* leaf = new QTreeWidgetItem(child, {QStringLiteral("East")});
  EXPECT_EQ(modMain::GetNodeFullPath(&root), QStringLiteral("corp.test"));
  EXPECT_EQ(modMain::GetNodeFullPath(leaf), QStringLiteral("corp.test\\Sales\\East"));
}

TEST_F(Helpers, ThisMachine) {
  EXPECT_EQ(modMain::GetLocalComputerName(), QStringLiteral("ADMIN01"));
  EXPECT_EQ(modMain::GetCurrentUserName(), QStringLiteral("admin"));
  EXPECT_EQ(modMain::GetSystemDir(), QStringLiteral("C:\\WINDOWS\\system32"));
  // The fixture's sizes are in bytes: 10485760000 / 1048576 is exactly 10000 MB, and 1572864 /
  // 1048576 is 1.5.
  qint32 total = -1, free = -1;
  modMain::GetDiskSpaceMB(QStringLiteral("C:\\"), total, free);
  EXPECT_EQ(total, 10000);
  EXPECT_EQ(free, 2);   // 1.5 MB to the nearest
  // A drive the computer lacks must overwrite both results with 0; otherwise the 10000 and 2 of
  // the call before would remain.
  modMain::GetDiskSpaceMB(QStringLiteral("Q:\\"), total, free);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(free, 0);
  QString fs, label;
  modMain::GetVolumeInfo(QStringLiteral("C:\\"), fs, label);
  EXPECT_EQ(fs, QStringLiteral("NTFS"));
  EXPECT_EQ(label, QStringLiteral("SYSTEM"));
}

TEST_F(Helpers, OtherComputers) {
  // SRV has a registry key for the Application log and none for Security; DOWN cannot be reached,
  // so the answer there is false too.
  EXPECT_TRUE(modMain::EventLogExists(QStringLiteral("SRV"), QStringLiteral("Application")));
  EXPECT_FALSE(modMain::EventLogExists(QStringLiteral("SRV"), QStringLiteral("Security")));
  EXPECT_FALSE(modMain::EventLogExists(QStringLiteral("DOWN"), QStringLiteral("Application")));
  // The number comes from the CSDVersion text, "Service Pack 4" giving 4. An empty text, a suffix
  // that is no number, and an unreachable or unknown computer all give 0, and leading backslashes
  // before the name are accepted.
  const struct {
    const char* computer;
    qint32 pack;
  } packs[] = {{"SRV", 4}, {"\\\\SRV", 4}, {"BARE", 0}, {"ODD", 0}, {"DOWN", 0}, {"NOSUCH", 0}};
  for (const auto& c : packs) EXPECT_EQ(modMain::GetRemoteServicePack(QString::fromLatin1(c.computer)), c.pack) << c.computer;
}

TEST_F(Helpers, RemoteRegistryStatesAndPolling) {
  // This has to be the first query on SRV: it uses up the single fault, and the same call then
  // sees the service running. PAUSED counts as running as well.
  EXPECT_FALSE(modMain::IsRemoteRegistryRunning(QStringLiteral("SRV")));   // the status query fails once
  EXPECT_TRUE(modMain::IsRemoteRegistryRunning(QStringLiteral("SRV")));
  EXPECT_TRUE(modMain::IsRemoteRegistryRunning(QStringLiteral("PAUSED")));
  EXPECT_FALSE(modMain::IsRemoteRegistryRunning(QStringLiteral("STOPPED")));
  EXPECT_FALSE(modMain::IsRemoteRegistryRunning(QStringLiteral("DOWN")));

  // Waits made while polling for a service state are counted by the fake clock, so the test can
  // measure them below.
  platform::runtime::FakeClock clock(QDateTime(QDate(2008, 1, 1), QTime(0, 0)));
  // Starts as true so that the false expected after the first call proves that
  // ensureRemoteRegistry writes it.
  bool started = true;
  EXPECT_TRUE(modMain::ensureRemoteRegistry(QStringLiteral("PAUSED"), started));
  EXPECT_FALSE(started);   // it ran already: nothing to stop later
  EXPECT_TRUE(modMain::ensureRemoteRegistry(QStringLiteral("STOPPED"), started));
  EXPECT_TRUE(started);
  EXPECT_TRUE(modMain::StopRemoteRegistry(QStringLiteral("STOPPED")));
  EXPECT_FALSE(modMain::IsRemoteRegistryRunning(QStringLiteral("STOPPED")));
  // The flag is still true from STOPPED here, so a refused start must reset it; a caller would
  // otherwise believe there is a service to stop later.
  EXPECT_FALSE(modMain::ensureRemoteRegistry(QStringLiteral("DISABLED"), started));   // the start is refused
  EXPECT_FALSE(started);
  EXPECT_FALSE(modMain::StartRemoteRegistry(QStringLiteral("DOWN")));
  // The bound covers all waits of this test together: 150 * 50 is 7500 milliseconds.
  EXPECT_LE(clock.sleptMilliseconds(), 150 * 50);
}

TEST_F(Helpers, AdminSharesOpenInOrder) {
  QStringList opened;
  platform::shell::setOpener([&](const QUrl& url) {
    opened << url.toString();
    return true;
  });
  // The shares open in the order the computer lists them. The expected addresses have srv in lower
  // case because QUrl normalises the host name.
  modMain::OpenAllAdminShares(QStringLiteral("SRV"));
  modMain::OpenAllAdminShares(QString());   // nothing selected: nothing opened
  // The opener refers to the local list, so it is taken out before the list goes out of scope.
  platform::shell::setOpener({});
  EXPECT_EQ(opened, (QStringList{QStringLiteral("smb://srv/A$"), QStringLiteral("smb://srv/C$"), QStringLiteral("smb://srv/ADMIN$")}));
}

}  // namespace
