// NT member and candidate lists: which members are listed and how, an
// unreadable member, the built-in identities and the user enumeration.
#include "console/directory/ntlists.h"

#include "console/directory/listitems.h"
#include "console/directory/tests/directorytest.h"

#include "platform/adsi/objects.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/world/world.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace com = platform::com;
using directorytest::Console;

namespace {

// A WinNT object as the lists read it.
class FakeObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Name MEMBER name)
  Q_PROPERTY(QString Class MEMBER cls)
  Q_PROPERTY(QString ADsPath MEMBER path)
  Q_PROPERTY(QString Parent MEMBER parent)
public:
  // An invalid type stands for an object without a groupType, which is how user() builds its
  // objects.
  FakeObject(QString n, QString c, QString p, QString par, QVariant type)
      : name(std::move(n)), cls(std::move(c)), path(std::move(p)), parent(std::move(par)), groupType(std::move(type)) {}
  // Any attribute other than groupType, or a groupType that was not set, fails with the ADSI
  // "property not found" error instead of returning an empty value, so the lists meet an exception
  // here.
  Q_INVOKABLE QVariant Get(const QString& attribute) {
    if (attribute != QLatin1String("groupType") || !groupType.isValid()) throw com::Error::of(platform::E_ADS_PROPERTY_NOT_FOUND);
    return groupType;
  }
  QString name, cls, path, parent;
  QVariant groupType;
};

// A collection or filtered container: NewEnum hands out the objects.
class FakeCollection : public QObject {
  Q_OBJECT
public:
  Q_INVOKABLE QVariantList NewEnum() { return objects; }
  void add(FakeObject* o) { objects.append(QVariant::fromValue(com::Object::wrap(o, true))); }
  QVariantList objects;
};

// The objects are enumerated in the order given, which lets the tests find their rows by index.
com::Object collectionOf(std::initializer_list<FakeObject*> objects) {
  auto* c = new FakeCollection;
  for (FakeObject* o : objects) c->add(o);
  return com::Object::wrap(c, true);
}

FakeObject* user(const char* name, const char* parent = "WinNT://CORP") {
  return new FakeObject(name, "User", QString(parent) + "/" + name, parent, {});
}
// Of the types used here, 2 is a global group, 4 a local one, and 8 and 0 are neither.
FakeObject* group(const char* name, qint32 type, const char* parent = "WinNT://CORP") {
  return new FakeObject(name, "Group", QString(parent) + "/" + name, parent, type);
}

std::vector<listitems::Item> itemsOf(QTreeWidget& list) {
  std::vector<listitems::Item> out;
  for (int i = 0; i < list.topLevelItemCount(); ++i) out.push_back(listitems::of(*list.topLevelItem(i)));
  return out;
}

// Puts key, text, icon and the further columns into one list, so that a single comparison covers a
// whole row; the icon becomes text, such as "2".
QStringList row(const listitems::Item& i) {
  return QStringList{i.key, i.text, i.smallIcon.toString()} + i.subItems;
}

}  // namespace

TEST(NTLists, GroupMembersByKindWithAnUnreadableMemberListedAsSuch) {
  Console console;
  QTreeWidget list;
  modMain::FillNTGroupMembersList(
      list, collectionOf({user("alice"), user("WS1$"), user("a$b"), group("Domain Admins", 2),
                          group("INTERACTIVE", 2, "WinNT://NT AUTHORITY"), group("Everyone", 2, "WinNT:"),
                          group("Administrators", 4, "WinNT://CORP/PC1"), group("Odd", 8), user("bob", "WinNT://CORP/PC1")}));
  const std::vector<listitems::Item> items = itemsOf(list);
  // Nine members go in and six are listed. WS1$ and a$b are left out for the dollar sign, wherever
  // it stands in the name, and Odd is left out because its type 8 is neither global nor local.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(row(items[0]), QStringList({"WinNT://CORP/alice", "alice", "2", "", "CORP", "User"}));
  EXPECT_EQ(items[1].subItems, QStringList({"", "CORP", "Domain Group"}));
  EXPECT_EQ(items[1].smallIcon.toInt(), 3);
  EXPECT_EQ(items[2].subItems, QStringList({"", "NT AUTHORITY", "Identity"}));
  // Everyone has type 2 like Domain Admins, but its parent is the bare "WinNT:", and it gets icon
  // 13 instead of 3.
  EXPECT_EQ(items[3].smallIcon.toInt(), 13);
  EXPECT_EQ(items[4].subItems, QStringList({"", "PC1", "Local Group"}));
  EXPECT_EQ(items[4].smallIcon.toInt(), 4);
  EXPECT_EQ(items[5].subItems, QStringList({"", "PC1", "User"}));

  // Members bound one by one: one that cannot be bound is listed as unknown, the rest follow.
  Console withDirectory;
  QTreeWidget second;
  modMain::FillNTGroupMembersList(
      second, com::Object::wrap(new platform::adsi::AdsMembers({"WinNT://NOWHERE/ghost", "LDAP://CORPDC1/CN=gone,DC=corp,DC=example,DC=test"}), true));
  const std::vector<listitems::Item> unknown = itemsOf(second);
  ASSERT_EQ(unknown.size(), 2u);
  // With no object to ask, the name is taken from the path: ghost from its last part, and gone
  // from CN=gone in the row below. The container stays empty.
  EXPECT_EQ(row(unknown[0]), QStringList({"WinNT://NOWHERE/ghost", "ghost", "22", "", "", "Unknown"}));
  EXPECT_EQ(unknown[1].text, "gone");
}

