/*
 * Tests reading and changing the audit policy through separately opened policies, one with view
 * access and one with set access. Changes are confirmed by querying again, and refused changes by
 * finding the earlier values intact.
 */
#include "platform/lsa/audit.h"
#include "platform/lsa/tests/lsafixture.h"

using namespace platform;
using namespace platform::lsa;

TEST_F(LsaWorld, AuditPolicyHasSevenCategoriesOnNt4AndNineLater) {
  AuditEventsInfo info;
  ASSERT_EQ(LsaQueryInformationPolicy(open("DC1", POLICY_VIEW_AUDIT_INFORMATION), info), STATUS_SUCCESS);
  EXPECT_TRUE(info.auditingMode);
  EXPECT_EQ(info.options, (std::vector<quint32>{1, 2, 3, 0, 0, 0, 0, 0, 3}));
  // info still holds the nine values of DC1, so this also shows that a query replaces the list
  // instead of adding to it.
  ASSERT_EQ(LsaQueryInformationPolicy(open("NT4BOX", POLICY_VIEW_AUDIT_INFORMATION), info), STATUS_SUCCESS);
  EXPECT_FALSE(info.auditingMode);
  EXPECT_EQ(info.options, (std::vector<quint32>{3, 3, 3, 3, 3, 3, 3}));
  // The right to change the audit policy does not include the right to read it.
  EXPECT_EQ(LsaQueryInformationPolicy(open("DC1", POLICY_SET_AUDIT_REQUIREMENTS), info), STATUS_ACCESS_DENIED);
}

TEST_F(LsaWorld, SettingClearsWithNoneAndAddsSuccessAndFailure) {
  const Policy set = open("DC1", POLICY_SET_AUDIT_REQUIREMENTS);
  // Category 0 cleared then success; 1 gains success; 2 cleared; 3 unchanged; the rest not given.
  ASSERT_EQ(LsaSetInformationPolicy(set, {false, {POLICY_AUDIT_EVENT_NONE | POLICY_AUDIT_EVENT_FAILURE, 1, 4, 0}}), STATUS_SUCCESS);
  AuditEventsInfo info;
  ASSERT_EQ(LsaQueryInformationPolicy(open("DC1", POLICY_VIEW_AUDIT_INFORMATION), info), STATUS_SUCCESS);
  EXPECT_FALSE(info.auditingMode);
  // Starting from 1, 2, 3, 0: category 0 loses its 1 and ends at 2, category 1 joins 2 and 1 into
  // 3, category 2 drops to 0, and category 8 keeps its 3.
  EXPECT_EQ(info.options, (std::vector<quint32>{2, 3, 0, 0, 0, 0, 0, 0, 3}));

  EXPECT_EQ(LsaSetInformationPolicy(set, {true, {8}}), STATUS_INVALID_PARAMETER);
  // Nine values are too many for a computer with seven categories.
  EXPECT_EQ(LsaSetInformationPolicy(open("NT4BOX", POLICY_SET_AUDIT_REQUIREMENTS), {true, std::vector<quint32>(9, 1)}),
            STATUS_INVALID_PARAMETER);
  EXPECT_EQ(LsaSetInformationPolicy(open("DC1", POLICY_VIEW_AUDIT_INFORMATION), {true, {1}}), STATUS_ACCESS_DENIED);
  ASSERT_EQ(LsaQueryInformationPolicy(open("DC1", POLICY_VIEW_AUDIT_INFORMATION), info), STATUS_SUCCESS);
  EXPECT_EQ(info.options[0], 2u);   // refused changes left nothing behind
}
