// The control on the demo network as it ships.
#include "netcontrol/lanbridge.h"

#include "testsupport/testsupport.h"

#include "platform/world/world.h"

#include <gtest/gtest.h>

namespace {

// One world serves the whole suite, so accounts that one test creates are still there for the
// next. The control is a plain member and is new for each test.
class LanbridgeOnTheDemo : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    test::ensureApplication();
    // The static pointer takes over ownership from the unique_ptr; TearDownTestSuite deletes the
    // world.
    world_ = test::worldFrom(platform::world::demoFixturePath()).release();
  }
  static void TearDownTestSuite() {
    delete world_;
    world_ = nullptr;
  }
  static test::World* world_;
  CLanbridgeCtrl ctl;

  QStringList trusting(const char* controller) {
    QStringList names;
    QString name;
    // The name is taken before the result is checked, because the last item arrives with FALSE. A
    // call that writes nothing leaves the previous name in place, and the contains check keeps it
    // from being added twice.
    for (qint32 start = 1;; start = 0) {
      const bool more = ctl.EnumTrusting(QString::fromLatin1(controller), name, start);
      if (!name.isEmpty() && !names.contains(name)) names << name;
      if (!more) return names;
    }
  }
};

test::World* LanbridgeOnTheDemo::world_ = nullptr;

}  // namespace

// Each domain holds the trust accounts of the partners that trust it.
TEST_F(LanbridgeOnTheDemo, TwoWayTrustsHaveTheirTrustAccounts) {
  // The expected lists are in sorted order because the names found are sorted before the
  // comparison. Controllers are given with and without leading backslashes.
  const struct {
    const char* controller;
    QStringList want;
  } cases[] = {
      {"\\\\CORPDC1", {"LEGACY$", "RESEARCH$"}},
      {"RDC01", {"CORP$"}},
      {"NTPDC01", {"CORP$"}},
  };
  for (const auto& c : cases) {
    QStringList got = trusting(c.controller);
    got.sort();
    EXPECT_EQ(got, c.want) << c.controller;
  }
}

// New accounts in the imported domains get RIDs that no account has yet.
TEST_F(LanbridgeOnTheDemo, NewAccountsDoNotCollideWithImportedOnes) {
  for (const char* pdc : {"\\\\CORPDC1", "\\\\RDC01", "\\\\NTPDC01"}) {
    const QString server = QString::fromLatin1(pdc);
    // Several accounts are created in a row, then groups and a computer account, so each new RID
    // must avoid the imported ones and those just handed out.
    for (const char* name : {"newbie1", "newbie2", "newbie3"})
      EXPECT_TRUE(ctl.CreateNewUser(server, QString::fromLatin1(name), QStringLiteral("Pa55word!"), QString(), 0, 0, 1)) << pdc << name;
    EXPECT_TRUE(ctl.AddGroup(server, QStringLiteral("New Global"), QString(), 0)) << pdc;
    EXPECT_TRUE(ctl.AddGroup(server, QStringLiteral("New Local"), QString(), 1)) << pdc;
    EXPECT_TRUE(ctl.CreateMachineAccount(server, QStringLiteral("NEWPC$"), QStringLiteral("newpc-Pa55"), 0x1000)) << pdc;
  }
}
