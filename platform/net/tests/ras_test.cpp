/*
 * Checks the dial-in administration library, which has to be loaded by name and then asked for its
 * functions by name before a user's settings can be read or written. Either step can come back
 * empty, when the library is not installed or the name is not one it offers.
 */
#include "platform/net/ras.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::net;

TEST(RasAdminLibrary, ExistsOnlyWhereInstalled) {
  {
    // The block ends this world before the next one is loaded.
    auto w = test::worldFrom("lanbridge-users.json");
    auto lib = RasAdminLibrary::load("RASSAPI.DLL");
    ASSERT_TRUE(lib);
    EXPECT_TRUE(lib->userGetInfo("RasAdminUserGetInfo"));
    // Each lookup accepts just the name of its own kind of function, so a set name is refused
    // here.
    EXPECT_FALSE(lib->userGetInfo("RasAdminUserSetInfo"));
    EXPECT_FALSE(lib->userSetInfo("RasAdminUserSetInfoW"));
    EXPECT_FALSE(RasAdminLibrary::load("other.dll"));
  }
  auto w = test::worldFromJson(R"({"local": {"computer": "BARE"}, "computers": [{"name": "BARE", "hasRas": 0}]})");
  EXPECT_FALSE(RasAdminLibrary::load("rassapi.dll"));
}

TEST(RasAdminLibrary, ReadsAndWritesDialInSettings) {
  auto w = test::worldFrom("lanbridge-users.json");
  auto lib = RasAdminLibrary::load("rassapi.dll");
  ASSERT_TRUE(lib);
  const auto get = lib->userGetInfo("RasAdminUserGetInfo");
  const auto set = lib->userSetInfo("RasAdminUserSetInfo");
  ASSERT_EQ(set("DC1", "alice", {RASPRIV_DialinPrivilege | RASPRIV_AdminSetCallback, "555-0100"}), NERR_Success);
  RasUser0 r;
  ASSERT_EQ(get("DC2", "alice", r), NERR_Success);
  EXPECT_EQ(r.privilege, RASPRIV_DialinPrivilege | RASPRIV_AdminSetCallback);
  EXPECT_EQ(r.phoneNumber, "555-0100");
  // One digit over the limit. The last read below shows that the old number was kept.
  EXPECT_EQ(set("DC1", "alice", {RASPRIV_NoCallback, QString(kMaxPhoneNumber + 1, '5')}), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(set("DC1", "nobody", {}), NERR_UserNotFound);
  EXPECT_EQ(get("OFFLINE", "alice", r), ERROR_BAD_NETPATH);
  ASSERT_EQ(get("DC1", "alice", r), NERR_Success);
  EXPECT_EQ(r.phoneNumber, "555-0100");
}
