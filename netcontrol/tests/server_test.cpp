#include "netcontrol/lanbridge.h"
#include "netcontrol/servertime.h"
#include "platform/net/connection.h"
#include "platform/runtime/clock.h"
#include "platform/shell/shell.h"
#include "platform/ui/script.h"
#include "platform/world/internal.h"

#include "testsupport/testsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>


using namespace platform;

namespace {

// ---- EnumServers ----

struct Item {
  bool more;
  QString name;
  bool operator==(const Item&) const = default;
};

Item next(CLanbridgeCtrl& ctl, const char* domain, qint32 filter, qint32 startResume) {
  // The name starts with a marker, so a call that clears it can be told from one that leaves it
  // untouched.
  Item i{false, QStringLiteral("previous")};
  i.more = ctl.EnumServers(QString::fromLatin1(domain), i.name, filter, startResume);
  return i;
}

// Every name of a new enumeration, the one that comes with FALSE included.
QStringList all(CLanbridgeCtrl& ctl, const char* domain, qint32 filter) {
  QStringList names;
  // Passes 1 to start and 0 to continue. The name is taken before the flag is tested because the
  // last one comes with FALSE; an empty name means that there was nothing to list.
  for (Item i = next(ctl, domain, filter, 1);; i = next(ctl, domain, filter, 0)) {
    if (!i.name.isEmpty()) names << i.name;
    if (!i.more) break;
  }
  return names;
}

class LanbridgeServer : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));
  CLanbridgeCtrl ctl;
  void TearDown() override {
    // Connections opened by a test would otherwise stay for the next one. TearDown runs before the
    // members are destroyed, so the world is still there.
    for (const char* name : {"\\\\FS1\\ipc$", "\\\\FS1", "\\\\DC1"}) net::WNetCancelConnection2(QString::fromLatin1(name), 0, true);
  }
};

using EnumServersTest = LanbridgeServer;

}  // namespace

TEST_F(LanbridgeServer, ControllerNames) {
  EXPECT_EQ(ctl.GetPDCName(), QStringLiteral("\\\\DC1"));
  // A domain controller is answered with its own name, a member such as FS1 with DC1, and HOMEPC
  // with an empty string.
  EXPECT_EQ(ctl.GetDCName(QStringLiteral("\\\\SDC1")), QStringLiteral("\\\\SDC1"));
  EXPECT_EQ(ctl.GetDCName(QStringLiteral("FS1")), QStringLiteral("\\\\DC1"));
  EXPECT_EQ(ctl.GetDCName(QStringLiteral("HOMEPC")), QString());
}

TEST_F(LanbridgeServer, RolesAndVersions) {
  struct Case {
    const char* server;
    bool dc;
    bool read;
    qint32 major, minor;
  } cases[] = {
      {"\\\\DC1", true, true, 4, 0}, {"DC2", true, true, 5, 0},       {"FS1", false, true, 5, 2},
      {"", false, true, 5, 1},       {"OFFLINE", false, false, -7, -7}, {"LOCKDOWN", false, false, -7, -7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ctl.IsDomainController(QString::fromLatin1(c.server)), c.dc) << c.server;
    // The value -7 can't be a version, so finding it afterwards shows that a failed read wrote
    // nothing.
    qint32 major = -7, minor = -7;
    EXPECT_EQ(ctl.GetOSVersion(QString::fromLatin1(c.server), major, minor), c.read) << c.server;
    EXPECT_EQ(major, c.major) << c.server;
    EXPECT_EQ(minor, c.minor) << c.server;
  }
}

TEST_F(LanbridgeServer, IsDomainShowsTheTypeBitsItRead) {
  ui::Script script;
  EXPECT_FALSE(ctl.IsDomain(QStringLiteral("DC1")));
  EXPECT_FALSE(ctl.IsDomain(QStringLiteral("CORP")));   // no computer of that name: no box
  ASSERT_EQ(script.kinds(), QStringList({"MsgBox"}));
  // The sum is 1 + 2 + 8 + 4096 = 4107, shown in decimal. The method returns FALSE even though the
  // computer was found.
  EXPECT_EQ(script.shown()[0].text, QString::number(0x1 | 0x2 | 0x8 | 0x1000));
  EXPECT_EQ(script.shown()[0].buttons, ui::vbOKOnly);
}

