/*
 * Checks what a client can learn from and about servers: the browse list, version and type, the
 * domain controller, the logon service and the clock. Most tests share a fixture world and go
 * through a table of cases, while two build a small world of their own to isolate one setting.
 * Tests that depend on the time install a fake clock before asking a server, so the expected
 * fields can be written out exactly.
 */
#include "platform/net/getdc.h"
#include "platform/net/logoncontrol.h"
#include "platform/net/servers.h"
#include "platform/net/timeofday.h"
#include "platform/runtime/clock.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::net;

namespace {

// Used as the preferred length, so that the byte limit never cuts a list short.
constexpr quint32 kEverything = 0xFFFFFFFF;

class Servers : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));

  static QStringList names(const std::vector<ServerInfo100>& list) {
    QStringList out;
    for (const auto& s : list) out << s.name;
    return out;
  }
};

}  // namespace

TEST_F(Servers, BrowseListByDomainAndTypeBits) {
  // OFFLINE is listed although it cannot be reached: the list comes from the domain, not from
  // asking each computer. A known domain without a match gives success and an empty list, but an
  // unknown domain is an error. Enumerating domains ignores the domain given, so even NOWHERE
  // succeeds there.
  struct Case {
    const char* domain;
    quint32 type;
    Status want;
    QStringList names;
  } cases[] = {
      {"CORP", SV_TYPE_ALL, NERR_Success, {"ADMIN01", "DC1", "DC2", "FS1", "LOCKDOWN", "OFFLINE", "WS1", "WS9X"}},
      {"", SV_TYPE_DOMAIN_CTRL, NERR_Success, {"DC1"}},
      {"corp", SV_TYPE_DOMAIN_CTRL | SV_TYPE_DOMAIN_BAKCTRL, NERR_Success, {"DC1", "DC2"}},
      {"CORP", 0x400000, NERR_Success, {"WS9X"}},
      {"HOME", SV_TYPE_ALL, NERR_Success, {"HOMEPC"}},
      {"SALES", 0x200, NERR_Success, {}},
      {"NOWHERE", SV_TYPE_ALL, ERROR_NO_BROWSER_SERVERS_FOUND, {}},
      {"NOWHERE", SV_TYPE_DOMAIN_ENUM, NERR_Success, {"CORP", "HOME", "SALES"}},
  };
  for (const Case& c : cases) {
    std::vector<ServerInfo100> list;
    // Starts at a value no row expects, so a call that left it unset would fail the check.
    quint32 total = 99;
    EXPECT_EQ(NetServerEnum(QString(), kEverything, c.type, QString::fromLatin1(c.domain), list, total), c.want)
        << c.domain << " " << c.type;
    EXPECT_EQ(names(list), c.names) << c.domain << " " << c.type;
    if (c.want == NERR_Success) { EXPECT_EQ(total, quint32(c.names.size())); }
  }
}

TEST_F(Servers, BrowseListThatDoesNotFitAsksForMoreData) {
  std::vector<ServerInfo100> list;
  quint32 total = 0;
  // ADMIN01 takes 24 bytes and DC1 16: DC2 no longer fits in 40.
  EXPECT_EQ(NetServerEnum(QString(), 40, SV_TYPE_ALL, QStringLiteral("CORP"), list, total), ERROR_MORE_DATA);
  // 24 + 16 = 40 fills the limit exactly, and an exact fit is still accepted.
  EXPECT_EQ(names(list), QStringList({"ADMIN01", "DC1"}));
  // The total counts the whole list of eight, not the two entries given.
  EXPECT_EQ(total, 8u);
  // The first entry is always given.
  EXPECT_EQ(NetServerEnum(QString(), 1, SV_TYPE_ALL, QStringLiteral("CORP"), list, total), ERROR_MORE_DATA);
  EXPECT_EQ(names(list), QStringList({"ADMIN01"}));
}

