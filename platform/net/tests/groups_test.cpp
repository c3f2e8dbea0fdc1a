/*
 * Checks global groups and local groups: creating, renaming, deleting, membership and enumeration.
 * The calls name a server, and what they did is confirmed either through another call, sometimes
 * on a second controller, or by querying the world's database directly. The two query helpers work
 * together: one returns the members of a group as SIDs and the other builds the SID expected for
 * an account, so the tests compare identities, not names.
 */
#include "platform/net/groups.h"
#include "platform/net/localgroups.h"
#include "platform/net/users.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::net;

namespace {

// Filters by group name alone, not by server or domain, so it suits names that occur once in the
// world; groups of the same name in several databases would have their members mixed. Parameters
// are bound from 1, but columns are read from 0.
QStringList membersOf(const QString& group) {
  world::Stmt s(world::db(), "SELECT m.sid FROM members m JOIN accounts g ON g.id = m.groupId WHERE g.name = ?1 ORDER BY m.sid");
  s.bind(1, group);
  QStringList out;
  while (s.step()) out << s.text(0);
  return out;
}

// An account stores just its relative identifier, so the full SID is the SID of the domain that
// owns its database, a hyphen and that number. Gives a null string when no such account exists.
QString sidOf(const QString& domain, const QString& account) {
  world::Stmt s(world::db(), "SELECT d.sid || '-' || a.rid FROM accounts a JOIN sams m ON m.id = a.samId "
                             "JOIN domains d ON d.id = m.domainId WHERE d.netbios = ?1 AND a.name = ?2");
  s.bind(1, domain).bind(2, account);
  return s.step() ? s.text(0) : QString();
}

}  // namespace

TEST(NetGroup, AddReadRenameDelete) {
  auto w = test::worldFrom("lanbridge-users.json");
  ASSERT_EQ(NetGroupAdd("DC1", 1, {"Audit", "Auditors"}), NERR_Success);
  GroupInfo g;
  // Created on DC1 but read from DC2, as the controllers of a domain share one account database.
  ASSERT_EQ(NetGroupGetInfo("DC2", "Audit", 2, g), NERR_Success);
  EXPECT_EQ(g.comment, "Auditors");
  // Windows keeps relative identifiers below 1000 for built-in accounts, so a new group starts
  // there at the earliest.
  EXPECT_GE(g.groupId, 1000u);
  EXPECT_EQ(g.attributes, SE_GROUP_DEFAULT_ATTRIBUTES);

  ASSERT_EQ(NetGroupSetInfo("DC1", "Audit", 0, {"Auditing", {}}), NERR_Success);
  // The directory object is a separate row tied to the account by accountId. The rename has to
  // reach its distinguished name too, or directory lookups would still find the old name.
  world::Stmt s(world::db(), "SELECT dn FROM dirobjects d JOIN accounts a ON a.id = d.accountId WHERE a.name = 'Auditing'");
  ASSERT_TRUE(s.step());
  EXPECT_EQ(s.text(0), "CN=Auditing,CN=Users,DC=corp,DC=example,DC=test");

  // Global groups, users and local groups share one set of names, and the status tells which kind
  // already holds the name.
  struct Case { const char* name; Status want; } adds[] = {
      {"Auditing", NERR_GroupExists}, {"alice", NERR_UserExists}, {"Helpdesk", ERROR_ALIAS_EXISTS}, {"a|b", ERROR_INVALID_ACCOUNT_NAME}};
  for (const auto& c : adds) EXPECT_EQ(NetGroupAdd("DC1", 1, {c.name, ""}), c.want) << c.name;
  // Helpdesk exists, but as a local group, which the global group calls do not find.
  EXPECT_EQ(NetGroupGetInfo("DC1", "Helpdesk", 1, g), NERR_GroupNotFound);
  EXPECT_EQ(NetGroupDel("DC1", "Domain Users"), NERR_SpeGroupOp);
  ASSERT_EQ(NetGroupDel("DC1", "Auditing"), NERR_Success);
  EXPECT_EQ(NetGroupGetInfo("DC1", "Auditing", 0, g), NERR_GroupNotFound);
  EXPECT_EQ(NetGroupAdd("OFFLINE", 1, {"X", ""}), ERROR_BAD_NETPATH);
}

