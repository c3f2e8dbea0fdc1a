/*
 * Runs the service and driver methods of CLanbridgeCtrl against simulated computers described in
 * JSON. Each test gets its own fixture object, so a service started or stopped in one test does
 * not affect the next. Results arrive as a bool plus reference parameters, and the tests load
 * these with marker values beforehand to see what a refused call leaves alone. Driver listings
 * begin with a start argument of 1 and go on with 0, from a position that the instances share.
 */
#include "netcontrol/lanbridge.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace {

class LanbridgeServices : public ::testing::Test {
protected:
  // Declared before ctl, so the world is built first and destroyed last.
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("scm-services.json"));
  CLanbridgeCtrl ctl;

  // Uses EXPECT because ASSERT needs a void function. After a failed query the returned -1 matches
  // none of the states the tests expect.
  qint32 state(const char* name) {
    qint32 s = -1;
    EXPECT_TRUE(ctl.GetDeviceState(QString(), QString::fromLatin1(name), s)) << name;
    return s;
  }
};

}  // namespace

TEST_F(LanbridgeServices, QueriesWriteStartTypeStateAndControls) {
  // The -9 expected in the failing rows is the value the loop starts from, so those rows check
  // that a failed query writes nothing.
  const struct {
    const char* server;
    const char* name;
    bool ok;
    qint32 start, state, controls;
  } cases[] = {
      {"", "Kdrv", true, 0, 4, 1},
      {"\\\\WS1", "Alpha", true, 2, 4, 3},
      {"WS1", "Gamma", true, 3, 1, 0},   // a stopped service accepts no control
      {"LONE", "Only", true, 1, 4, 1},
      {"", "Ghost", false, -9, -9, -9},
      {"OFFLINE", "Alpha", false, -9, -9, -9},
  };
  for (const auto& c : cases) {
    const QString server = QString::fromLatin1(c.server), name = QString::fromLatin1(c.name);
    qint32 start = -9, st = -9, accepts = -9, supported = -9;
    EXPECT_EQ(ctl.GetDeviceStartup(server, name, start), c.ok) << c.name;
    EXPECT_EQ(ctl.GetDeviceState(server, name, st), c.ok) << c.name;
    EXPECT_EQ(ctl.GetDeviceAcceptedControls(server, name, accepts), c.ok) << c.name;
    EXPECT_EQ(ctl.GetSuppServCont(server, name, supported), c.ok) << c.name;
    EXPECT_EQ(start, c.start) << c.name;
    EXPECT_EQ(st, c.state) << c.name;
    EXPECT_EQ(accepts, c.controls) << c.name;
    // Holds for failing rows too, where both values are still -9.
    EXPECT_EQ(supported, accepts) << c.name;
  }
}

// The steps build on each other: the second start of Gamma fails because the first one worked, and
// the second stop of Delta fails because the first left it in state 1.
TEST_F(LanbridgeServices, StartAndStop) {
  EXPECT_TRUE(ctl.StartService(QString(), QStringLiteral("Gamma")));
  EXPECT_EQ(state("Gamma"), 4);
  EXPECT_FALSE(ctl.StartService(QString(), QStringLiteral("Gamma")));   // already running
  EXPECT_FALSE(ctl.StopService(QString(), QStringLiteral("Alpha")));    // dependents run
  EXPECT_TRUE(ctl.StopService(QString(), QStringLiteral("Delta")));
  EXPECT_EQ(state("Delta"), 1);
  EXPECT_FALSE(ctl.StopService(QString(), QStringLiteral("Delta")));    // not active
  EXPECT_FALSE(ctl.StartService(QString(), QStringLiteral("Off")));     // disabled
  EXPECT_FALSE(ctl.StartService(QStringLiteral("OFFLINE"), QStringLiteral("Gamma")));
}

TEST_F(LanbridgeServices, ATimedOutRequestCountsAsSent) {
  // Ends the old world before the new one is built. Assignment alone would build the new one while
  // the old still existed.
  world.reset();
  world = test::worldFromJson(R"({"local": {"computer": "WS1"},
      "computers": [{"name": "WS1", "services": [{"name": "Slow", "state": 4, "controls": 1}, {"name": "Lazy", "state": 1}]}],
      "faults": [{"computer": "WS1", "call": "ControlService", "code": 1053},
                 {"computer": "WS1", "call": "StartService", "code": 1053}]})");
  // The fault makes the request answer 1053, the service request timeout, which StopService and
  // StartService both count as sent.
  EXPECT_TRUE(ctl.StopService(QString(), QStringLiteral("Slow")));
  EXPECT_TRUE(ctl.StartService(QString(), QStringLiteral("Lazy")));
  EXPECT_FALSE(ctl.StartServiceWithArgs(QString(), QStringLiteral("Lazy"), QStringLiteral("x")));   // only success counts here
}

TEST_F(LanbridgeServices, StartWithArgumentsSplitsAtEverySpace) {
  // Judged by the result and the state reached: a double space between arguments is accepted, and
  // so is a null argument string below.
  ASSERT_TRUE(ctl.StartServiceWithArgs(QString(), QStringLiteral("Gamma"), QStringLiteral("one  two")));
  EXPECT_EQ(state("Gamma"), 4);
  ASSERT_TRUE(ctl.StartServiceWithArgs(QString(), QStringLiteral("Fsdrv"), QString()));
  EXPECT_FALSE(ctl.StartServiceWithArgs(QString(), QStringLiteral("Alpha"), QStringLiteral("x")));
}

