// The bulk writers' growing array: what it holds survives its growth.
#include "platform/world/bigarray_p.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

using platform::world::BigArray;

namespace {

struct Record {
  std::int64_t id;
  std::int32_t ord;
  std::uint8_t type;
};

}  // namespace

// Several megabytes in elements and in runs of bytes: the array is moved by
// the system a few times on the way, and nothing may be lost or shifted.
TEST(BigArray, KeepsEverythingItHoldsAsItGrows) {
  BigArray<Record> records;
  BigArray<char> bytes;
  std::vector<char> run(3000);
  std::iota(run.begin(), run.end(), char(0));
  constexpr int kCount = 400000;
  for (int i = 0; i < kCount; ++i) {
    Record& r = records.emplace_back();
    EXPECT_EQ(r.id, 0) << "a new element starts out empty";
    r.id = i;
    r.ord = -i;
    r.type = std::uint8_t(i);
    if (i % 100 == 0) bytes.append(run.data() + i % 7, run.size() - i % 7);
  }
  ASSERT_EQ(records.size(), size_t(kCount));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(records[size_t(i)].id, i);
    ASSERT_EQ(records[size_t(i)].ord, -i);
    ASSERT_EQ(records[size_t(i)].type, std::uint8_t(i));
  }
  size_t at = 0;
  for (int i = 0; i < kCount; i += 100) {
    for (size_t k = size_t(i % 7); k < run.size(); ++k, ++at) ASSERT_EQ(bytes[at], run[k]) << "run " << i;
  }
  EXPECT_EQ(at, bytes.size());
  EXPECT_EQ(records.end() - records.begin(), kCount);
}

TEST(BigArray, EmptyHoldsNothing) {
  BigArray<char> bytes;
  bytes.append(nullptr, 0);
  EXPECT_EQ(bytes.size(), 0u);
  EXPECT_EQ(bytes.begin(), bytes.end());
}
