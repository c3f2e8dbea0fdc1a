// Directory member lists on the demo network: members of every kind, each
// read on its own domain's controller, and members that cannot be read.
#include "console/directory/dirmemberlists.h"

#include "console/directory/listitems.h"
#include "console/directory/tests/directorytest.h"

#include "platform/com/automation.h"
#include "platform/world/internal.h"
#include "platform/world/world.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace com = platform::com;
using directorytest::Console;

namespace {

const QString kCorpDn = QStringLiteral("DC=corp,DC=harrowgate,DC=test");

listitems::Item itemAt(QTreeWidget& list, int i) { return listitems::of(*list.topLevelItem(i)); }

}  // namespace

TEST(GroupKinds, ScopeAndTypeFromTheGroupType) {
  // A type of 6 carries both the 2 and the 4 bit and reads as domain local, so the 4 bit wins. A
  // type of 0 has neither and falls through to universal. The top bit changes only the second
  // word: 2 is "Global / Distribution", 0x80000002 is "Global / Security".
  struct Case { qint32 type; const char* image; const char* text; } cases[] = {
      {2, "global", "Global / Distribution"},
      {qint32(0x80000002), "global", "Global / Security"},
      {4, "local", "Domain Local / Distribution"},
      {qint32(0x80000004), "local", "Domain Local / Security"},
      {6, "local", "Domain Local / Distribution"},
      {qint32(0x80000008), "universal", "Universal / Security"},
      {8, "universal", "Universal / Distribution"},
      {0, "universal", "Universal / Distribution"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(groupKindOf(c.type).imageKey, c.image) << c.type;
    EXPECT_EQ(groupKindOf(c.type).text(), c.text) << c.type;
  }
}

TEST(DirectoryMembers, PathsMoveToTheMembersOwnDomain) {
  Console console(platform::world::demoFixturePath());
  // RESEARCH and SHADOW share one DN, so their order matters: the first trust that matches gives
  // the domain name.
  const std::vector<TrustInfo> trusts = {{"CORP", "dc=CORP,dc=harrowgate,dc=test", 2, 0},
                                         {"RESEARCH", "DC=research,DC=harrowgate,DC=test", 2, 0},
                                         {"SHADOW", "DC=research,DC=harrowgate,DC=test", 2, 0}};
  QString domain = "kept";
  // The server in the given path is ignored. The DC parts of the DN pick the trust, its domain
  // name leads to the controller, and only the server part is replaced: ELSEWHERE becomes RDC01.
  EXPECT_EQ(modMain::GetMemberADsPath("LDAP://ELSEWHERE/CN=Ann,OU=X,DC=research,DC=harrowgate,DC=test", trusts, domain),
            "LDAP://RDC01/CN=Ann,OU=X,DC=research,DC=harrowgate,DC=test");
  EXPECT_EQ(domain, "RESEARCH");
  domain = "kept";
  // A DN outside the listed trusts, or a path with no server and no DC parts, gives an empty path.
  // The domain argument is then left as it was, so a caller has to test the returned path first.
  EXPECT_EQ(modMain::GetMemberADsPath("LDAP://X/CN=Ann,DC=other,DC=test", trusts, domain), "");
  EXPECT_EQ(modMain::GetMemberADsPath("LDAP:CN=Ann", trusts, domain), "");
  EXPECT_EQ(domain, "kept");
}

TEST(DirectoryMembers, EveryKindOfMemberAndTheOnesThatCannotBeRead) {
  Console console(platform::world::demoFixturePath());
  const std::vector<TrustInfo> trusts = {{"CORP", kCorpDn, 2, 0}};
  const QString base = QStringLiteral("LDAP://CORPDC2/");
  // The order matters, as the checks below go by position. Ghost lies in a domain that has no
  // trust in the list, while Nobody lies in CORP but has no object there; the other four can be
  // read.
  const QStringList paths = {
      base + "CN=IT Admins,OU=Groups,OU=Harrowgate," + kCorpDn,
      "LDAP://X/CN=Ghost,DC=elsewhere,DC=test",
      base + "CN=Donna Sandoval,OU=Contacts,OU=Harrowgate," + kCorpDn,
      base + "CN=Nobody,OU=Groups,OU=Harrowgate," + kCorpDn,
      base + "CN=ADMIN01,OU=Servers,OU=Harrowgate," + kCorpDn,
      base + "CN=Charles Schmidt,OU=Sales,OU=Columbus,OU=Harrowgate," + kCorpDn,
  };
  QTreeWidget list;
  modMain::FillADGroupMembersList(list, paths, trusts, "\\\\CORPDC1");
  // A member that can't be read still gets a row, so there are as many rows as paths.
  ASSERT_EQ(list.topLevelItemCount(), 6);
  const listitems::Item group = itemAt(list, 0);
  // The path came in with CORPDC2 and the key names CORPDC1, the controller of the member's
  // domain.
  EXPECT_EQ(group.key, "LDAP://CORPDC1/CN=IT Admins,OU=Groups,OU=Harrowgate," + kCorpDn);
  EXPECT_EQ(group.text, "IT Admins");
  EXPECT_EQ(group.smallIcon.toString(), "global");
  EXPECT_EQ(group.subItems, QStringList({"IT Admins", "CORP", "Global / Security"}));
  // With no object to read, the name comes from the first part of the DN.
  EXPECT_EQ(itemAt(list, 1).text, "Ghost");
  EXPECT_EQ(itemAt(list, 1).subItems.value(2), "Unknown");
  EXPECT_EQ(itemAt(list, 2).subItems, QStringList({"Donna Sandoval", "CORP", "Contact"}));
  EXPECT_EQ(itemAt(list, 3).smallIcon.toString(), "unknown");
  // For accounts the text is the account name, not the common name: a computer's ends in a dollar
  // sign, and Charles Schmidt appears as "cschmidt".
  EXPECT_EQ(itemAt(list, 4).text, "ADMIN01$");
  EXPECT_EQ(itemAt(list, 4).subItems.value(2), "Computer");
  EXPECT_EQ(itemAt(list, 5).text, "cschmidt");
  EXPECT_EQ(itemAt(list, 5).smallIcon.toString(), "user");
}

TEST(DirectoryMembers, AGroupsManyMembersAreReadInAFewSearchesInTheirOrder) {
  Console console(platform::world::demoFixturePath());
  console.registerDirectoryQueries();
  const std::vector<TrustInfo> trusts = {{"CORP", kCorpDn, 2, 0}};
  const com::Object group = com::GetObject("LDAP://CORPDC1/CN=All Staff,OU=Groups,OU=Harrowgate," + kCorpDn);
  QStringList paths;
  // The member attribute holds bare DNs, so a server is put in front of each. CORPDC2 is chosen so
  // that the rewriting to CORPDC1 can be seen in the keys.
  for (const QVariant& v : group.call("Get", {QStringLiteral("member")}).toList())
    paths << QStringLiteral("LDAP://CORPDC2/") + v.toString();
  ASSERT_GE(paths.size(), 100);
  paths = paths.mid(0, 100);
  // One that is gone, between the others.
  paths.insert(50, QStringLiteral("LDAP://CORPDC2/CN=Gone Away,OU=Groups,OU=Harrowgate,") + kCorpDn);
  // Cleared only now, so that binding the group and reading its members above don't count towards
  // the searches.
  platform::world::clearCalls();
  QTreeWidget list;
  modMain::FillADGroupMembersList(list, paths, trusts, "\\CORPDC1");
  ASSERT_EQ(list.topLevelItemCount(), paths.size());
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const listitems::Item item = itemAt(list, i);
    // The member that is gone keeps its place between its neighbours. Results of grouped searches
    // therefore have to be put back in the order of the paths.
    if (i == 50) {
      EXPECT_EQ(item.text, "Gone Away");
      EXPECT_EQ(item.subItems.value(2), "Unknown");
      continue;
    }
    // Row i must belong to path i. Searches may return objects in another order, and this
    // comparison would show any mix-up.
    EXPECT_EQ(item.key, QString(paths[i]).replace("LDAP://CORPDC2/", "LDAP://CORPDC1/")) << i;
    EXPECT_EQ(item.smallIcon.toString(), "user") << i;
    EXPECT_EQ(item.subItems.value(1), "CORP") << i;
    EXPECT_EQ(item.subItems.value(2), "User") << i;
  }
  // A handful of searches and the one that is gone bound on its own, not a
  // reading per member.
  int reads = 0;
  // Each "ldap" call counts as one read. Reading the 101 members singly would take at least 101,
  // far over the limit of 20.
  for (const auto& call : platform::world::calls()) reads += call.call == QLatin1String("ldap");
  EXPECT_LT(reads, 20);
}