TEST_F(LanbridgeServices, DependentServicesListActiveOnesAndThenEveryState) {
  QString list = QStringLiteral("before");
  qint32 count = -1;
  ASSERT_TRUE(ctl.GetDependentServices(QString(), QStringLiteral("Alpha"), list, count));
  EXPECT_EQ(count, 4);
  // Every name is followed by a comma and a space, the last one too, so four names carry four
  // separators.
  EXPECT_EQ(list, QStringLiteral("Needs Gamma, Gamma Service, Beta Service, Delta Service, "));

  // All dependents stopped: none reported, the count written as 0.
  list = QStringLiteral("before");
  count = -1;
  EXPECT_FALSE(ctl.GetDependentServices(QString(), QStringLiteral("Gamma"), list, count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, QStringLiteral("before"));
  // Both kinds of failure return false, and the count tells them apart: it becomes 0 when
  // dependents exist but are stopped, and keeps its -1 for an unknown service.
  count = -1;
  EXPECT_FALSE(ctl.GetDependentServices(QString(), QStringLiteral("Ghost"), list, count));
  EXPECT_EQ(count, -1);
}

TEST_F(LanbridgeServices, StartupSettingChangesOnlyTheStartType) {
  ASSERT_TRUE(ctl.SetDeviceStartup(QString(), QStringLiteral("Fsdrv"), 1));
  qint32 start = -1;
  ASSERT_TRUE(ctl.GetDeviceStartup(QString(), QStringLiteral("Fsdrv"), start));
  EXPECT_EQ(start, 1);
  EXPECT_FALSE(ctl.SetDeviceStartup(QString(), QStringLiteral("Alpha"), 0));   // boot start is for drivers
  EXPECT_FALSE(ctl.SetDeviceStartup(QString(), QStringLiteral("Alpha"), -1));
  EXPECT_FALSE(ctl.SetDeviceStartup(QString(), QStringLiteral("Alpha"), 5));
  // start still holds 1 from Fsdrv here, so the 2 must come from this query and shows that the
  // three refused settings changed nothing.
  ASSERT_TRUE(ctl.GetDeviceStartup(QString(), QStringLiteral("Alpha"), start));
  EXPECT_EQ(start, 2);
}

TEST_F(LanbridgeServices, ServiceAccountOnALargeConfiguration) {
  EXPECT_TRUE(ctl.SetServiceAccountInfo(QString(), QStringLiteral("LongCfg"), QStringLiteral("CORP\\svcuser"), QStringLiteral("pw")));
  EXPECT_FALSE(ctl.SetServiceAccountInfo(QString(), QStringLiteral("LongCfg"), QStringLiteral("CORP\\nobody"), QStringLiteral("pw")));
  EXPECT_FALSE(ctl.SetServiceAccountInfo(QString(), QStringLiteral("Ghost"), QStringLiteral("CORP\\svcuser"), QStringLiteral("pw")));
  // Read after one accepted and two refused account changes, to check that the start type is still
  // 3.
  qint32 start = -1;
  ASSERT_TRUE(ctl.GetDeviceStartup(QString(), QStringLiteral("LongCfg"), start));
  EXPECT_EQ(start, 3);
}

TEST_F(LanbridgeServices, DevicesOfAComputerWithOneDriver) {
  QString internal, display;
  qint32 state = -1;
  // True comes with an item even when it is the last one, so the end shows as a false on the
  // following call, and again on each further one tried here.
  ASSERT_TRUE(ctl.EnumDevices(QStringLiteral("LONE"), internal, display, state, 1));
  EXPECT_EQ(internal, QStringLiteral("Only"));
  EXPECT_EQ(display, QStringLiteral("Only Driver"));
  EXPECT_EQ(state, 4);
  EXPECT_FALSE(ctl.EnumDevices(QStringLiteral("LONE"), internal, display, state, 0));
  EXPECT_FALSE(ctl.EnumDevices(QStringLiteral("LONE"), internal, display, state, 0));

  QStringList drivers;
  // The first round passes 1 to begin, and the loop step sets 0 for the later rounds. The first
  // false ends it without adding a name.
  for (qint32 start = 1; ctl.EnumDevices(QString(), internal, display, state, start); start = 0) drivers << internal;
  EXPECT_EQ(drivers, (QStringList{QStringLiteral("Fsdrv"), QStringLiteral("Kdrv")}));
  EXPECT_FALSE(ctl.EnumDevices(QStringLiteral("OFFLINE"), internal, display, state, 1));
}

TEST_F(LanbridgeServices, DeviceStateIsSharedByEveryInstance) {
  CLanbridgeCtrl other;
  QString internal, display;
  qint32 state = 0;
  ASSERT_TRUE(ctl.EnumDevices(QString(), internal, display, state, 1));
  EXPECT_EQ(internal, QStringLiteral("Fsdrv"));
  // The other instance continues what ctl began and gets the second driver. ctl then finds the
  // end, so two listings cannot run side by side.
  ASSERT_TRUE(other.EnumDevices(QString(), internal, display, state, 0));
  EXPECT_EQ(internal, QStringLiteral("Kdrv"));
  EXPECT_FALSE(ctl.EnumDevices(QString(), internal, display, state, 0));
}

TEST_F(LanbridgeServices, AComputerWithoutDriversHasNone) {
  world.reset();
  // S is the one service here and is given no type. It does not count as a driver, so the first
  // call already fails and leaves internal alone.
  world = test::worldFromJson(R"({"local": {"computer": "WS9"}, "computers": [{"name": "WS9", "services": [{"name": "S"}]}]})");
  QString internal = QStringLiteral("kept"), display;
  qint32 state = 0;
  EXPECT_FALSE(ctl.EnumDevices(QString(), internal, display, state, 1));
  EXPECT_EQ(internal, QStringLiteral("kept"));
}
