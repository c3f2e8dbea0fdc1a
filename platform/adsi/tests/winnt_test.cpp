/*
 * Exercises WinNT: paths end to end against a simulated network: binding a path, reading and
 * writing users, groups, domains, computers, services, shares and print queues, and the codes
 * raised on failure. The tests hold a world in a local, bind objects by path and drive them
 * late-bound through call, get and put. Property writes wait on the object until SetInfo stores
 * them, so a stored change is checked from outside, either through the Net* functions or by
 * binding the same path again. The last test swaps the shared fixture for a small inline world
 * with injected faults.
 */
#include "platform/adsi/adsi.h"
#include "platform/adsi/network.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/net/shares.h"
#include "platform/net/users.h"

#include "platform/adsi/tests/adsitest.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
namespace adsi = platform::adsi;
using adsitest::raised;

namespace {

// The tests keep the returned world in a local they never read again; the binding calls take no
// world argument. Each test starts from the same fixture state, so expected values such as alice's
// description hold whatever another test has written.
std::unique_ptr<test::World> networkWorld() {
  return test::worldFrom(test::sourceDir() + QStringLiteral("/platform/adsi/tests/fixtures/network.json"));
}

// Keeps the order of the enumeration, so comparing the result with a list checks order as well as
// content.
QStringList namesOf(const QVariantList& objects) {
  QStringList out;
  for (const QVariant& o : objects) out << o.value<com::Object>().get("Name").toString();
  return out;
}

// Reads through the object's Get method with the property name as an argument, while o.get("X")
// reads X as a property of the object itself. The two routes are tested separately because they
// can answer differently for the same object.
QVariant get(const com::Object& o, const char* name) { return o.call("Get", {QString::fromLatin1(name)}); }

}  // namespace

