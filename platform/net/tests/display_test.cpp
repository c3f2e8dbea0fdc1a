/*
 * Checks how the account listing is cut into pages, by a record count and by a byte limit, and how
 * a caller continues from one page to the next. Each page starts at the nextIndex of the previous
 * page's last record.
 */
#include "platform/net/display.h"
#include "platform/net/users.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::net;

namespace {

QStringList names(const std::vector<DisplayUser>& entries) {
  QStringList out;
  for (const auto& e : entries) out << e.name;
  return out;
}

}  // namespace

TEST(NetQueryDisplayInformation, PagesByCountAndBytes) {
  auto w = test::worldFrom("lanbridge-users.json");
  std::vector<DisplayUser> e;
  ASSERT_EQ(NetQueryDisplayInformation("DC1", 1, 0, 100, MAX_PREFERRED_LENGTH, e), NERR_Success);
  EXPECT_EQ(names(e), (QStringList{"Administrator", "alice", "bob", "WS01$", "TRUSTED$"}));
  EXPECT_EQ(e[1].fullName, "Alice Smith");
  EXPECT_EQ(e[3].flags, 4097u);

  // The count of 2 stops the page before bob, and ERROR_MORE_DATA says that records remain.
  ASSERT_EQ(NetQueryDisplayInformation("DC1", 1, 0, 2, MAX_PREFERRED_LENGTH, e), ERROR_MORE_DATA);
  EXPECT_EQ(names(e), (QStringList{"Administrator", "alice"}));
  // Kept in a variable because the next call refills e.
  const quint32 next = e.back().nextIndex;
  // 24 + 2 * 4 for bob's record with empty comment and full name: the byte cap stops after one.
  ASSERT_EQ(NetQueryDisplayInformation("DC1", 1, next, 100, 40, e), ERROR_MORE_DATA);
  EXPECT_EQ(names(e), QStringList{"bob"});
  ASSERT_EQ(NetQueryDisplayInformation("DC1", 1, e.back().nextIndex, 100, MAX_PREFERRED_LENGTH, e), NERR_Success);
  EXPECT_EQ(names(e), (QStringList{"WS01$", "TRUSTED$"}));
  // Continuing after the last record is still a success and empties the vector, so a paging loop
  // can stop on an empty page.
  ASSERT_EQ(NetQueryDisplayInformation("DC1", 1, e.back().nextIndex, 100, MAX_PREFERRED_LENGTH, e), NERR_Success);
  EXPECT_TRUE(e.empty());

  EXPECT_EQ(NetQueryDisplayInformation("DC1", 2, 0, 100, MAX_PREFERRED_LENGTH, e), ERROR_INVALID_LEVEL);
  EXPECT_EQ(NetQueryDisplayInformation("OFFLINE", 1, 0, 100, MAX_PREFERRED_LENGTH, e), ERROR_BAD_NETPATH);
}
