/*
 * Tests the server list, which is handed out one name per call and narrowed by a domain and a type
 * filter. The last name comes with FALSE, so a caller has to use the name before it looks at the
 * result. A call with nothing to give clears the name. Each instance of the control keeps its own
 * position, and a continuing call without a held list starts a new one. The last test counts the
 * platform requests behind one complete enumeration.
 */
#include "netcontrol/lanbridge.h"
#include "platform/world/internal.h"

#include "testsupport/testsupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct Item {
  bool more;
  QString name;
  bool operator==(const Item&) const = default;
};

// The name starts as "previous", so a comparison can tell a name that was cleared from one that
// was never written.
Item next(CLanbridgeCtrl& ctl, const char* domain, qint32 filter, qint32 startResume) {
  Item i{false, QStringLiteral("previous")};
  i.more = ctl.EnumServers(QString::fromLatin1(domain), i.name, filter, startResume);
  return i;
}

// Every name of a new enumeration, the one that comes with FALSE included.
QStringList all(CLanbridgeCtrl& ctl, const char* domain, qint32 filter) {
  QStringList names;
  // An empty list gives one round with an empty name and FALSE, which adds nothing and ends the
  // loop.
  for (Item i = next(ctl, domain, filter, 1);; i = next(ctl, domain, filter, 0)) {
    if (!i.name.isEmpty()) names << i.name;
    if (!i.more) break;
  }
  return names;
}

class EnumServersTest : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));
  CLanbridgeCtrl ctl;
};

}  // namespace

// Filter -1 lets every type through, and 0x18 joins 8 and 0x10, which adds DC2 to DC1. The value
// 12 lists domains and disregards the domain passed in. An empty domain gives the controllers of
// CORP.
TEST_F(EnumServersTest, ListsByDomainAndFilter) {
  struct Case {
    const char* domain;
    qint32 filter;
    QStringList names;
  } cases[] = {
      {"CORP", -1, {"ADMIN01", "DC1", "DC2", "FS1", "LOCKDOWN", "OFFLINE", "WS1", "WS9X"}},
      {"CORP", 8, {"DC1"}},
      {"", 0x18, {"DC1", "DC2"}},
      {"IGNORED", 12, {"CORP", "HOME", "SALES"}},
      {"SALES", 0x200, {}},
      {"NOWHERE", -1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(all(ctl, c.domain, c.filter), c.names) << c.domain << " " << c.filter;
}

TEST_F(EnumServersTest, ClearsTheNameAndRestartsAfterTheLastItem) {
  EXPECT_EQ(next(ctl, "CORP", 8, 1), (Item{false, QStringLiteral("DC1")}));
  // Nothing held any more: a continuing call starts the list again.
  EXPECT_EQ(next(ctl, "CORP", 8, 0), (Item{false, QStringLiteral("DC1")}));
  EXPECT_EQ(next(ctl, "NOWHERE", 8, 1), (Item{false, QString()}));
  // The fruitless query for NOWHERE left nothing held, so a start argument of 0 begins a fresh
  // list here too, with its own domain and filter.
  EXPECT_EQ(next(ctl, "CORP", 0x18, 0), (Item{true, QStringLiteral("DC1")}));
}

// The two enumerations are interleaved with different filters; with a shared position, DC2 could
// not follow DC1 after the other instance had started its own list.
TEST_F(EnumServersTest, EachInstanceKeepsItsOwnCursor) {
  CLanbridgeCtrl other;
  EXPECT_EQ(next(ctl, "CORP", 0x18, 1), (Item{true, QStringLiteral("DC1")}));
  EXPECT_EQ(next(other, "IGNORED", 12, 1), (Item{true, QStringLiteral("CORP")}));
  EXPECT_EQ(next(ctl, "CORP", 0x18, 0), (Item{false, QStringLiteral("DC2")}));
  EXPECT_EQ(next(other, "IGNORED", 12, 0), (Item{true, QStringLiteral("HOME")}));
  EXPECT_EQ(next(other, "IGNORED", 12, 0), (Item{false, QStringLiteral("SALES")}));
}

TEST(EnumServersBig, GrowsItsRequestUntilTheWholeListFits) {
  // 60 computers of 15-character names take 60 * (8 + 32) bytes: 512, 4608 fits.
  QJsonArray computers{QJsonObject{{"name", "ADMIN"}, {"domain", "BIG"}}};
  // "PC" and 13 padded digits make names of 15 characters. With their terminator they take 16 wide
  // characters, the 32 bytes counted above.
  for (int i = 0; i < 59; ++i)
    computers.append(QJsonObject{{"name", QStringLiteral("PC%1").arg(i, 13, 10, QLatin1Char('0'))}, {"domain", "BIG"}});
  test::World world(QJsonObject{{"local", QJsonObject{{"computer", "ADMIN"}}}, {"computers", computers}});
  CLanbridgeCtrl ctl;
  platform::world::clearCalls();
  EXPECT_EQ(all(ctl, "BIG", -1).size(), 60);
  int asked = 0;
  for (const auto& c : platform::world::calls()) asked += c.call == QLatin1String("NetServerEnum");
  // Two requests cover all 60 names: the first buffer is too small, the second holds the list, and
  // continuing calls read from that list without asking again.
  EXPECT_EQ(asked, 2);
}
