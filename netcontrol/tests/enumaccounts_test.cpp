#include "netcontrol/lanbridge.h"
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
std::ostream& operator<<(std::ostream& os, const Item& i) { return os << i.more << " " << i.name.toStdString(); }

using Member = bool (CLanbridgeCtrl::*)(const QString&, QString&, qint32);

// Calls member until it answers FALSE (at most 20 times), starting a new query.
std::vector<Item> walk(CLanbridgeCtrl& ctl, Member member, const QString& computer) {
  std::vector<Item> items;
  QString name = "(none)";
  for (int i = 0; i < 20; ++i) {
    const bool more = (ctl.*member)(computer, name, i == 0 ? 1 : 0);
    items.push_back({more, name});
    if (!more) break;
  }
  return items;
}

// A domain whose first display batch (32768 bytes) ends with a computer account.
QJsonObject batchBoundaryWorld() {
  QJsonArray accounts{
      QJsonObject{{"name", "a1"}, {"flags", 513}, {"comment", QString(16000, 'c')}},   // 24 + 6 + 32002 + 2 bytes
      QJsonObject{{"name", "PC$"}, {"flags", 4097}},                                     // 36 more: still fits
      QJsonObject{{"name", "b1"}, {"flags", 513}, {"comment", QString(1000, 'c')}},      // does not fit
  };
  return QJsonObject{{"local", QJsonObject{{"computer", "PDC"}}},
                     {"domains", QJsonArray{QJsonObject{{"netbios", "BIG"}, {"kind", "nt4"}, {"controllers", QJsonArray{"PDC"}},
                                                         {"accounts", accounts}}}}};
}

}  // namespace

TEST(EnumUsers, HandsOutNormalAccountsOnly) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  // Only computer accounts follow bob: he is the last item, written with FALSE,
  // so a caller that takes the text written with FALSE lists him once.
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "\\\\DC1"),
            (std::vector<Item>{{true, "Administrator"}, {true, "alice"}, {false, "bob"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "NTPDC"), (std::vector<Item>{{false, "carol"}}));   // single account
  QString name = "kept";
  EXPECT_FALSE(ctl.EnumUsers("NTPDC", name, 0));   // continuing after the end
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "WS02"), (std::vector<Item>{{false, "(none)"}}));   // only a computer account
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "OFFLINE"), (std::vector<Item>{{false, "(none)"}}));
}

TEST(EnumUsers, SkippedAccountAtBatchEndContinuesIntoNextBatch) {
  test::World w(batchBoundaryWorld());
  CLanbridgeCtrl ctl;
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "PDC"), (std::vector<Item>{{true, "a1"}, {false, "b1"}}));
}

TEST(EnumUsers, LastUserOfABatchFollowedOnlyByComputerAccountsIsTheLastItem) {
  // First batch: a1 and b1 (more data pending); the second holds only a computer account.
  QJsonObject world = batchBoundaryWorld();
  QJsonObject domain = world["domains"].toArray()[0].toObject();
  domain["accounts"] = QJsonArray{
      QJsonObject{{"name", "a1"}, {"flags", 513}, {"comment", QString(16000, 'c')}},
      QJsonObject{{"name", "b1"}, {"flags", 513}, {"comment", QString(300, 'c')}},
      QJsonObject{{"name", "PC$"}, {"flags", 4097}, {"comment", QString(100, 'c')}},
  };
  world["domains"] = QJsonArray{domain};
  test::World w(world);
  CLanbridgeCtrl ctl;
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumUsers, "PDC"), (std::vector<Item>{{true, "a1"}, {false, "b1"}}));
}

TEST(EnumUsers, InstancesShareOneCursor) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl first, second;
  QString a, b;
  ASSERT_TRUE(first.EnumUsers("DC1", a, 1));
  EXPECT_EQ(a, "Administrator");
  EXPECT_FALSE(second.EnumUsers("NTPDC", b, 1));
  EXPECT_EQ(b, "carol");
  // The first instance continues the second's query, not its own.
  a = "unchanged";
  EXPECT_FALSE(first.EnumUsers("DC1", a, 0));
  EXPECT_EQ(a, "unchanged");
  ASSERT_TRUE(first.EnumUsers("DC1", a, 1));
  ASSERT_TRUE(second.EnumUsers("DC1", b, 0));
  EXPECT_EQ(b, "alice");
}

TEST(EnumAccounts, ResumeHandleMembersCountDownTheTotal) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumTrusting, "DC1"), (std::vector<Item>{{false, "TRUSTED$"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumTrusting, "NTPDC"), (std::vector<Item>{{false, "(none)"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumGlobalGroups, "DC2"),
            (std::vector<Item>{{true, "Domain Users"}, {false, "Sales"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumLocalGroups, "DC1"),
            (std::vector<Item>{{true, "Administrators"}, {false, "Helpdesk"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumLocalGroups, ""), (std::vector<Item>{{false, "Power Users"}}));
  EXPECT_EQ(walk(ctl, &CLanbridgeCtrl::EnumGlobalGroups, "LOCKED"), (std::vector<Item>{{false, "(none)"}}));
}

TEST(EnumAccounts, KindsKeepSeparateState) {
  auto w = test::worldFrom("lanbridge-users.json");
  CLanbridgeCtrl ctl;
  QString g, l;
  ASSERT_TRUE(ctl.EnumGlobalGroups("DC1", g, 1));
  ASSERT_TRUE(ctl.EnumLocalGroups("DC1", l, 1));
  EXPECT_FALSE(ctl.EnumGlobalGroups("DC1", g, 0));
  EXPECT_EQ(g, "Sales");
  EXPECT_FALSE(ctl.EnumLocalGroups("DC1", l, 0));
  EXPECT_EQ(l, "Helpdesk");
}
