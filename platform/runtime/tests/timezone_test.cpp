#include "platform/runtime/clock.h"
#include "platform/runtime/timezone.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace rt = platform::runtime;

namespace {

// A source answering bias for the length of a test.
class LocalBias {
public:
  explicit LocalBias(std::optional<int> bias) : previous_(rt::setLocalBiasSource([bias] { return bias; })) {}
  ~LocalBias() { rt::setLocalBiasSource(previous_); }

private:
  rt::LocalBiasSource previous_;
};

const QDateTime noon(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);

TEST(TimeZone, TheSourceDecidesWhateverTheHostSays) {
  test::HostTimeZone host("JST-9");
  rt::FakeClock clock(noon);
  const struct {
    std::optional<int> bias;
    int want;
    const char* local;
  } cases[] = {{300, 300, "07:00"}, {-330, -330, "17:30"}, {0, 0, "12:00"}, {std::nullopt, -540, "21:00"}};
  for (const auto& c : cases) {
    LocalBias source(c.bias);
    EXPECT_EQ(rt::localBias(), c.want);
    EXPECT_EQ(rt::toLocal(noon).toString(QStringLiteral("hh:mm")), QString::fromLatin1(c.local)) << c.want;
    EXPECT_EQ(rt::now().toString(QStringLiteral("hh:mm")), QString::fromLatin1(c.local)) << c.want;
    EXPECT_EQ(rt::now(), noon);
  }
}

}  // namespace
