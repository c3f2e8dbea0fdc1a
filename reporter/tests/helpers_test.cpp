// The directory data and computer inventory procedures on small worlds: the
// network control, the directory and the remote registry as a report reads
// them.
#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/inventory.h"
#include "reporter/modmain/jqttserv.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/tests/reportertest.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/runtime/locale.h"

#include <gtest/gtest.h>

namespace {

using namespace reporter;
using namespace reporter::modMain;
namespace com = platform::com;

// The expected values below are tied to this data. LEGACY accounts mix upper and lower case to
// test sorting, tenPCs lists more workstations than are reported, and svcuser has RID 1300, so its
// SID is S-1-5-21-1-2-3-1300. NTPDC carries the services, shares and registry values, and GONE is
// unreachable so the failure paths can run against it.
constexpr char kWorld[] = R"({
  "local": { "computer": "ADMIN01", "domain": "LEGACY" },
  "domains": [
    { "netbios": "LEGACY", "kind": "nt4", "sid": "S-1-5-21-1-2-3", "controllers": ["NTPDC"],
      "accounts": [
        { "name": "open" },
        { "name": "nights", "logonHours": { "hex": "0000000000c03f00000000000000000000000000ff" } },
        { "name": "twoPCs", "workstations": "WS01,WS02" },
        { "name": "tenPCs", "workstations": "P1,P2,P3,P4,P5,P6,P7,P8,P9,P10" },
        { "name": "svcuser", "rid": 1300 },
        { "name": "b" }, { "name": "A" }, { "name": "c" },
        { "name": "Mixed", "kind": "global", "members": ["b", "A", "c"] }
      ] }
  ],
  "computers": [
    { "name": "ADMIN01", "domain": "LEGACY", "os": "5.1" },
    { "name": "NTPDC", "domain": "LEGACY", "os": "4.0",
      "services": [
        { "name": "s1", "display": "Beta", "state": 4, "start": 2, "controls": 3 },
        { "name": "s2", "display": "alpha", "state": 1, "start": 3, "controls": 4 },
        { "name": "s3", "display": "Alerter", "state": 4, "start": 2, "controls": 1 },
        { "name": "atapi", "display": "Standard IDE", "type": 1, "state": 4, "start": 0, "account": "" },
        { "name": "relative", "display": "Relative Driver", "type": 1, "state": 1, "start": 3, "account": "" },
        { "name": "lower", "display": "lower case", "type": 1, "state": 1, "start": 4, "account": "" },
        { "name": "noimage", "display": "No Image", "type": 2, "state": 1, "start": 3, "account": "" },
        { "name": "RemoteRegistry", "display": "Remote Registry", "state": 4, "start": 2 }
      ],
      "shares": [
        { "name": "Data", "path": "D:\\Data", "comment": "the data", "maxUses": 10 },
        { "name": "data2", "path": "D:\\Two" },
        { "name": "ADMIN$", "type": 2147483648, "path": "C:\\WINNT", "comment": "Remote Admin" },
        { "name": "C$", "type": 2147483648, "path": "C:\\", "comment": "Default share" }
      ],
      "registry": {
        "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion": { "PathName": "C:\\WINNT" },
        "HKLM\\System\\CurrentControlSet\\Services\\atapi": { "ImagePath": "\\SystemRoot\\System32\\drivers\\atapi.sys" },
        "HKLM\\System\\CurrentControlSet\\Services\\relative": { "ImagePath": "System32\\DRIVERS\\rel.sys" },
        "HKLM\\System\\CurrentControlSet\\Services\\lower": { "ImagePath": "%systemroot%\\lower.sys" }
      } },
    { "name": "GONE", "domain": "LEGACY", "os": "4.0", "reachable": false }
  ]
})";

