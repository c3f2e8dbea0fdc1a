/*
 * Checks reading and writing the password and lockout policy of an account database. Policy is
 * written through DC1 and read through DC2, which shows that it belongs to the domain and not to
 * one controller. A refused write must leave the stored policy as it was.
 */
#include "platform/net/modals.h"
#include "platform/net/users.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::net;

TEST(NetUserModals, ReadAndWriteTheDatabasePolicy) {
  auto w = test::worldFrom("lanbridge-users.json");
  UserModalsInfo0 m0;
  ASSERT_EQ(NetUserModalsGet("DC2", m0), NERR_Success);
  EXPECT_EQ(m0.minPasswdLen, 4u);
  EXPECT_EQ(m0.maxPasswdAge, TIMEQ_FOREVER);
  UserModalsInfo3 m3;
  ASSERT_EQ(NetUserModalsGet("DC1", m3), NERR_Success);
  EXPECT_EQ(m3.lockoutObservationWindow, 900u);
  EXPECT_EQ(m3.lockoutThreshold, 5u);

  ASSERT_EQ(NetUserModalsSet("DC1", UserModalsInfo0{8, 86400, 3600, TIMEQ_FOREVER, 5}), NERR_Success);
  ASSERT_EQ(NetUserModalsGet("DC2", m0), NERR_Success);
  EXPECT_EQ(m0.minPasswdLen, 8u);
  EXPECT_EQ(m0.minPasswdAge, 3600u);
  ASSERT_EQ(NetUserModalsSet("DC1", UserModalsInfo3{600, 300, 3}), NERR_Success);
  ASSERT_EQ(NetUserModalsGet("DC2", m3), NERR_Success);
  EXPECT_EQ(m3.lockoutDuration, 600u);
}

TEST(NetUserModals, RefusesInconsistentPolicyAndKeepsTheOld) {
  auto w = test::worldFrom("lanbridge-users.json");
  // Each row breaks one rule: a minimum length of 15, a history of 25, and a minimum age of 200
  // above the maximum of 100.
  struct Case { UserModalsInfo0 m; } cases[] = {
      {{15, TIMEQ_FOREVER, 0, 0, 0}}, {{4, TIMEQ_FOREVER, 0, 0, 25}}, {{4, 100, 200, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(NetUserModalsSet("DC1", c.m), ERROR_INVALID_PARAMETER);
  // The lockout would last 60 seconds, shorter than its observation window of 120.
  EXPECT_EQ(NetUserModalsSet("DC1", UserModalsInfo3{60, 120, 1}), ERROR_INVALID_PARAMETER);
  UserModalsInfo0 m0;
  ASSERT_EQ(NetUserModalsGet("DC1", m0), NERR_Success);
  EXPECT_EQ(m0.minPasswdLen, 4u);
  EXPECT_EQ(NetUserModalsGet("LOCKED", m0), ERROR_ACCESS_DENIED);
}