TEST(DirectoryMembers, TheGroupsOfAUser) {
  Console console(platform::world::demoFixturePath());
  const com::Object user = com::GetObject("LDAP://CORPDC1/CN=Charles Schmidt,OU=Sales,OU=Columbus,OU=Harrowgate," + kCorpDn);
  QTreeWidget list;
  // The groups come as a COM collection from the user object, not as a list of paths, so no trusts
  // are passed.
  modMain::FillADMemberOfList(list, user.call("Groups").value<com::Object>());
  ASSERT_GT(list.topLevelItemCount(), 1);
  QStringList names;
  for (int i = 0; i < list.topLevelItemCount(); ++i) names << itemAt(list, i).text;
  EXPECT_TRUE(names.contains("All Staff")) << names.join(",").toStdString();
  EXPECT_TRUE(names.contains("Sales Team")) << names.join(",").toStdString();
  // The row is looked up by name because the order of the groups isn't part of what is checked.
  const int staff = int(names.indexOf("All Staff"));
  EXPECT_EQ(itemAt(list, staff).smallIcon.toString(), "universal");
  // A row here has two subitems, name and kind. The member list puts the domain between them.
  EXPECT_EQ(itemAt(list, staff).subItems, QStringList({"All Staff", "Universal / Distribution"}));
}