// Each test gets its own world and reporter, because the test framework builds a new fixture
// object per test. The engine settings are reached through engine() rather than passed in, so
// SetUp has to fill them every time.
class ReportHelpers : public ::testing::Test {
protected:
  // The locale is pinned so that results do not follow the setting of the machine running the
  // tests. The machine and domain names are set once the reporter exists, because procedures such
  // as GetLogonHoursRanges take an account name and no server.
  void SetUp() override {
    test::ensureApplication();
    platform::runtime::setLocale(QStringLiteral("en-US"));
    world_ = test::worldFromJson(kWorld);
    test::registerModule(QStringLiteral(LANBRIDGE_MODULE));
    t_ = std::make_unique<reportertest::TestReporter>();
    engine().settings.MachineName = QStringLiteral("\\\\NTPDC");
    engine().settings.DomainName = QStringLiteral("LEGACY");
    // A fatal failure in SetUp skips the test body, so no test runs without the network control.
    ASSERT_TRUE(engine().NetX);
  }
  static com::Object bind(const QString& path) { return platform::adsi::GetObject(path); }

  // Declared before the reporter, so it is destroyed after it and the reporter never outlives its
  // world.
  std::unique_ptr<test::World> world_;
  std::unique_ptr<reportertest::TestReporter> t_;
};

// Keeps the order it is given, so comparing the result with a list checks the sort as well as the
// selection.
QStringList displayNames(const std::vector<com::Object>& services) {
  QStringList out;
  for (const auto& s : services) out << s.get(QStringLiteral("DisplayName")).toString();
  return out;
}

TEST_F(ReportHelpers, ServicesAndTextsInNameOrder) {
  const com::Object computer = bind(QStringLiteral("WinNT://LEGACY/NTPDC,computer"));
  // NTPDC has eight entries, but the four with type 1 or 2 are drivers and are left out. Case is
  // ignored: "alpha" falls between "Alerter" and "Beta", where a plain code order would put it
  // last.
  EXPECT_EQ(displayNames(GetComputerServices(computer, SORT_DIR_ASC)), (QStringList{"Alerter", "alpha", "Beta", "Remote Registry"}));
  EXPECT_EQ(displayNames(GetComputerServices(computer, SORT_DIR_DESC)), (QStringList{"Remote Registry", "Beta", "alpha", "Alerter"}));
  // Both calls above used this same object, so a filter left behind would narrow whatever the
  // caller enumerates next.
  EXPECT_FALSE(computer.get(QStringLiteral("Filter")).isValid()) << "the filter is put back";
  // Names that differ only in case still have a fixed order: "a" comes before "A" although the
  // input has them the other way round.
  EXPECT_EQ(SortStringCollection({"b", "A", "a", "C"}, SORT_DIR_ASC), (QStringList{"a", "A", "b", "C"}));
  EXPECT_EQ(SortStringCollection({}, SORT_DIR_ASC), QStringList{});
  // The controls value is a set of bits: 3 is 1 plus 2 and gives both texts, joined by a comma
  // without a space, while 1 alone gives only the stop text.
  EXPECT_EQ(GetServiceControlsText(QStringLiteral("NTPDC"), QStringLiteral("s1")), "Accept Stop,Accept Pause Continue");
  EXPECT_EQ(GetServiceControlsText(QStringLiteral("NTPDC"), QStringLiteral("s3")), "Accept Stop");
  EXPECT_EQ(GetServiceControlsText(QStringLiteral("NTPDC"), QStringLiteral("s2")), "{none supported}");   // shutdown notices only
  // An unreachable computer gives the same text as a service without listed controls, so the text
  // alone cannot tell the two apart.
  EXPECT_EQ(GetServiceControlsText(QStringLiteral("GONE"), QStringLiteral("s1")), "{none supported}");
}