TEST_F(Servers, GetInfoAndHiding) {
  // An empty name asks the local computer. A bare pair of backslashes names no server and is
  // refused as invalid, which differs from a well-formed name that cannot be reached.
  struct Case {
    const char* server;
    Status want;
    quint32 major, minor, dcBits;
  } cases[] = {
      {"\\\\DC1", NERR_Success, 4, 0, SV_TYPE_DOMAIN_CTRL},
      {"DC2", NERR_Success, 5, 0, SV_TYPE_DOMAIN_BAKCTRL},
      {"", NERR_Success, 5, 1, 0},
      {"\\\\OFFLINE", ERROR_BAD_NETPATH, 0, 0, 0},
      {"\\\\NOSUCH", ERROR_BAD_NETPATH, 0, 0, 0},
      {"\\\\LOCKDOWN", ERROR_ACCESS_DENIED, 0, 0, 0},
      {"\\\\", ERROR_INVALID_NAME, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ServerInfo101 info;
    ASSERT_EQ(NetServerGetInfo(QString::fromLatin1(c.server), info), c.want) << c.server;
    // The row's other columns hold placeholders when the call is expected to fail.
    if (c.want != NERR_Success) continue;
    EXPECT_EQ(info.versionMajor, c.major) << c.server;
    EXPECT_EQ(info.versionMinor, c.minor) << c.server;
    // Other type bits may be set too, so just the two controller bits are compared.
    EXPECT_EQ(info.type & (SV_TYPE_DOMAIN_CTRL | SV_TYPE_DOMAIN_BAKCTRL), c.dcBits) << c.server;
  }

  EXPECT_EQ(NetServerSetHidden(QStringLiteral("FS1"), true), NERR_Success);
  EXPECT_EQ(NetServerSetHidden(QStringLiteral("HIDDEN1"), false), NERR_Success);
  EXPECT_EQ(NetServerSetHidden(QStringLiteral("LOCKDOWN"), true), ERROR_ACCESS_DENIED);
  std::vector<ServerInfo100> list;
  quint32 total = 0;
  ASSERT_EQ(NetServerEnum(QString(), kEverything, SV_TYPE_ALL, QStringLiteral("CORP"), list, total), NERR_Success);
  // FS1 has gone and HIDDEN1 has appeared. LOCKDOWN refused the change and is still listed.
  EXPECT_EQ(names(list), QStringList({"ADMIN01", "DC1", "DC2", "HIDDEN1", "LOCKDOWN", "OFFLINE", "WS1", "WS9X"}));
}

TEST_F(Servers, DomainControllerLookUp) {
  // Without a domain, the lookup uses the domain of the server asked, or of the local computer.
  // HOMEPC reaches no controller that way. The name comes back with leading backslashes and stays
  // empty when the lookup fails.
  struct Case {
    const char* server;
    const char* domain;
    bool any;
    Status want;
    const char* dc;
  } cases[] = {
      {"", "", false, NERR_Success, "\\\\DC1"},
      {"\\\\FS1", "", false, NERR_Success, "\\\\DC1"},
      {"", "SALES", false, NERR_Success, "\\\\SDC1"},
      {"", "CORP", true, NERR_Success, "\\\\DC1"},
      {"HOMEPC", "", false, NERR_DCNotFound, ""},
      {"", "NOWHERE", false, NERR_DCNotFound, ""},
      {"\\\\OFFLINE", "", false, ERROR_BAD_NETPATH, ""},
  };
  for (const Case& c : cases) {
    QString dc;
    const QString server = QString::fromLatin1(c.server), domain = QString::fromLatin1(c.domain);
    EXPECT_EQ(c.any ? NetGetAnyDCName(server, domain, dc) : NetGetDCName(server, domain, dc), c.want) << c.server << c.domain;
    EXPECT_EQ(dc, QString::fromLatin1(c.dc)) << c.server << c.domain;
  }
}

// The two lookups differ when the primary is unreachable: the first insists on the primary and
// fails, while the second falls back to another controller. BDC appears just in the domain's
// controller list and is still found.
TEST(GetDC, AnyControllerWhenThePrimaryIsDown) {
  auto world = test::worldFromJson(R"({"local": {"computer": "WS"},
    "domains": [{"netbios": "D", "kind": "nt4", "controllers": ["PDC", "BDC"]}],
    "computers": [{"name": "WS", "domain": "D"}, {"name": "PDC", "reachable": false}]})");
  QString dc;
  EXPECT_EQ(NetGetDCName(QString(), QString(), dc), NERR_DCNotFound);
  EXPECT_EQ(NetGetAnyDCName(QString(), QString(), dc), NERR_Success);
  EXPECT_EQ(dc, QStringLiteral("\\\\BDC"));
}