TEST_F(LanbridgeServer, DcOperations) {
  // The opcode alone does not decide the result: 2 succeeds on DC2 but fails on FS1, which is no
  // domain controller, and on OFFLINE.
  struct Case {
    const char* server;
    qint32 opcode;
    bool want;
  } cases[] = {{"DC2", 2, true}, {"DC1", 3, true}, {"DC1", 4, true}, {"FS1", 2, false}, {"DC1", -1, false}, {"OFFLINE", 2, false}};
  for (const Case& c : cases) EXPECT_EQ(ctl.DcOperations(QString::fromLatin1(c.server), c.opcode), c.want) << c.server << c.opcode;
}

TEST(ServerDateText, IsTheClassicTwentyFiveCharacters) {
  // Pins the host's zone so the expected texts do not depend on where the test runs.
  test::HostTimeZone zone("UTC");
  struct Case {
    qint64 seconds;
    const char* text;
  } cases[] = {
      {0, "Thu Jan  1 00:00:00 1970\n"},
      {315626635, "Wed Jan  2 02:03:55 1980\n"},
      {1710027015, "Sat Mar  9 23:30:15 2024\n"},
      {1731628800, "Fri Nov 15 00:00:00 2024\n"},
  };
  // A day below 10 is padded with a space, not a zero, which keeps the text at 24 characters plus
  // the newline.
  for (const Case& c : cases) EXPECT_EQ(lanbridge::dateText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

// The computer running the control is the world's local machine: its zone,
// not the Linux host's, shows the date.
TEST(LanbridgeServerTime, ServerDateTimeInTheLocalMachinesZone) {
  // Set nine hours ahead of GMT on purpose. If the host's zone were used by mistake, 23:30:15
  // would show as 08:30:15 on the next day instead of 18:30:15, which is GMT less the 300 minutes
  // of ADMIN01.
  test::HostTimeZone host("JST-9");
  auto world = test::worldFromJson(R"({"local": {"computer": "ADMIN01"},
    "computers": [{"name": "ADMIN01", "tzBias": 300}, {"name": "DC1", "tzBias": -60}, {"name": "DC2", "tzBias": -1},
                  {"name": "OFFLINE", "reachable": 0}]})");
  CLanbridgeCtrl ctl;
  runtime::FakeClock clock(QDateTime(QDate(2024, 3, 9), QTime(23, 30, 15), Qt::UTC));
  EXPECT_EQ(runtime::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), QStringLiteral("2024-03-09 18:30:15"));
  QString when, zoneText;
  ASSERT_TRUE(ctl.GetServerDateTime(QStringLiteral("\\DC1"), when, zoneText));
  // The date is in ADMIN01's zone although DC1 was asked. DC1's own bias comes back separately, as
  // the text -60. The name passed here has a single leading backslash and is accepted too.
  EXPECT_EQ(when, QStringLiteral("Sat Mar  9 18:30:15 2024\n"));
  EXPECT_EQ(when.size(), 25);
  EXPECT_EQ(zoneText, QStringLiteral("-60"));
  ASSERT_TRUE(ctl.GetServerDateTime(QStringLiteral("DC2"), when, zoneText));
  EXPECT_EQ(zoneText, QStringLiteral("-1"));
  when = zoneText = QStringLiteral("kept");
  EXPECT_FALSE(ctl.GetServerDateTime(QStringLiteral("OFFLINE"), when, zoneText));
  EXPECT_EQ(when + zoneText, QStringLiteral("keptkept"));
}

TEST_F(LanbridgeServer, AuthenticateChecksThePasswordAndKeepsTheConnection) {
  EXPECT_FALSE(ctl.Authenticate(QStringLiteral("\\\\DC1"), QStringLiteral("alice"), QStringLiteral("wrong")));
  EXPECT_FALSE(ctl.Authenticate(QStringLiteral("\\\\OFFLINE"), QStringLiteral("alice"), QStringLiteral("Secret1")));
  EXPECT_TRUE(ctl.Authenticate(QStringLiteral("\\\\DC1"), QStringLiteral("CORP\\alice"), QStringLiteral("Secret1")));
  // The connection made for alice is still held, and Windows does not accept a second user's
  // credentials for the same server beside it.
  EXPECT_FALSE(ctl.Authenticate(QStringLiteral("\\\\DC1"), QStringLiteral("admin"), QStringLiteral("Adm1n!")));
}