// The rows cover case folding (corp/ALICE comes back as CORP/alice), the class suffix, which is
// dropped from ADsPath, and paths with and without a leading domain, whose form is kept:
// FS1/Printers stays as given, as does CORP/FS1/backup. A suffix also restricts the lookup:
// alice,group reports a missing group and does not fall back to the user. An unknown name's code
// depends on the kind sought: user, group, service or share.
TEST(WinNTBind, AnswersEachPathAsTheProviderDoes) {
  auto world = networkWorld();
  struct Case {
    const char* path;
    HRESULT want;
    // Null in the rows that expect a failure, as is adsPath; the loop moves on before reading
    // either.
    const char* cls;
    const char* adsPath;
  } cases[] = {
      {"WinNT://CORP", S_OK, "Domain", "WinNT://CORP"},
      {"WinNT://corp/ALICE", S_OK, "User", "WinNT://CORP/alice"},
      {"WinNT://CORP/alice,user", S_OK, "User", "WinNT://CORP/alice"},
      {"WinNT://CORP/WS1$", S_OK, "User", "WinNT://CORP/WS1$"},
      {"WinNT://CORP/Staff,group", S_OK, "Group", "WinNT://CORP/Staff"},
      {"WinNT://CORP/Helpers", S_OK, "Group", "WinNT://CORP/Helpers"},
      {"WinNT://CORP/alice,group", HRESULT_FROM_WIN32(NERR_GroupNotFound), nullptr, nullptr},
      {"WinNT://CORP/nobody", HRESULT_FROM_WIN32(NERR_UserNotFound), nullptr, nullptr},
      {"WinNT://CORP/WS1,computer", S_OK, "Computer", "WinNT://CORP/WS1"},
      {"WinNT://FS1", S_OK, "Computer", "WinNT://FS1"},
      {"WinNT://CORP/FS1/backup,user", S_OK, "User", "WinNT://CORP/FS1/backup"},
      {"WinNT://FS1/Printers", S_OK, "Group", "WinNT://FS1/Printers"},
      {"WinNT://FS1/Alpha,service", S_OK, "Service", "WinNT://FS1/Alpha"},
      {"WinNT://FS1/Nope,service", E_ADS_UNKNOWN_OBJECT, nullptr, nullptr},
      {"WinNT://CORP/FS1/LanmanServer", S_OK, "FileService", "WinNT://CORP/FS1/LanmanServer"},
      {"WinNT://CORP/FS1/LanmanServer/public", S_OK, "FileShare", "WinNT://CORP/FS1/LanmanServer/Public"},
      {"WinNT://FS1/LanmanServer/Missing", HRESULT_FROM_WIN32(NERR_NetNameNotFound), nullptr, nullptr},
      {"WinNT://FS1/Laser", S_OK, "PrintQueue", "WinNT://FS1/Laser"},
      {"WinNT://FS1/LaserQ,printqueue", S_OK, "PrintQueue", "WinNT://FS1/LaserQ"},
      {"WinNT://NT AUTHORITY/SYSTEM", S_OK, "Group", "WinNT://NT AUTHORITY/SYSTEM"},
      {"WinNT://HOME", S_OK, "Domain", "WinNT://HOME"},
      {"WinNT://OFF", HRESULT_BAD_NETPATH, nullptr, nullptr},
      {"WinNT://CORP/OFF/x", HRESULT_BAD_NETPATH, nullptr, nullptr},
      {"WinNT://NOWHERE", HRESULT_BAD_NETPATH, nullptr, nullptr},
      {"WinNT://CORP/alice/extra/parts/here", HRESULT_BAD_NETPATH, nullptr, nullptr},
      {"WinNT:", E_ADS_BAD_PATHNAME, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    com::Object o;
    // ASSERT ends the whole test at the first wrong code, so rows after it do not run. The path is
    // streamed to show which row failed.
    ASSERT_EQ(adsi::TryGetObject(QString::fromUtf8(c.path), o), c.want) << c.path;
    if (c.want != S_OK) continue;
    EXPECT_EQ(o.get("Class").toString(), QString::fromLatin1(c.cls)) << c.path;
    EXPECT_EQ(o.get("ADsPath").toString(), QString::fromUtf8(c.adsPath)) << c.path;
  }
  // Binds through the general COM entry point instead of the adsi one, so this also checks that
  // WinNT: paths are reachable from there.
  EXPECT_EQ(com::GetObject(QStringLiteral("WinNT://CORP/alice")).get("Parent").toString(), QStringLiteral("WinNT://CORP"));
  EXPECT_EQ(com::GetObject(QStringLiteral("WinNT://NT AUTHORITY/SYSTEM")).get("Parent").toString(), QStringLiteral("WinNT://NT AUTHORITY"));
}

TEST(WinNTUser, ReadsAndWritesTheAccount) {
  auto world = networkWorld();
  const com::Object alice = adsi::GetObject(QStringLiteral("WinNT://CORP/alice,user"));
  EXPECT_EQ(get(alice, "FullName").toString(), QStringLiteral("Alice Archer"));
  EXPECT_EQ(alice.get("FullName").toString(), QStringLiteral("Alice Archer"));
  EXPECT_EQ(get(alice, "Description").toString(), QStringLiteral("Accounts"));
  // Masked so that other flags set on the account do not affect the check.
  EXPECT_EQ(get(alice, "UserFlags").toInt() & 0x200, 0x200);
  // A SID takes 8 bytes of header plus 4 for each sub-authority. A domain account has five, three
  // of them identifying the domain, so 8 + 5 * 4 = 28.
  EXPECT_EQ(get(alice, "objectSid").toByteArray().size(), 28);
  // Two different failures: a property the provider knows but that has no value on this account,
  // then one it does not support for users at all.
  EXPECT_EQ(raised([&] { get(alice, "AccountExpirationDate"); }), E_ADS_PROPERTY_NOT_FOUND);
  EXPECT_EQ(raised([&] { alice.get("EmailAddress"); }), E_ADS_PROPERTY_NOT_SUPPORTED);
  alice.call("Put", {QStringLiteral("Description"), QStringLiteral("Head of accounts")});
  alice.put("AccountDisabled", true);
  // Written as a list, stored in the account as the single string WS1,WS2, and split into two
  // items again when a fresh object reads it.
  alice.call("Put", {QStringLiteral("LoginWorkstations"), QVariantList{QStringLiteral("WS1"), QStringLiteral("WS2")}});
  alice.call("SetInfo");
  net::UserInfo u;
  // Asks the domain controller directly, so the check does not depend on what the alice object
  // holds in its own cache. ASSERT stops the test before u is read if the call fails.
  ASSERT_EQ(net::NetUserGetInfo(QStringLiteral("PDC1"), QStringLiteral("alice"), 2, u), NERR_Success);
  EXPECT_EQ(u.comment, QStringLiteral("Head of accounts"));
  EXPECT_TRUE(u.flags & net::UF_ACCOUNTDISABLE);
  EXPECT_EQ(u.workstations, QStringLiteral("WS1,WS2"));
  EXPECT_EQ(get(adsi::GetObject(QStringLiteral("WinNT://CORP/alice")), "LoginWorkstations").toList().size(), 2);
  // Put accepts an unknown name without complaint; the error comes from SetInfo. The GetInfo below
  // reloads the property cache before the object is used further.
  alice.call("Put", {QStringLiteral("NoSuchThing"), QStringLiteral("x")});
  EXPECT_EQ(raised([&] { alice.call("SetInfo"); }), E_ADS_PROPERTY_NOT_SUPPORTED);
  // Passwords go through the account calls.
  alice.call("GetInfo");
  alice.call("SetPassword", {QStringLiteral("Fresh123")});
  // The failed change must leave the password alone: the next call succeeds with Fresh123 as the
  // old password, which also proves that SetPassword took effect at once, with no SetInfo.
  EXPECT_EQ(raised([&] { alice.call("ChangePassword", {QStringLiteral("wrong"), QStringLiteral("Other123")}); }),
            HRESULT_FROM_WIN32(ERROR_INVALID_PASSWORD));
  alice.call("ChangePassword", {QStringLiteral("Fresh123"), QStringLiteral("Other123")});
  // Its groups, global and local.
  const com::Object groups = alice.call("Groups").value<com::Object>();
  // Staff is a global group and Helpers a local one; the two kinds arrive merged in one list, in
  // name order.
  EXPECT_EQ(namesOf(groups.call("NewEnum").toList()), QStringList({"Helpers", "Staff"}));
}

TEST(WinNTGroup, ListsAndChangesMembers) {
  auto world = networkWorld();
  const com::Object helpers = adsi::GetObject(QStringLiteral("WinNT://CORP/Helpers,group"));
  // 4 marks a local group and 2, checked on Staff below, a global one.
  EXPECT_EQ(get(helpers, "groupType").toInt(), 4);
  EXPECT_EQ(get(helpers, "Description").toString(), QString());
  QStringList paths;
  for (const QVariant& m : helpers.call("Members").value<com::Object>().call("NewEnum").toList()) {
    const com::Object member = m.value<com::Object>();
    // Joins path and class so that one comparison pins both. A group may hold users, other groups
    // and well-known identities.
    paths << member.get("ADsPath").toString() + QLatin1Char(' ') + member.get("Class").toString();
  }
  EXPECT_EQ(paths, QStringList({"WinNT://CORP/alice User", "WinNT://CORP/Staff Group", "WinNT://NT AUTHORITY/INTERACTIVE Group"}));
  EXPECT_TRUE(helpers.call("IsMember", {QStringLiteral("WinNT://CORP/alice")}).toBool());
  EXPECT_FALSE(helpers.call("IsMember", {QStringLiteral("WinNT://CORP/bob")}).toBool());
  // bob is added, refused as a duplicate, found, removed, then refused as absent. IsMember finds
  // him with or without the class suffix in the path.
  helpers.call("Add", {QStringLiteral("WinNT://CORP/bob")});
  EXPECT_EQ(raised([&] { helpers.call("Add", {QStringLiteral("WinNT://CORP/bob")}); }), HRESULT_FROM_WIN32(ERROR_MEMBER_IN_ALIAS));
  EXPECT_TRUE(helpers.call("IsMember", {QStringLiteral("WinNT://CORP/bob,user")}).toBool());
  helpers.call("Remove", {QStringLiteral("WinNT://CORP/bob")});
  EXPECT_EQ(raised([&] { helpers.call("Remove", {QStringLiteral("WinNT://CORP/bob")}); }), HRESULT_FROM_WIN32(ERROR_MEMBER_NOT_IN_ALIAS));
  const com::Object staff = adsi::GetObject(QStringLiteral("WinNT://CORP/Staff"));
  EXPECT_EQ(get(staff, "groupType").toInt(), 2);
  staff.call("Add", {QStringLiteral("WinNT://CORP/bob")});
  // A global group reports a duplicate with the same alias code as a local group, so callers need
  // not tell the kinds apart.
  EXPECT_EQ(raised([&] { staff.call("Add", {QStringLiteral("WinNT://CORP/bob")}); }), HRESULT_FROM_WIN32(ERROR_MEMBER_IN_ALIAS));
  // A member must be given as a WinNT path; an LDAP one is rejected as a malformed path, not as an
  // unknown member.
  EXPECT_EQ(raised([&] { staff.call("Add", {QStringLiteral("LDAP://DC1/CN=x")}); }), E_ADS_BAD_PATHNAME);
  staff.call("Put", {QStringLiteral("Description"), QStringLiteral("All staff")});
  staff.call("SetInfo");
  EXPECT_EQ(get(adsi::GetObject(QStringLiteral("WinNT://CORP/Staff")), "Description").toString(), QStringLiteral("All staff"));
}

TEST(WinNTContainer, EnumeratesCreatesAndDeletes) {
  auto world = networkWorld();
  const com::Object corp = adsi::GetObject(QStringLiteral("WinNT://CORP"));
  // Filter takes a list of class names or, as with computer below, a single string. It narrows
  // enumeration only: it is still set to computer when users and groups are created and deleted
  // further down.
  corp.put("Filter", QVariantList{QStringLiteral("user")});
  EXPECT_EQ(namesOf(corp.call("NewEnum").toList()), QStringList({"alice", "bob"}));
  corp.put("Filter", QVariantList{QStringLiteral("group")});
  // Checks merely that the list is not empty; the next line asks for Staff by name, so the fixture
  // can gain groups without breaking this.
  EXPECT_EQ(namesOf(corp.call("NewEnum").toList()).mid(0, 1).size(), 1);
  EXPECT_TRUE(namesOf(corp.call("NewEnum").toList()).contains(QStringLiteral("Staff")));
  corp.put("Filter", QStringLiteral("computer"));
  EXPECT_EQ(namesOf(corp.call("NewEnum").toList()), QStringList({"ADMIN01", "BDC1", "FS1", "OFF", "PDC1", "WS1"}));
  EXPECT_GE(get(corp, "MinPasswordLength").toInt(), 0);

  // Create returns an object that is not stored until SetInfo. The password is set before that
  // first SetInfo and must survive it, which the change from Carol1234 below proves. The second
  // SetInfo updates the existing account instead of trying to create it again.
  const com::Object carol = corp.call("Create", {QStringLiteral("user"), QStringLiteral("carol")}).value<com::Object>();
  carol.call("SetPassword", {QStringLiteral("Carol1234")});
  carol.call("SetInfo");
  carol.call("Put", {QStringLiteral("FullName"), QStringLiteral("Carol Cole")});
  carol.call("SetInfo");
  net::UserInfo u;
  ASSERT_EQ(net::NetUserGetInfo(QStringLiteral("PDC1"), QStringLiteral("carol"), 2, u), NERR_Success);
  EXPECT_EQ(u.fullName, QStringLiteral("Carol Cole"));
  EXPECT_EQ(net::NetUserChangePassword(QStringLiteral("CORP"), QStringLiteral("carol"), QStringLiteral("Carol1234"), QStringLiteral("Carol5678")),
            NERR_Success);
  const com::Object team = corp.call("Create", {QStringLiteral("group"), QStringLiteral("Team")}).value<com::Object>();
  team.call("SetInfo");
  // With no groupType given, a group created in a domain is global (2); the one made on FS1 at the
  // end of this test is local (4).
  EXPECT_EQ(get(adsi::GetObject(QStringLiteral("WinNT://CORP/Team")), "groupType").toInt(), 2);
  // Creating a duplicate succeeds at first, since nothing is checked until SetInfo, which then
  // reports that the user exists.
  const com::Object again = corp.call("Create", {QStringLiteral("user"), QStringLiteral("carol")}).value<com::Object>();
  EXPECT_EQ(raised([&] { again.call("SetInfo"); }), HRESULT_FROM_WIN32(NERR_UserExists));
  // Delete acts at once and needs no SetInfo. It takes the class and the name, and a second
  // attempt reports the user as missing.
  corp.call("Delete", {QStringLiteral("user"), QStringLiteral("carol")});
  corp.call("Delete", {QStringLiteral("group"), QStringLiteral("Team")});
  EXPECT_EQ(net::NetUserGetInfo(QStringLiteral("PDC1"), QStringLiteral("carol"), 0, u), NERR_UserNotFound);
  EXPECT_EQ(raised([&] { corp.call("Delete", {QStringLiteral("user"), QStringLiteral("carol")}); }), HRESULT_FROM_WIN32(NERR_UserNotFound));
  // A local group made on a member computer.
  const com::Object fs1 = adsi::GetObject(QStringLiteral("WinNT://CORP/FS1,computer"));
  fs1.call("Create", {QStringLiteral("group"), QStringLiteral("Locals")}).value<com::Object>().call("SetInfo");
  EXPECT_EQ(get(adsi::GetObject(QStringLiteral("WinNT://FS1/Locals")), "groupType").toInt(), 4);
}

TEST(WinNTComputer, ServesServicesSharesSessionsAndQueues) {
  auto world = networkWorld();
  const com::Object fs1 = adsi::GetObject(QStringLiteral("WinNT://CORP/FS1"));
  EXPECT_EQ(get(fs1, "OperatingSystemVersion").toString(), QStringLiteral("5.2"));
  fs1.put("Filter", QVariantList{QStringLiteral("service")});
  EXPECT_EQ(namesOf(fs1.call("NewEnum").toList()), QStringList({"Alpha", "Beta"}));
  // The result order does not follow the filter: printqueue is named first, yet LanmanServer comes
  // before Laser. LaserQ also binds as a path, but the enumeration lists the queue just once, as
  // Laser.
  fs1.put("Filter", QVariantList{QStringLiteral("printqueue"), QStringLiteral("fileservice")});
  EXPECT_EQ(namesOf(fs1.call("NewEnum").toList()), QStringList({"LanmanServer", "Laser"}));

  const com::Object beta = adsi::GetObject(QStringLiteral("WinNT://CORP/FS1/Beta,service"));
  EXPECT_EQ(beta.get("DisplayName").toString(), QStringLiteral("Beta Service"));
  EXPECT_EQ(beta.get("Status").toInt(), adsi::ADS_SERVICE_STOPPED);
  // A single dependency comes back as plain text; a QVariantList would convert to an empty string
  // here and fail.
  EXPECT_EQ(get(beta, "Dependencies").toString(), QStringLiteral("Alpha"));
  beta.call("Start");
  // Status changes without a GetInfo in between, unlike JobCount on the print queue below, which
  // is reloaded before it is checked.
  EXPECT_EQ(beta.get("Status").toInt(), adsi::ADS_SERVICE_RUNNING);
  EXPECT_EQ(raised([&] { beta.call("Start"); }), HRESULT_FROM_WIN32(ERROR_SERVICE_ALREADY_RUNNING));
  beta.put("StartType", 4);
  beta.call("SetInfo");
  // Binds by a shorter path, with neither domain nor class, to show that both forms reach the same
  // service.
  EXPECT_EQ(get(adsi::GetObject(QStringLiteral("WinNT://FS1/Beta")), "StartType").toInt(), 4);

  const com::Object server = adsi::GetObject(QStringLiteral("WinNT://CORP/FS1/LanmanServer"));
  EXPECT_EQ(namesOf(server.call("NewEnum").toList()), QStringList({"C$", "Public"}));
  const com::Object sessions = server.call("Sessions").value<com::Object>();
  // ASSERT rather than EXPECT, because first() on an empty list is undefined behaviour.
  ASSERT_EQ(sessions.get("Count").toInt(), 1);
  const com::Object session = sessions.call("NewEnum").toList().first().value<com::Object>();
  EXPECT_EQ(session.get("User").toString(), QStringLiteral("alice"));
  EXPECT_EQ(session.get("Computer").toString(), QStringLiteral("WS1"));
  EXPECT_EQ(session.get("ConnectTime").toInt(), 120);
  const com::Object resource = server.call("Resources").value<com::Object>().call("NewEnum").toList().first().value<com::Object>();
  EXPECT_EQ(resource.get("Path").toString(), QStringLiteral("C:\\Public\\plan.doc"));

  // Looks the share up from its container by class and relative name rather than by a full path.
  const com::Object share = server.call("GetObject", {QStringLiteral("FileShare"), QStringLiteral("Public")}).value<com::Object>();
  EXPECT_EQ(share.get("Description").toString(), QStringLiteral("Everyone's files"));
  EXPECT_EQ(share.get("MaxUserCount").toInt(), 10);
  share.put("Description", QStringLiteral("Shared files"));
  share.call("SetInfo");
  net::ShareInfo2 info;
  ASSERT_EQ(net::NetShareGetInfo(QStringLiteral("FS1"), QStringLiteral("Public"), info), NERR_Success);
  EXPECT_EQ(info.remark, QStringLiteral("Shared files"));

  const com::Object laser = adsi::GetObject(QStringLiteral("WinNT://FS1/Laser,printqueue"));
  EXPECT_EQ(laser.get("Model").toString(), QStringLiteral("HP LaserJet 4"));
  EXPECT_EQ(get(laser, "JobCount").toInt(), 1);
  laser.call("Pause");
  // Status is a set of bits, so the paused bit is tested alone; after Resume the same mask must
  // give 0.
  EXPECT_EQ(laser.get("Status").toInt() & adsi::ADS_PRINTER_PAUSED, adsi::ADS_PRINTER_PAUSED);
  laser.call("Resume");
  EXPECT_EQ(laser.get("Status").toInt() & adsi::ADS_PRINTER_PAUSED, 0);
  laser.call("Purge");
  // Reloads the cached properties; the Get of JobCount then sees the emptied queue.
  laser.call("GetInfo");
  EXPECT_EQ(get(laser, "JobCount").toInt(), 0);
  // Print priorities run from 1 to 99. The put itself is accepted and SetInfo refuses the value.
  // laser still holds that pending change, so the checks below bind a fresh object.
  laser.put("Priority", 120);
  EXPECT_EQ(raised([&] { laser.call("SetInfo"); }), E_ADS_BAD_PARAMETER);
  // The queue's processor settings: stored whole, or not at all for a processor the computer lacks.
  const com::Object queue = adsi::GetObject(QStringLiteral("WinNT://FS1/Laser"));
  EXPECT_EQ(queue.get("PrintProcessor").toString(), QStringLiteral("WinPrint"));
  EXPECT_EQ(queue.get("Datatype").toString(), QStringLiteral("RAW"));
  EXPECT_EQ(queue.call("PrintJobs").value<com::Object>().get("Count").toInt(), 0);
  queue.put("Location", QStringLiteral("Basement"));
  queue.put("PrintProcessor", QStringLiteral("HPZPP4"));
  // The 0x8007 prefix marks a wrapped Win32 error, with the code in the low half: 0x0706, or 1798.
  EXPECT_EQ(raised([&] { queue.call("SetInfo"); }), HRESULT(0x80070706));
  const com::Object again = adsi::GetObject(QStringLiteral("WinNT://FS1/Laser"));
  // Location was a valid change sent together with the bad processor. Finding Hall here, not
  // Basement, shows that the failed SetInfo stored neither.
  EXPECT_EQ(again.get("Location").toString(), QStringLiteral("Hall"));
  // 30 December 1899 is day zero of Automation dates, so a value on that day is purely a time:
  // 08:15 is 8.25 / 24 = 0.34375 of a day. The date part must survive the round trip too.
  again.put("StartTime", QDateTime(QDate(1899, 12, 30), QTime(8, 15)));
  again.put("Datatype", QStringLiteral("TEXT"));
  again.call("SetInfo");
  const com::Object stored = adsi::GetObject(QStringLiteral("WinNT://FS1/Laser"));
  EXPECT_EQ(stored.get("StartTime").toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(8, 15)));
  EXPECT_EQ(stored.get("Datatype").toString(), QStringLiteral("TEXT"));
  // Members of other kinds are not a service's.
  EXPECT_EQ(raised([&] { beta.call("Pause2"); }), DISP_E_UNKNOWNNAME);
  // A user does have a known class but is no container, so NewEnum gives a different code from the
  // unknown name above.
  EXPECT_EQ(raised([&] { adsi::GetObject(QStringLiteral("WinNT://CORP/alice")).call("NewEnum"); }), ERR_OBJECT_DOESNT_SUPPORT);
}

