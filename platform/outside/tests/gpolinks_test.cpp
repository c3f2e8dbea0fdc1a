// Dirbridge's group policy members over a small directory: where links go
// by priority, removing, a damaged gPLink left alone, and the policies that
// apply to an account.
#include "platform/outside/dirbridge.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/fixtures/fixtures.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using platform::outside::Dirbridge;
namespace adsi = platform::adsi;

namespace {

// Policy A is linked at the domain, at Top with option 1 (disabled) and at Sub; B, whose flags are
// 2, is linked at Top alone. Ann lies below all three, so her list draws on each level.
const char* kWorld = R"({
 "local": {"computer": "ADMIN01", "domain": "CORP"},
 "domains": [{"netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "kind": "ad", "mode": 16, "controllers": ["DC1"],
  "directory": [
   {"dn": "DC=corp,DC=test", "objectClass": ["top", "domainDNS"],
    "gPLink": "[LDAP://CN={A},CN=Policies,CN=System,DC=corp,DC=test;0]"},
   {"dn": "CN=System,DC=corp,DC=test", "objectClass": ["top", "container"]},
   {"dn": "CN=Policies,CN=System,DC=corp,DC=test", "objectClass": ["top", "container"]},
   {"dn": "CN={A},CN=Policies,CN=System,DC=corp,DC=test", "objectClass": ["top", "container", "groupPolicyContainer"],
    "displayName": "A", "versionNumber": 4, "flags": 0},
   {"dn": "CN={B},CN=Policies,CN=System,DC=corp,DC=test", "objectClass": ["top", "container", "groupPolicyContainer"],
    "displayName": "B", "flags": 2},
   {"dn": "OU=Top,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"],
    "gPLink": "[LDAP://CN={B},CN=Policies,CN=System,DC=corp,DC=test;0][LDAP://CN={A},CN=Policies,CN=System,DC=corp,DC=test;1]"},
   {"dn": "OU=Sub,OU=Top,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"],
    "gPLink": "[LDAP://CN={A},CN=Policies,CN=System,DC=corp,DC=test;0]"},
   {"dn": "CN=Ann,OU=Sub,OU=Top,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
    "sAMAccountName": "ann"}]}],
 "computers": [{"name": "ADMIN01", "os": "5.1", "domain": "CORP"}, {"name": "DC1", "os": "5.2"}]})";

QString gpo(const char* id) { return QStringLiteral("LDAP://CN={%1},CN=Policies,CN=System,DC=corp,DC=test").arg(QLatin1String(id)); }

// Binds anew for each read, so it sees what was stored and not another object's cached properties.
// An error from Get, as for an attribute that is not set, comes out as an empty text.
QString gpLink(const QString& dn) {
  try {
    return adsi::GetObject(QStringLiteral("LDAP://DC1/") + dn).call("Get", {QStringLiteral("gPLink")}).toString();
  } catch (const platform::com::Error&) {
    return QString();
  }
}

}  // namespace