TEST(NTLists, GroupsOfAUserAndOfAContainer) {
  Console console;
  QTreeWidget memberOf, joinable, globals;
  // Builds a new collection for each call, so the three lists do not share one enumeration.
  const auto groups = [] { return collectionOf({group("Users", 4), group("Domain Users", 2), group("Odd", 0)}); };
  modMain::FillNTMemberOfList(memberOf, groups());
  modMain::FillNTGroupList(joinable, groups());
  modMain::ListNTGlobalGroups(globals, groups());
  ASSERT_EQ(memberOf.topLevelItemCount(), 2);
  // The three lists treat the same groups differently. The member-of list uses the name as key,
  // the list of groups to join leaves the key empty, and the global list uses the full path and
  // keeps only type 2. Odd, with type 0, appears in none of them.
  EXPECT_EQ(row(listitems::of(*memberOf.topLevelItem(0))), QStringList({"Users", "Users", "4"}));
  EXPECT_EQ(row(listitems::of(*memberOf.topLevelItem(1))), QStringList({"Domain Users", "Domain Users", "3"}));
  ASSERT_EQ(joinable.topLevelItemCount(), 2);
  EXPECT_EQ(listitems::of(*joinable.topLevelItem(0)).key, "");
  ASSERT_EQ(globals.topLevelItemCount(), 1);
  EXPECT_EQ(row(listitems::of(*globals.topLevelItem(0))),
            QStringList({"WinNT://CORP/Domain Users", "Domain Users", "3", "", "", "Global / Security"}));
}

TEST(NTLists, UsersOfAServerAndTheBuiltInIdentities) {
  Console console;
  QTreeWidget users;
  modMain::ListNTUsers(users, "\\\\CORPDC1", "CORP");
  QStringList names;
  for (const listitems::Item& i : itemsOf(users)) names << i.text;
  // A dollar sign inside a name does not drop the user here, while FillNTGroupMembersList left out
  // a$b.
  EXPECT_EQ(names, QStringList({"Administrator", "alice", "bob$x"}));
  // The users are read from the server \\CORPDC1, but the key is built from the third argument,
  // the domain name.
  EXPECT_EQ(listitems::of(*users.topLevelItem(1)).key, "WinNT://CORP/alice");

  QTreeWidget none;
  // A server that gives no users leaves the list empty, and no exception comes out of the call.
  modMain::ListNTUsers(none, "\\\\HOMEPC", "HOMEPC");
  EXPECT_EQ(none.topLevelItemCount(), 0);

  QTreeWidget identities;
  modMain::ListNTAuthorityIdentities(identities, "CORPDC1");
  const std::vector<listitems::Item> ids = itemsOf(identities);
  // A lower bound is enough for the count, and it also makes sure that front() below has an item
  // to return.
  ASSERT_GE(ids.size(), 10u);
  for (const listitems::Item& i : ids) {
    EXPECT_FALSE(i.text.contains("NT AUTHORITY\\")) << i.text.toStdString();
    // The key joins the computer passed in with the bare name, and NT AUTHORITY moves to a column
    // of its own.
    EXPECT_EQ(i.key, "WinNT://CORPDC1/" + i.text);
    EXPECT_EQ(i.subItems, QStringList({"", "NT AUTHORITY", "Identity"}));
  }
  EXPECT_EQ(ids.front().text, "DIALUP");
}

// Here the groups and members come from the WinNT provider over the demo world instead of the fake
// objects, so binding, Members and Groups are exercised together with the lists.
TEST(NTLists, MembersAndGroupsThroughTheNetworkProvider) {
  Console console(platform::world::demoFixturePath());
  const com::Object admins = com::GetObject("WinNT://LEGACY/Administrators,group");
  QTreeWidget members;
  modMain::FillNTGroupMembersList(members, admins.call("Members").value<com::Object>());
  ASSERT_EQ(members.topLevelItemCount(), 2);
  EXPECT_EQ(listitems::of(*members.topLevelItem(0)).subItems, QStringList({"", "LEGACY", "User"}));
  EXPECT_EQ(listitems::of(*members.topLevelItem(1)).text, "Domain Admins");
  EXPECT_EQ(listitems::of(*members.topLevelItem(1)).subItems, QStringList({"", "LEGACY", "Domain Group"}));

  // The suffix after the comma names the class to bind, here a user and above a group.
  const com::Object administrator = com::GetObject("WinNT://LEGACY/Administrator,user");
  QTreeWidget groups;
  modMain::FillNTMemberOfList(groups, administrator.call("Groups").value<com::Object>());
  QStringList names;
  for (int i = 0; i < groups.topLevelItemCount(); ++i) names << groups.topLevelItem(i)->text(0);
  // One global and one local group are looked for by name, so neither their order nor further
  // groups matter.
  EXPECT_TRUE(names.contains("Domain Admins")) << names.join(",").toStdString();
  EXPECT_TRUE(names.contains("Administrators")) << names.join(",").toStdString();
}

#include "ntlists_test.moc"