TEST(NetGroup, Membership) {
  auto w = test::worldFrom("lanbridge-users.json");
  // The rows build on each other: the second add of bob and the second removal of alice fail
  // because the first ones worked. Global groups take bare names, so CORP\bob is not found.
  struct Case { Status (*call)(const QString&, const QString&, const QString&); const char* group; const char* user; Status want; } cases[] = {
      {NetGroupAddUser, "Sales", "bob", NERR_Success},     {NetGroupAddUser, "Sales", "bob", NERR_UserInGroup},
      {NetGroupAddUser, "Sales", "nobody", NERR_UserNotFound}, {NetGroupAddUser, "Nope", "bob", NERR_GroupNotFound},
      {NetGroupAddUser, "Sales", "CORP\\bob", NERR_UserNotFound},
      {NetGroupDelUser, "Sales", "alice", NERR_Success},   {NetGroupDelUser, "Sales", "alice", NERR_UserNotInGroup},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call("DC1", c.group, c.user), c.want) << c.group << " " << c.user;
  EXPECT_EQ(membersOf("Sales"), QStringList{sidOf("CORP", "bob")});
}

TEST(NetLocalGroup, MembersByDomainNameOrBareNameAllOrNothing) {
  auto w = test::worldFrom("lanbridge-users.json");
  // Three spellings of a member: with its domain, bare, and a well-known name that belongs to no
  // domain.
  ASSERT_EQ(NetLocalGroupAddMembers("DC1", "Helpdesk", {"CORP\\alice", "bob", "Everyone"}), NERR_Success);
  EXPECT_EQ(membersOf("Helpdesk").size(), 3);
  EXPECT_EQ(NetLocalGroupAddMembers("DC1", "Helpdesk", {"Sales", "nobody"}), ERROR_NO_SUCH_MEMBER);
  EXPECT_EQ(membersOf("Helpdesk").size(), 3);   // Sales was not added either
  EXPECT_EQ(NetLocalGroupAddMembers("DC1", "Helpdesk", {"alice"}), ERROR_MEMBER_IN_ALIAS);
  ASSERT_EQ(NetLocalGroupDelMembers("DC1", "Helpdesk", {"alice", "CORP\\bob"}), NERR_Success);
  EXPECT_EQ(NetLocalGroupDelMembers("DC1", "Helpdesk", {"alice"}), ERROR_MEMBER_NOT_IN_ALIAS);
  EXPECT_EQ(NetLocalGroupAddMembers("DC1", "Nope", {"alice"}), NERR_GroupNotFound);

  // A member computer's group takes accounts of its domain by bare name as well.
  ASSERT_EQ(NetLocalGroupAddMembers("", "Power Users", {"alice", "ADMIN01\\Administrator"}), NERR_Success);
  EXPECT_TRUE(membersOf("Power Users").contains(sidOf("CORP", "alice")));
}

TEST(NetLocalGroup, AddRenameDeleteAndBuiltins) {
  auto w = test::worldFrom("lanbridge-users.json");
  ASSERT_EQ(NetLocalGroupAdd("WS02", 1, {"Operators", "local ops"}), NERR_Success);
  EXPECT_EQ(NetLocalGroupAdd("WS02", 1, {"Operators", ""}), ERROR_ALIAS_EXISTS);
  EXPECT_EQ(NetLocalGroupAdd("WS02", 2, {"Other", ""}), ERROR_INVALID_LEVEL);
  ASSERT_EQ(NetLocalGroupSetInfo("WS02", "Operators", 0, {"Ops", ""}), NERR_Success);
  // The rename above took effect, so the old name no longer leads to the group.
  EXPECT_EQ(NetLocalGroupSetInfo("WS02", "Operators", 0, {"X", ""}), NERR_GroupNotFound);
  EXPECT_EQ(NetLocalGroupDel("DC1", "Administrators"), NERR_SpeGroupOp);
  EXPECT_EQ(NetLocalGroupDel("DC1", "Sales"), NERR_GroupNotFound);
  ASSERT_EQ(NetLocalGroupDel("WS02", "Ops"), NERR_Success);
}

TEST(NetGroupEnum, ResumeHandleAndTotals) {
  auto w = test::worldFrom("lanbridge-users.json");
  std::vector<QString> names;
  quint32 total = 0, resume = 0;
  ASSERT_EQ(NetLocalGroupEnum("DC1", MAX_PREFERRED_LENGTH, names, total, resume), NERR_Success);
  EXPECT_EQ(names, (std::vector<QString>{"Administrators", "Helpdesk"}));
  EXPECT_EQ(total, 2u);
  // The resume handle is passed on from the finished listing above, which left it at 0, so this
  // one starts at the beginning.
  ASSERT_EQ(NetGroupEnum("DC1", 1, names, total, resume), ERROR_MORE_DATA);   // one entry always fits
  EXPECT_EQ(names, std::vector<QString>{"Domain Users"});
  EXPECT_EQ(total, 2u);
  ASSERT_EQ(NetGroupEnum("DC1", 1, names, total, resume), NERR_Success);
  EXPECT_EQ(names, std::vector<QString>{"Sales"});
  // The total counts what was left when the call began: 2 on the first call, 1 after Domain Users
  // was given. The handle returns to 0 at the end.
  EXPECT_EQ(total, 1u);
  EXPECT_EQ(resume, 0u);
}