TEST_F(ReportHelpers, DevicesWithTheirFiles) {
  const std::vector<ComputerDevice> devices = GetComputerDevices(QStringLiteral("NTPDC"), SORT_DIR_ASC);
  QStringList shown;
  for (const ComputerDevice& d : devices)
    shown << d.DisplayName + QLatin1Char('|') + d.DeviceName + QLatin1Char('|') + d.FilePath + QLatin1Char('|') + QString::number(d.Startupstate) +
                 QLatin1Char('|') + QString::number(d.RunningState);
  // The system root prefix, in either spelling, is replaced with the computer's own PathName:
  // "%systemroot%\lower.sys" becomes "C:\WINNT\lower.sys". A path already relative stays as
  // stored, and a missing ImagePath gives the fixed text. The last two numbers are start type and
  // running state.
  EXPECT_EQ(shown, (QStringList{"lower case|lower|C:\\WINNT\\lower.sys|4|1", "No Image|noimage|{NO BINARY IMAGE FOUND/REQUIRED FOR THIS DEVICE}|3|1",
                                "Relative Driver|relative|System32\\DRIVERS\\rel.sys|3|1",
                                "Standard IDE|atapi|C:\\WINNT\\System32\\drivers\\atapi.sys|0|4"}));
  // A computer that cannot be reached gives an empty result here and raises no error.
  EXPECT_TRUE(GetComputerDevices(QStringLiteral("GONE"), SORT_DIR_ASC).empty());
  EXPECT_EQ(GetDeviceImagePath(QStringLiteral("GONE"), QStringLiteral("atapi")), "");
}

TEST_F(ReportHelpers, SharesOfTheServerAndTheProbes) {
  QStringList shown;
  // ADsPath is reduced to "path" or "-" because only its presence is checked: the ordinary share
  // has one and the administrative shares do not.
  for (const FileShare& s : GetComputerShares(QStringLiteral("NTPDC"), SORT_DIR_ASC))
    shown << s.Name + QLatin1Char('|') + QString::number(s.ShareType) + QLatin1Char('|') + s.Path + QLatin1Char('|') + s.Description +
                 QLatin1Char('|') + QString::number(s.UserLimit) + QLatin1Char('|') + (s.ADsPath.isEmpty() ? "-" : "path");
  // A stored type of 2147483648 is reported as 1 and an ordinary share as 2. A share without
  // maxUses has the limit -1.
  EXPECT_TRUE(shown.contains("ADMIN$|1|C:\\WINNT|Remote Admin|-1|-")) << shown.join('\n').toStdString();
  EXPECT_TRUE(shown.contains("C$|1|C:\\|Default share|-1|-")) << shown.join('\n').toStdString();
  EXPECT_TRUE(shown.contains("Data|2|D:\\Data|the data|10|path")) << shown.join('\n').toStdString();
  QStringList names;
  // Upper-casing first makes the order check ignore case, so "Data" and "data2" compare as DATA
  // and DATA2.
  for (const QString& line : shown) names << line.section('|', 0, 0).toUpper();
  QStringList sorted = names;
  std::stable_sort(sorted.begin(), sorted.end());
  EXPECT_EQ(names, sorted) << "one name order";
  EXPECT_TRUE(GetComputerShares(QStringLiteral("GONE"), SORT_DIR_ASC).empty());
}

TEST_F(ReportHelpers, LogonHoursAndWorkstations) {
  // An account without stored hours may log on at any time, which gives seven full days and not an
  // empty list. The end hour is exclusive, and a run crossing midnight is split by day.
  EXPECT_EQ(GetLogonHoursRanges(QStringLiteral("open")),
            (QStringList{"Sun 0-24", "Mon 0-24", "Tue 0-24", "Wed 0-24", "Thu 0-24", "Fri 0-24", "Sat 0-24"}));
  // Monday 22:00 to Tuesday 6:00, and Saturday 16:00 to midnight.
  EXPECT_EQ(GetLogonHoursRanges(QStringLiteral("nights")), (QStringList{"Mon 22-24", "Tue 0-6", "Sat 16-24"}));
  EXPECT_EQ(GetLogonHoursRanges(QStringLiteral("nobody")), QStringList{}) << "a failed read: no runs";
  EXPECT_EQ(GetLoginWorkstations(bind(QStringLiteral("WinNT://LEGACY/open,user"))), QStringList{"All Workstations/Servers"});
  EXPECT_EQ(GetLoginWorkstations(bind(QStringLiteral("WinNT://LEGACY/twoPCs,user"))), (QStringList{"WS01", "WS02"}));
  // Only the first eight names are returned; P9 and P10 are dropped without an error.
  EXPECT_EQ(GetLoginWorkstations(bind(QStringLiteral("WinNT://LEGACY/tenPCs,user"))), (QStringList{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}));
}