TEST(DirbridgeGPOLinks, TheDomainsOwnLinksSurviveAnExport) {
  auto world = test::worldFromJson(kWorld);
  QString error;
  const QJsonObject exported = platform::fixtures::exportWorld(&error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const QJsonArray directory = exported["domains"].toArray().first()["directory"].toArray();
  ASSERT_FALSE(directory.isEmpty());
  EXPECT_EQ(directory.first()["dn"].toString(), "DC=corp,DC=test");
  EXPECT_EQ(directory.first()["gPLink"].toString(), QStringLiteral("[%1;0]").arg(gpo("A")));
  // A second world built from the export shows that the link can also be read in again, not just
  // written out.
  auto again = std::make_unique<test::World>(exported);
  EXPECT_EQ(gpLink("DC=corp,DC=test"), QStringLiteral("[%1;0]").arg(gpo("A")));
}

// The third argument picks the place: 1 appends the link with option 2 (enforced), 0 puts it in
// front with option 0. In gPLink the last link has the highest priority. Adding and removing
// answer 1 when they changed the value and 0 when there was nothing to do.
TEST(DirbridgeGPOLinks, HighPriorityGoesLastAndEnforcedNormalFirst) {
  auto world = test::worldFromJson(kWorld);
  Dirbridge d;
  const QString sub = QStringLiteral("LDAP://DC1/OU=Sub,OU=Top,DC=corp,DC=test");
  EXPECT_EQ(d.AddGPOLink(gpo("B"), sub, 1), 1);
  EXPECT_EQ(d.AddGPOLink(gpo("A"), sub, 1), 0);   // linked already
  EXPECT_EQ(gpLink("OU=Sub,OU=Top,DC=corp,DC=test"), QStringLiteral("[%1;0][%2;2]").arg(gpo("A"), gpo("B")));
  // Policy paths are compared without regard to case.
  EXPECT_EQ(d.RemoveGPOLink(gpo("A").toLower(), sub), 1);
  EXPECT_EQ(d.RemoveGPOLink(gpo("A"), sub), 0);
  EXPECT_EQ(d.AddGPOLink(gpo("A"), sub, 0), 1);
  // A was removed and added again, yet the value is the same as before, since a normal link goes
  // in front of B.
  EXPECT_EQ(gpLink("OU=Sub,OU=Top,DC=corp,DC=test"), QStringLiteral("[%1;0][%2;2]").arg(gpo("A"), gpo("B")));
  EXPECT_EQ(d.RemoveGPOLink(gpo("A"), sub), 1);
  EXPECT_EQ(d.RemoveGPOLink(gpo("B"), sub), 1);
  EXPECT_EQ(gpLink("OU=Sub,OU=Top,DC=corp,DC=test"), "");
  // A policy that is not in the directory is an error, not the 0 of a link already there.
  EXPECT_THROW(d.AddGPOLink(gpo("GONE"), sub, 0), platform::com::Error);
}

TEST(DirbridgeGPOLinks, ADamagedValueIsLeftAlone) {
  auto world = test::worldFromJson(kWorld);
  const platform::com::Object top = adsi::GetObject(QStringLiteral("LDAP://DC1/OU=Top,DC=corp,DC=test"));
  top.call("Put", {QStringLiteral("gPLink"), QStringLiteral("[%1;0]garbage").arg(gpo("A"))});
  // Put changes only the object's property cache; the damaged value reaches the directory here.
  top.call("SetInfo");
  Dirbridge d;
  try {
    d.AddGPOLink(gpo("B"), QStringLiteral("LDAP://DC1/OU=Top,DC=corp,DC=test"), 0);
    FAIL() << "a damaged value was rewritten";
  } catch (const platform::com::Error& e) {
    // The message has to quote the text that could not be read.
    EXPECT_TRUE(e.description.contains("garbage")) << e.description.toStdString();
  }
  EXPECT_THROW(d.RemoveGPOLink(gpo("A"), QStringLiteral("LDAP://DC1/OU=Top,DC=corp,DC=test")), platform::com::Error);
  // Both calls must refuse before writing, as a rewrite from the readable links alone would drop
  // the trailing text.
  EXPECT_TRUE(gpLink("OU=Top,DC=corp,DC=test").endsWith("garbage"));
}

TEST(DirbridgeGPOLinks, ListsThePoliciesThatApplyToAnAccount) {
  auto world = test::worldFromJson(kWorld);
  Dirbridge d;
  const QString ann = QStringLiteral("LDAP://DC1/CN=Ann,OU=Sub,OU=Top,DC=corp,DC=test");
  struct Row { QString name; qint32 kind; QString linkPath; qint32 version; };
  // LoadGPOLinks keeps its list in d and returns the count; GetGPOLink then reads it by index from
  // 0. A later load replaces the list, so the rows are copied out.
  auto listed = [&](qint32 isComputer) {
    std::vector<Row> out;
    const qint32 n = d.LoadGPOLinks(ann, QStringLiteral("\\\\DC1"), QStringLiteral("ADMIN01"), isComputer);
    for (qint32 i = 0; i < n; ++i) {
      qint32 options, version, kind;
      QString ds, fs, display, name, link;
      d.GetGPOLink(i, options, version, ds, fs, display, name, kind, link);
      out.push_back({display, kind, link, version});
    }
    return out;
  };
  // The user: A (the domain's link, from the fixture's entry for the domain
  // itself), B (Top) and A (Sub); A's disabled link on Top is left out.
  const auto user = listed(0);
  ASSERT_EQ(user.size(), 3u);
  EXPECT_EQ(user[0].name, "A");
  // Kind is 3 for the link on the domain and 4 for the one on an organizational unit.
  EXPECT_EQ(user[0].kind, 3);
  EXPECT_EQ(user[0].linkPath, "LDAP://DC1/DC=corp,DC=test");
  EXPECT_EQ(user[1].name, "B");
  EXPECT_EQ(user[1].kind, 4);
  EXPECT_EQ(user[1].linkPath, "LDAP://DC1/OU=Top,DC=corp,DC=test");
  // A policy linked at two levels is listed once for each link in force, from the domain down to
  // the account's own unit.
  EXPECT_EQ(user[2].name, "A");
  EXPECT_EQ(user[2].version, 4);
  // As a computer: B's computer settings are off.
  const auto computer = listed(1);
  // Without B the domain's and Sub's links to A remain, so index 1 is the one from Sub.
  ASSERT_EQ(computer.size(), 2u);
  EXPECT_EQ(computer[1].name, "A");
  EXPECT_THROW(d.LoadGPOLinks(QStringLiteral("LDAP://DC1/CN=Nobody,DC=corp,DC=test"), "\\\\DC1", "", 0), platform::com::Error);
}
