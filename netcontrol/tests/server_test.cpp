#include "netcontrol/lanbridge.h"
#include "netcontrol/servertime.h"
#include "platform/net/connection.h"
#include "platform/runtime/clock.h"
#include "platform/shell/shell.h"
#include "platform/ui/script.h"

#include "testsupport/testsupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>

using namespace platform;

namespace {

class LanbridgeServer : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));
  CLanbridgeCtrl ctl;
  void TearDown() override {
    for (const char* name : {"\\\\FS1\\ipc$", "\\\\FS1", "\\\\DC1"}) net::WNetCancelConnection2(QString::fromLatin1(name), 0, true);
  }
};

// This computer's zone for the length of a test.
class LocalZone {
public:
  explicit LocalZone(const char* tz) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", tz);
    tzset();
  }
  ~LocalZone() {
    if (had_) qputenv("TZ", old_); else qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray old_;
  bool had_;
};

}  // namespace

TEST_F(LanbridgeServer, ControllerNames) {
  EXPECT_EQ(ctl.GetPDCName(), QStringLiteral("\\\\DC1"));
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
  EXPECT_EQ(script.shown()[0].text, QString::number(0x1 | 0x2 | 0x8 | 0x1000 | 0x8000));
  EXPECT_EQ(script.shown()[0].buttons, ui::vbOKOnly);
}

TEST_F(LanbridgeServer, DcOperations) {
  struct Case {
    const char* server;
    qint32 opcode;
    bool want;
  } cases[] = {{"DC2", 2, true}, {"DC1", 3, true}, {"DC1", 4, true}, {"FS1", 2, false}, {"DC1", -1, false}, {"OFFLINE", 2, false}};
  for (const Case& c : cases) EXPECT_EQ(ctl.DcOperations(QString::fromLatin1(c.server), c.opcode), c.want) << c.server << c.opcode;
}

TEST(ServerDateText, IsTheClassicTwentyFiveCharacters) {
  LocalZone zone("UTC");
  struct Case {
    qint64 seconds;
    const char* text;
  } cases[] = {
      {0, "Thu Jan  1 00:00:00 1970\n"},
      {315626635, "Wed Jan  2 02:03:55 1980\n"},
      {1710027015, "Sat Mar  9 23:30:15 2024\n"},
      {1731628800, "Fri Nov 15 00:00:00 2024\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(lanbridge::dateText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST_F(LanbridgeServer, ServerDateTimeInThisComputersZone) {
  LocalZone zone("EST5");
  runtime::FakeClock clock(QDateTime(QDate(2024, 3, 9), QTime(23, 30, 15), Qt::UTC));
  QString when, zoneText;
  ASSERT_TRUE(ctl.GetServerDateTime(QStringLiteral("\\\\DC1"), when, zoneText));
  EXPECT_EQ(when, QStringLiteral("Sat Mar  9 18:30:15 2024\n"));
  EXPECT_EQ(when.size(), 25);
  EXPECT_EQ(zoneText, QStringLiteral("300"));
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
  EXPECT_FALSE(ctl.GetNetworkSpeed(QStringLiteral("FS1"), speed, delay, flags));
  EXPECT_EQ(speed + delay + flags, -3);
}

TEST_F(LanbridgeServer, ShowHide) {
  EXPECT_TRUE(ctl.SetServerShowHide(QStringLiteral("FS1"), 1));
  EXPECT_FALSE(ctl.SetServerShowHide(QStringLiteral("LOCKDOWN"), 1));
}

TEST(LanbridgeShell, ShellPlusOpensOnAWorkerAndAnswersAtOnce) {
  std::mutex m;
  std::condition_variable cv;
  std::vector<QUrl> opened;
  shell::setOpener([&](const QUrl& url) {
    std::lock_guard lock(m);
    opened.push_back(url);
    cv.notify_all();
    return true;
  });
  CLanbridgeCtrl ctl;
  EXPECT_TRUE(ctl.ShellPlus(QStringLiteral("https://example.test/help")));
  EXPECT_TRUE(ctl.ShellPlus(QStringLiteral("rm -rf ~")));   // refused by the shell, TRUE all the same
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return !opened.empty(); }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  shell::setOpener({});
  std::lock_guard lock(m);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.test/help")));
}

TEST(LanbridgeShell, ShellPrinterMapsTheThreeCommands) {
  auto world = test::worldFromJson(R"({"local": {"computer": "A"},
    "computers": [{"name": "A"}, {"name": "PS1", "printers": [{"name": "Laser"}]}]})");
  CLanbridgeCtrl ctl;
  std::vector<std::pair<shell::PrinterAction, QString>> seen;
  shell::setPrinterHandler([&](shell::PrinterAction a, const QString&, const QString& p) { seen.emplace_back(a, p); });
  for (qint32 command : {0, 1, 2, 3, 4, -1}) EXPECT_TRUE(ctl.ShellPrinter(QStringLiteral("\\\\PS1\\Laser"), command, 0)) << command;
  EXPECT_TRUE(ctl.ShellPrinter(QStringLiteral("\\\\PS1\\Missing"), 1, 0));
  shell::setPrinterHandler({});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, shell::PRINTACTION_OPENNETPRN);
  EXPECT_EQ(seen[1].first, shell::PRINTACTION_PROPERTIES);
  EXPECT_EQ(seen[2].first, shell::PRINTACTION_NETINSTALLLINK);
}