TEST_F(LanbridgeServer, NetworkSpeedOfTheIpcShare) {
  qint32 speed = -1, delay = -1, flags = -1;
  ASSERT_TRUE(ctl.GetNetworkSpeed(QStringLiteral("\\\\FS1\\ipc$"), speed, delay, flags));
  EXPECT_EQ(speed, 1000);
  EXPECT_EQ(delay, 12);
  EXPECT_EQ(flags, 5);
  speed = delay = flags = -1;
  EXPECT_FALSE(ctl.GetNetworkSpeed(QStringLiteral("\\\\OFFLINE\\ipc$"), speed, delay, flags));
  // A bare computer name is not accepted; the method wants the path of a share.
  EXPECT_FALSE(ctl.GetNetworkSpeed(QStringLiteral("FS1"), speed, delay, flags));
  // Three values of -1 add up to -3, so neither failed call wrote to them.
  EXPECT_EQ(speed + delay + flags, -3);
}

TEST_F(LanbridgeServer, ShowHide) {
  EXPECT_TRUE(ctl.SetServerShowHide(QStringLiteral("FS1"), 1));
  EXPECT_FALSE(ctl.SetServerShowHide(QStringLiteral("LOCKDOWN"), 1));
}

// ShellPlus answers at once and leaves no thread behind: the address is opened
// on the application's thread when its events next run.
TEST(LanbridgeShell, ShellPlusAnswersAtOnceAndOpensOnTheApplicationsThread) {
  test::ensureApplication();
  std::vector<std::pair<QUrl, QThread*>> opened;
  shell::setOpener([&](const QUrl& url) {
    opened.emplace_back(url, QThread::currentThread());
    return true;
  });
  {
    // The inner scope destroys the control before the events run, which proves that the delayed
    // opening does not need it any more.
    CLanbridgeCtrl ctl;
    EXPECT_TRUE(ctl.ShellPlus(QStringLiteral("https://example.test/help")));
    EXPECT_TRUE(ctl.ShellPlus(QStringLiteral("rm -rf ~")));   // refused by the shell, TRUE all the same
  }
  // Nothing may be opened until processEvents runs below.
  EXPECT_TRUE(opened.empty());
  QCoreApplication::processEvents();
  // The handler refers to the local vector, so it is removed before that vector goes out of scope.
  shell::setOpener({});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, QUrl(QStringLiteral("https://example.test/help")));
  EXPECT_EQ(opened[0].second, QCoreApplication::instance()->thread());
}

// Short-lived hosts that return from main right after ShellPlus end cleanly.
TEST(LanbridgeShell, ShortLivedShellPlusHostsEndCleanly) {
  const auto world = test::worldFromJson(R"({"local": {"computer": "A"}, "computers": [{"name": "A"}]})");
  // The module is registered in the saved world first, since the calls below start it by its
  // program name in separate processes.
  ASSERT_EQ(test::runProgram(QStringLiteral(CORVANA_REGSVR), {"--world", world->path(), LANBRIDGE_MODULE}).exitCode, 0);
  // A fault while a process shuts down may depend on timing, so a single good run would prove
  // little.
  for (int i = 0; i < 25; ++i) {
    const test::Outcome r = test::runProgram(QStringLiteral(CORVANA_CALL), {"--world", world->path(), "LANBRIDGE.LanbridgeCtrl.1",
                                                                             "ShellPlus", "s:http://example.invalid/"});
    ASSERT_EQ(r.exitCode, 0) << i << r.err.toStdString();
    ASSERT_EQ(r.out, "{\"result\": true, \"byref\": [], \"error\": null}\n") << i;
  }
}

TEST(LanbridgeShell, ShellPrinterMapsTheThreeCommands) {
  auto world = test::worldFromJson(R"({"local": {"computer": "A"},
    "computers": [{"name": "A"}, {"name": "PS1", "printers": [{"name": "Laser"}]}]})");
  CLanbridgeCtrl ctl;
  std::vector<std::pair<shell::PrinterAction, QString>> seen;
  shell::setPrinterHandler([&](shell::PrinterAction a, const QString&, const QString& p) { seen.emplace_back(a, p); });
  // Each command returns TRUE, known or not, so the result says nothing about what happened. The
  // handler's record shows that three of the six had an effect.
  for (qint32 command : {0, 1, 2, 3, 4, -1}) EXPECT_TRUE(ctl.ShellPrinter(QStringLiteral("\\\\PS1\\Laser"), command, 0)) << command;
  // A missing printer also gives TRUE, but the handler is not called, which is why the count below
  // stays at 3.
  EXPECT_TRUE(ctl.ShellPrinter(QStringLiteral("\\\\PS1\\Missing"), 1, 0));
  shell::setPrinterHandler({});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, shell::PRINTACTION_OPENNETPRN);
  EXPECT_EQ(seen[1].first, shell::PRINTACTION_PROPERTIES);
  EXPECT_EQ(seen[2].first, shell::PRINTACTION_NETINSTALLLINK);
}

