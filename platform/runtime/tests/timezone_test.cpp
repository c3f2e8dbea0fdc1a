#include "platform/runtime/clock.h"
#include "platform/runtime/timezone.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace rt = platform::runtime;

namespace {

// A source answering zone for the length of a test.
class LocalZone {
public:
  explicit LocalZone(std::optional<rt::ZoneRules> zone) : previous_(rt::setLocalZoneSource([zone] { return zone; })) {}
  ~LocalZone() { rt::setLocalZoneSource(previous_); }

private:
  rt::LocalZoneSource previous_;
};

rt::ZoneRules standardOnly(int bias) { return rt::ZoneRules{bias, 0, std::nullopt, std::nullopt}; }

// GMT with an hour of daylight time from the last Sunday of March at 01:00 to
// the last Sunday of October at 02:00; eastern Australia, whose daylight time
// spans the new year.
const rt::ZoneRules kLondon{0, -60, rt::ZoneChange::parse(QStringLiteral("M3.5.0/1")), rt::ZoneChange::parse(QStringLiteral("M10.5.0/2"))};
const rt::ZoneRules kSydney{-600, -60, rt::ZoneChange::parse(QStringLiteral("M10.1.0/2")), rt::ZoneChange::parse(QStringLiteral("M4.1.0/3"))};

QDateTime utc(int y, int m, int d, int h, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); }

const QDateTime noon = utc(2026, 7, 1, 12);

TEST(TimeZone, TheSourceDecidesWhateverTheHostSays) {
  test::HostTimeZone host("JST-9");
  rt::FakeClock clock(noon);
  const struct {
    std::optional<rt::ZoneRules> zone;
    int want;
    const char* local;
  } cases[] = {{standardOnly(300), 300, "07:00"}, {standardOnly(-330), -330, "17:30"}, {standardOnly(0), 0, "12:00"},
               {kLondon, 0, "13:00"}, {std::nullopt, -540, "21:00"}};
  for (const auto& c : cases) {
    LocalZone source(c.zone);
    EXPECT_EQ(rt::localBias(), c.want);
    EXPECT_EQ(rt::toLocal(noon).toString(QStringLiteral("hh:mm")), QString::fromLatin1(c.local)) << c.want;
    EXPECT_EQ(rt::now().toString(QStringLiteral("hh:mm")), QString::fromLatin1(c.local)) << c.want;
    EXPECT_EQ(rt::now(), noon);
  }
}

TEST(ZoneChange, ReadsTheYearlyRuleAndFindsItsDay) {
  const struct {
    const char* text;
    int year;
    const char* when;   // local date and time, or nullptr when the text is refused
  } cases[] = {
      {"M3.5.0/1", 2026, "2026-03-29 01:00"},   // the last Sunday of March
      {"M10.5.0/2", 2026, "2026-10-25 02:00"},
      {"M3.2.0/2", 2026, "2026-03-08 02:00"},   // the second Sunday
      {"M11.1.0/2:30", 2026, "2026-11-01 02:30"},
      {"M2.5.6/0", 2024, "2024-02-24 00:00"},   // the last Saturday of a leap February
      {"M13.1.0/2", 2026, nullptr},
      {"M0.1.0/2", 2026, nullptr},
      {"M3.6.0/2", 2026, nullptr},
      {"M3.1.7/2", 2026, nullptr},
      {"M3.1.0/24", 2026, nullptr},
      {"3.1.0/2", 2026, nullptr},
      {"", 2026, nullptr},
  };
  for (const auto& c : cases) {
    const auto change = rt::ZoneChange::parse(QString::fromLatin1(c.text));
    ASSERT_EQ(change.has_value(), c.when != nullptr) << c.text;
    if (change) { EXPECT_EQ(change->in(c.year).toString(QStringLiteral("yyyy-MM-dd hh:mm")), QString::fromLatin1(c.when)) << c.text; }
  }
}

TEST(ZoneRules, TheBiasInEffectCountsDaylightTimeOnBothSidesOfTheChanges) {
  const struct {
    const rt::ZoneRules* zone;
    QDateTime moment;
    int want;
  } cases[] = {
      {&kLondon, utc(2026, 1, 15, 12), 0},
      {&kLondon, utc(2026, 7, 1, 12), -60},
      {&kLondon, utc(2026, 3, 29, 0, 59), 0},      // 00:59 local standard time
      {&kLondon, utc(2026, 3, 29, 1), -60},        // 01:00 local: daylight begins
      {&kLondon, utc(2026, 10, 25, 0, 59), -60},   // 01:59 local daylight time
      {&kLondon, utc(2026, 10, 25, 1), 0},         // 02:00 local daylight time: standard begins
      {&kSydney, utc(2026, 1, 15, 12), -660},
      {&kSydney, utc(2026, 7, 1, 12), -600},
      {&kSydney, utc(2026, 10, 3, 15, 59), -600},   // 01:59 on 4 October, local standard time
      {&kSydney, utc(2026, 10, 3, 16), -660},
  };
  for (const auto& c : cases) EXPECT_EQ(c.zone->biasAt(c.moment), c.want) << c.moment.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(standardOnly(300).biasAt(noon), 300);
  // Only one change known: standard time all year.
  EXPECT_EQ((rt::ZoneRules{0, -60, kLondon.daylightStart, std::nullopt}).biasAt(noon), 0);
}

}  // namespace
