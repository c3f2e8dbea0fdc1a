#include "addons/keyloom/sidtext.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using keyloom::readSidText;

TEST(SidText, ReadsEveryShapeTheLookupAccepts) {
  const struct {
    const char* text;
    qint32 authority;
    std::vector<qint32> subs;
  } cases[] = {
      {"S-1-5-32-544", 5, {32, 544}},
      {"S-1-5-21-4294967295-2147483648-2147483647-500", 5, {21, -1, INT_MIN, INT_MAX, 500}},
      {"S-1-5-21-1-2-4294967295", 5, {21, 1, 2, -1}},   // the last sub-authority is narrowed as well
      {"S-1-5-18", 5, {18}},
      {"S-1-5", 0, {5}},                                  // no dash after the first four characters
      {"", 0, {0}},
      {"S-1-5--18", 5, {0, 18}},
      {"S-1-5-18-", 5, {18, 0}},
      {"X-9-5-32-544", 5, {32, 544}},                     // the first four characters are not looked at
      {"S-1-5- 3 2 -5 44", 5, {32, 544}},                 // blanks are passed over
      {"S-1-5-32abc-544", 5, {32, 544}},                  // a number ends where it cannot go on
      {"S-1-5-x-1", 5, {0, 1}},                           // no number reads as 0
      {"S-1-5-2.5-3.5-0.4", 5, {2, 4, 0}},                // halves go to the even neighbour
      {"S-1-5-&H20-1e2", 5, {32, 100}},
      {"S-1-&H5-+7", 5, {7}},
      {"S-1-5-1-2-3-4-5-6-7-8", 5, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    const auto sid = readSidText(QString::fromUtf8(c.text));
    ASSERT_TRUE(sid.has_value()) << c.text;
    EXPECT_EQ(sid->authority, c.authority) << c.text;
    ASSERT_EQ(sid->count, qint32(c.subs.size())) << c.text;
    std::vector<qint32> expected = c.subs;
    expected.resize(8, 0);
    EXPECT_EQ(std::vector<qint32>(sid->subs.begin(), sid->subs.end()), expected) << c.text;
  }
}

TEST(SidText, RefusesWhatCannotBePassedOn) {
  for (const char* text : {"S-1-5-1-2-3-4-5-6-7-8-9", "S-1-2147483648-1", "S-1-5-4294967296", "S-1-5-1e30", "S-1-5-21-99999999999"})
    EXPECT_FALSE(readSidText(QString::fromLatin1(text)).has_value()) << text;
}