TEST_F(EnumServersTest, ListsByDomainAndFilter) {
  struct Case {
    const char* domain;
    qint32 filter;
    QStringList names;
  } cases[] = {
      {"CORP", -1, {"ADMIN01", "DC1", "DC2", "FS1", "LOCKDOWN", "OFFLINE", "WS1", "WS9X"}},
      {"CORP", 8, {"DC1"}},
      {"", 0x18, {"DC1", "DC2"}},
      {"IGNORED", 12, {"CORP", "HOME", "SALES"}},
      {"SALES", 0x200, {}},
      {"NOWHERE", -1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(all(ctl, c.domain, c.filter), c.names) << c.domain << " " << c.filter;
}

TEST_F(EnumServersTest, ClearsTheNameAndRestartsAfterTheLastItem) {
  // One server matches, so the first call already returns FALSE and ends the enumeration.
  EXPECT_EQ(next(ctl, "CORP", 8, 1), (Item{false, QStringLiteral("DC1")}));
  // Nothing held any more: a continuing call starts the list again.
  EXPECT_EQ(next(ctl, "CORP", 8, 0), (Item{false, QStringLiteral("DC1")}));
  // An empty result clears the name: the marker set by next() is gone.
  EXPECT_EQ(next(ctl, "NOWHERE", 8, 1), (Item{false, QString()}));
  // The call passes 0, but no list is open, so it starts a new one with its own filter. Two
  // servers match, hence TRUE with the first.
  EXPECT_EQ(next(ctl, "CORP", 0x18, 0), (Item{true, QStringLiteral("DC1")}));
}

// The calls on the two controls are interleaved. With a shared cursor, the second call on ctl
// would continue the other control's domain list instead of returning DC2.
TEST_F(EnumServersTest, EachInstanceKeepsItsOwnCursor) {
  CLanbridgeCtrl other;
  EXPECT_EQ(next(ctl, "CORP", 0x18, 1), (Item{true, QStringLiteral("DC1")}));
  EXPECT_EQ(next(other, "IGNORED", 12, 1), (Item{true, QStringLiteral("CORP")}));
  EXPECT_EQ(next(ctl, "CORP", 0x18, 0), (Item{false, QStringLiteral("DC2")}));
  EXPECT_EQ(next(other, "IGNORED", 12, 0), (Item{true, QStringLiteral("HOME")}));
  EXPECT_EQ(next(other, "IGNORED", 12, 0), (Item{false, QStringLiteral("SALES")}));
}

TEST(EnumServersBig, GrowsItsRequestUntilTheWholeListFits) {
  // 60 computers of 15-character names take 60 * (8 + 32) bytes: 512, 4608 fits.
  QJsonArray computers{QJsonObject{{"name", "ADMIN"}, {"domain", "BIG"}}};
  // Adds 59 computers to ADMIN, making 60. Each name is PC and a number padded with zeros to 13
  // digits, 15 characters in all.
  for (int i = 0; i < 59; ++i)
    computers.append(QJsonObject{{"name", QStringLiteral("PC%1").arg(i, 13, 10, QLatin1Char('0'))}, {"domain", "BIG"}});
  test::World world(QJsonObject{{"local", QJsonObject{{"computer", "ADMIN"}}}, {"computers", computers}});
  CLanbridgeCtrl ctl;
  // Empties the log so that the count below covers this enumeration alone.
  platform::world::clearCalls();
  EXPECT_EQ(all(ctl, "BIG", -1).size(), 60);
  int asked = 0;
  for (const auto& c : platform::world::calls()) asked += c.call == QLatin1String("NetServerEnum");
  // About 60 * 40 = 2400 bytes are needed, too many for the first request of 512 but within the
  // second of 4608. Handing out the 60 names makes no further requests.
  EXPECT_EQ(asked, 2);
}