TEST(ProviderFaults, AnswerWithTheInjectedCode) {
  // Each fault names a computer, a kind of call, the Win32 code to return and how many times to
  // return it.
  auto world = test::worldFromJson(R"({
    "local": {"computer": "ADMIN01", "domain": "CORP"},
    "domains": [{"netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "kind": "ad", "mode": 16, "controllers": ["DC1"],
                 "directory": [{"dn": "OU=Staff,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"]}]}],
    "computers": [{"name": "ADMIN01", "domain": "CORP"}, {"name": "DC1", "os": "5.2"},
                  {"name": "FS1", "domain": "CORP", "accounts": [{"name": "local1"}]}],
    "faults": [{"computer": "DC1", "call": "ldap", "code": 1722, "count": 1},
               {"computer": "FS1", "call": "winnt", "code": 5, "count": 1}]})");
  com::Object o;
  // Binding the same path twice isolates the fault: with a count of 1 the first call gets code
  // 1722 as an HRESULT and the second succeeds. The WinNT pair does the same with code 5 on FS1,
  // so the LDAP calls have not used up its fault.
  EXPECT_EQ(adsi::TryGetObject(QStringLiteral("LDAP://DC1/OU=Staff,DC=corp,DC=test"), o), HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE));
  EXPECT_EQ(adsi::TryGetObject(QStringLiteral("LDAP://DC1/OU=Staff,DC=corp,DC=test"), o), S_OK);
  EXPECT_EQ(adsi::TryGetObject(QStringLiteral("WinNT://CORP/FS1/local1"), o), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  EXPECT_EQ(adsi::TryGetObject(QStringLiteral("WinNT://CORP/FS1/local1"), o), S_OK);
  // Confirms that the object filled by the successful retry is usable, after the same variable
  // went through a failed bind.
  EXPECT_EQ(get(o, "Name").toString(), QStringLiteral("local1"));
}