TEST_F(ReportHelpers, NamesOfMembersAndSids) {
  QStringList names;
  GetSortedMemberNames(bind(QStringLiteral("WinNT://LEGACY/Mixed,group")).call(QStringLiteral("Members")).value<com::Object>(), names, false);
  EXPECT_EQ(names, (QStringList{"A", "b", "c"}));
  // The starting text shows that the call really writes its output argument.
  QString account = QStringLiteral("unchanged");
  EXPECT_TRUE(SidStringToAccountName(QStringLiteral("\\\\NTPDC"), account, QStringLiteral("S-1-5-21-1-2-3-1300")));
  EXPECT_EQ(account, "LEGACY\\svcuser");
  // The "_Classes" ending is removed before the lookup. A SID that cannot be resolved, as in the
  // next check, comes back unchanged.
  EXPECT_EQ(ResolveSidName(QStringLiteral("S-1-5-21-1-2-3-1300_Classes")), "LEGACY\\svcuser");
  EXPECT_EQ(ResolveSidName(QStringLiteral("S-1-5-21-1-2-3-99999")), "S-1-5-21-1-2-3-99999");
  EXPECT_EQ(ResolveSidName(QStringLiteral("s-1-5-21-1-2-3-1300")), "s-1-5-21-1-2-3-1300") << "only S-1 in capitals is looked up";
  // Malformed SIDs raise an error instead of returning false, and the number tells the cases
  // apart: 9 for too many sub-authorities, 6 for a value above 4294967295. ADD_FAILURE is reached
  // only if nothing was thrown.
  try {
    SidStringToAccountName(QString(), account, QStringLiteral("S-1-5-1-2-3-4-5-6-7-8-9"));
    ADD_FAILURE() << "nine sub-authorities";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number, 9);
  }
  try {
    SidStringToAccountName(QString(), account, QStringLiteral("S-1-5-21-99999999999"));
    ADD_FAILURE() << "a number past 32 bits";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number, 6);
  }
}

TEST_F(ReportHelpers, PropertyValuesAsText) {
  const com::Object user = bind(QStringLiteral("WinNT://LEGACY/twoPCs,user"));
  // A null object and an unknown property both read as empty text, so callers need no check of
  // their own for these.
  EXPECT_EQ(GetPropertyValue(com::Object(), QStringLiteral("Name"), 0), "");
  EXPECT_EQ(GetPropertyValue(user, QStringLiteral("Name"), 6), "");
  EXPECT_EQ(GetPropertyValue(user, QStringLiteral("Name"), 1), "twoPCs");
  EXPECT_EQ(GetPropertyValue(user, QStringLiteral("NoSuchProperty"), 0), "");
  try {
    // This account has two workstations, so the property holds an array. Such values are refused,
    // and GetLoginWorkstations is the way to read them.
    GetPropertyValue(user, QStringLiteral("LoginWorkstations"), 0);
    ADD_FAILURE() << "an array";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number, kErrArrayOrObjectValue);
    EXPECT_EQ(e.source, "CorvanaReporter.modMain::GetPropertyValue()");
    EXPECT_EQ(e.description, "GetPropertyValue cannot handle property values of type Array or Object.");
  }
  // A null object gives empty text, and an unreachable terminal server gives 0; neither raises an
  // error.
  EXPECT_EQ(GetLastLogin(com::Object()), "");
  EXPECT_EQ(ConnectTerminalServer(QStringLiteral("GONE")), 0);
}

}  // namespace