TEST_F(Servers, LogonServiceControl) {
  // Replicating to the whole domain is up to the primary, so DC2 refuses it. FS1 is no controller:
  // it answers a query but has nothing to replicate.
  struct Case {
    const char* server;
    quint32 code, level;
    Status want;
  } cases[] = {
      {"DC1", NETLOGON_CONTROL_REPLICATE, 1, NERR_Success},
      {"DC2", NETLOGON_CONTROL_SYNCHRONIZE, 1, NERR_Success},
      {"DC1", NETLOGON_CONTROL_PDC_REPLICATE, 1, NERR_Success},
      {"DC2", NETLOGON_CONTROL_PDC_REPLICATE, 1, ERROR_NOT_SUPPORTED},
      {"FS1", NETLOGON_CONTROL_REPLICATE, 1, ERROR_NOT_SUPPORTED},
      {"FS1", NETLOGON_CONTROL_QUERY, 1, NERR_Success},
      {"DC1", 0xFFFFFFFF, 1, ERROR_NOT_SUPPORTED},
      {"DC1", NETLOGON_CONTROL_QUERY, 2, ERROR_INVALID_LEVEL},
      {"OFFLINE", NETLOGON_CONTROL_QUERY, 1, ERROR_BAD_NETPATH},
  };
  for (const Case& c : cases) {
    NetlogonInfo1 info;
    EXPECT_EQ(I_NetLogonControl(QString::fromLatin1(c.server), c.code, c.level, info), c.want) << c.server << " " << c.code;
  }
}

TEST_F(Servers, TimeOfDayIsTheServersClockAndZone) {
  // The extra 250 milliseconds are there to show up in the hundredths; the whole seconds must not
  // be rounded up.
  runtime::FakeClock clock(QDateTime(QDate(2024, 3, 9), QTime(23, 30, 15, 250), Qt::UTC));
  TimeOfDayInfo tod;
  ASSERT_EQ(NetRemoteTOD(QStringLiteral("\\\\DC1"), tod), NERR_Success);
  EXPECT_EQ(tod.elapsedt, quint32(QDateTime(QDate(2024, 3, 9), QTime(23, 30, 15), Qt::UTC).toSecsSinceEpoch()));
  EXPECT_EQ(tod.hours, 23u);
  EXPECT_EQ(tod.mins, 30u);
  EXPECT_EQ(tod.secs, 15u);
  // 250 milliseconds are 25 hundredths.
  EXPECT_EQ(tod.hunds, 25u);
  // Minutes west of UTC, so 300 is five hours. The hour above is still 23: the time fields stay in
  // UTC and the zone is given beside them.
  EXPECT_EQ(tod.timezone, 300);
  EXPECT_EQ(tod.day, 9u);
  EXPECT_EQ(tod.month, 3u);
  EXPECT_EQ(tod.year, 2024u);
  EXPECT_EQ(tod.weekday, 6u);   // Saturday
  ASSERT_EQ(NetRemoteTOD(QStringLiteral("DC2"), tod), NERR_Success);
  // The Windows API uses -1 for a time zone that is undefined.
  EXPECT_EQ(tod.timezone, -1);
  EXPECT_EQ(NetRemoteTOD(QStringLiteral("OFFLINE"), tod), ERROR_BAD_NETPATH);
}

// The offset is in seconds and is added to the common clock: 90 seconds after midnight is
// 00:01:30.
TEST(TimeOfDay, FollowsTheServersClockOffset) {
  auto world = test::worldFromJson(R"({"local": {"computer": "A"}, "computers": [{"name": "A"}, {"name": "B", "clockOffset": 90}]})");
  runtime::FakeClock clock(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
  TimeOfDayInfo tod;
  ASSERT_EQ(NetRemoteTOD(QStringLiteral("B"), tod), NERR_Success);
  EXPECT_EQ(tod.mins, 1u);
  EXPECT_EQ(tod.secs, 30u);
}
