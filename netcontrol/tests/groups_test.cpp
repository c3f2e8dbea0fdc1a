/*
 * Runs the control's group methods against a simulated network loaded from JSON: creating,
 * deleting and renaming local and global groups, changing their members and listing them. An
 * integer argument picks the kind of group, nonzero for local and zero for global, and the tests
 * follow that choice through the recorded platform calls and through calls that must fail for the
 * wrong kind. The listing tests step through names with calls that start or continue an
 * enumeration held in the control.
 */
#include "netcontrol/tests/enumwalk.h"

#include "netcontrol/lanbridge.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using lanbridgetest::Item;
using lanbridgetest::walk;

TEST(GroupMethods, IsLocalChoosesTheKindOfGroup) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  struct Case { qint32 isLocal; const char* name; } cases[] = {{-1, "L1"}, {1, "L2"}, {0, "G1"}};
  for (const auto& c : cases) {
    platform::world::clearCalls();
    ASSERT_TRUE(ctl.AddGroup("DC1", c.name, "made here", c.isLocal)) << c.name;
    // Checked first, because back() is the latest call and the methods below may log calls of
    // their own.
    EXPECT_EQ(platform::world::calls().back().call, c.isLocal ? "NetLocalGroupAdd" : "NetGroupAdd");
    // A global group has a relative ID; a local group is not found by the global-group call.
    EXPECT_EQ(ctl.GetGroupID("DC1", c.name) != 0, c.isLocal == 0) << c.name;
    // The comparison flips the kind: -1 and 1 become 0 (global), 0 becomes 1 (local). The delete
    // must miss, which leaves L1 and G1 for the deletes after the loop.
    EXPECT_FALSE(ctl.DeleteGroup("DC1", c.name, c.isLocal == 0)) << c.name;
  }
  EXPECT_TRUE(ctl.DeleteGroup("DC1", "L1", 1));
  EXPECT_TRUE(ctl.DeleteGroup("DC1", "G1", 0));
  EXPECT_FALSE(ctl.AddGroup("DC1", "L2", "", 0));   // the name is taken by a local group
}

TEST(GroupMethods, MembershipPassesTheUserNameUnchanged) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  EXPECT_TRUE(ctl.AddUserToGroup("DC1", "Helpdesk", "CORP\\bob", 1));
  EXPECT_FALSE(ctl.AddUserToGroup("DC1", "Helpdesk", "bob", 1));   // already there
  EXPECT_FALSE(ctl.AddUserToGroup("DC1", "Sales", "CORP\\bob", 0));   // the global call wants a bare name
  EXPECT_TRUE(ctl.AddUserToGroup("DC1", "Sales", "bob", 0));
  EXPECT_TRUE(ctl.DelUserFromGroup("DC1", "Sales", "bob", 0));
  EXPECT_FALSE(ctl.DelUserFromGroup("DC1", "Sales", "bob", 0));
  EXPECT_TRUE(ctl.DelUserFromGroup("DC1", "Helpdesk", "bob", 1));
  EXPECT_FALSE(ctl.AddUserToGroup("OFFLINE", "Sales", "bob", 0));
}

TEST(GroupMethods, RenameAndIds) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  const qint32 sales = ctl.GetGroupID("DC1", "Sales");
  EXPECT_GE(sales, 1000);
  ASSERT_TRUE(ctl.ChangeGroupName("DC1", "Sales", "Sales EMEA", 0));
  // The rename went through DC1 but is read through DC2, and the relative ID stays the same.
  EXPECT_EQ(ctl.GetGroupID("DC2", "Sales EMEA"), sales);
  EXPECT_EQ(ctl.GetGroupID("DC1", "Sales"), 0);
  EXPECT_TRUE(ctl.ChangeGroupName("DC1", "Helpdesk", "Service Desk", -1));
  EXPECT_FALSE(ctl.ChangeGroupName("DC1", "Service Desk", "Sales EMEA", 1));
  EXPECT_FALSE(ctl.ChangeGroupName("DC1", "Sales EMEA", "", 0));
  // Failure to read a server gives 0, the same answer as for an unknown group.
  EXPECT_EQ(ctl.GetGroupID("LOCKED", "Sales EMEA"), 0);
}

TEST(EnumGroups, ResumeHandleMembersCountDownTheTotal) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumGlobalGroups, "DC2"),
            (std::vector<Item>{{true, "Domain Users"}, {false, "Sales"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumLocalGroups, "DC1"),
            (std::vector<Item>{{true, "Administrators"}, {false, "Helpdesk"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumLocalGroups, ""), (std::vector<Item>{{false, "Power Users"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumGlobalGroups, "LOCKED"), (std::vector<Item>{{false, "(none)"}}));
}

TEST(EnumGroups, KindsKeepSeparateState) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  QString g, l;
  ASSERT_TRUE(ctl.EnumGlobalGroups("DC1", g, 1));
  ASSERT_TRUE(ctl.EnumLocalGroups("DC1", l, 1));
  // Starting the local list in between must not move the global one, or this call would not return
  // Sales. The last name arrives together with FALSE.
  EXPECT_FALSE(ctl.EnumGlobalGroups("DC1", g, 0));
  EXPECT_EQ(g, "Sales");
  EXPECT_FALSE(ctl.EnumLocalGroups("DC1", l, 0));
  EXPECT_EQ(l, "Helpdesk");
}
