// The ping stand-in: the world's reachability decides, events come later
// through the event loop, and only the newest request is answered.
#include "platform/outside/echowell.h"

#include "testsupport/testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using platform::outside::axICMP;

namespace {

const char kWorld[] = R"({
  "local": { "computer": "ADMIN01" },
  "computers": [ { "name": "UP1" }, { "name": "DOWN1", "reachable": false }, { "name": "UP2" } ]
})";

// The lambdas hold this, so a recorder must stay in place and not be copied, and it has to last as
// long as icmp may emit.
struct Events {
  QStringList replies, failures;
  explicit Events(axICMP& icmp) {
    QObject::connect(&icmp, &axICMP::PingReply, [this](const QString& host, const QString&, int, int, int, int attempt, int) {
      replies << QStringLiteral("%1#%2").arg(host).arg(attempt);
    });
    QObject::connect(&icmp, &axICMP::PingFailed, [this](const QString& host, int attempt) {
      failures << QStringLiteral("%1#%2").arg(host).arg(attempt);
    });
  }
};

// Runs the whole 200 ms even when the answer is already there, so surplus or late events are
// caught as well.
void settle() {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 200) QCoreApplication::processEvents();
}

}  // namespace

TEST(Echowell, AnswersLaterByTheWorldsReachability) {
  test::ensureApplication();
  auto world = test::worldFromJson(kWorld);
  axICMP icmp;
  Events events(icmp);
  icmp.setHostaddress(QStringLiteral("UP1"));
  icmp.Ping();
  EXPECT_TRUE(events.replies.isEmpty());  // nothing before the event loop runs
  settle();
  EXPECT_EQ(events.replies, QStringList{"UP1#1"});
  EXPECT_TRUE(events.failures.isEmpty());

  icmp.setMaxAttempts(3);
  icmp.setHostaddress(QStringLiteral("DOWN1"));
  icmp.Ping();
  settle();
  // Each failed attempt is reported on its own, numbered from 1 up to MaxAttempts.
  EXPECT_EQ(events.failures, (QStringList{"DOWN1#1", "DOWN1#2", "DOWN1#3"}));
  EXPECT_EQ(events.replies.size(), 1);

  icmp.setHostaddress(QStringLiteral("NOSUCHHOST"));
  icmp.Ping();
  settle();
  // An unknown host fails like an unreachable one: three attempts on top of the three for DOWN1
  // make 6.
  EXPECT_EQ(events.failures.size(), 6);
}

// Both requests are made before the event loop runs. A first request still pending would show up
// as the failure DOWN1#1.
TEST(Echowell, ANewerRequestReplacesTheOneUnderWay) {
  test::ensureApplication();
  auto world = test::worldFromJson(kWorld);
  axICMP icmp;
  Events events(icmp);
  icmp.setHostaddress(QStringLiteral("DOWN1"));
  icmp.Ping();
  icmp.setHostaddress(QStringLiteral("UP2"));
  icmp.Ping();
  settle();
  EXPECT_EQ(events.replies, QStringList{"UP2#1"});
  EXPECT_TRUE(events.failures.isEmpty());
}

// Values out of range are moved to the nearest limit and not refused: 0 becomes 1, and a TTL of
// 1000 becomes 255.
TEST(Echowell, PropertiesStayInRange) {
  axICMP icmp;
  icmp.setTTL(0);
  EXPECT_EQ(icmp.TTL(), 1);
  icmp.setTTL(1000);
  EXPECT_EQ(icmp.TTL(), 255);
  icmp.setMaxAttempts(0);
  EXPECT_EQ(icmp.MaxAttempts(), 1);
  EXPECT_EQ(icmp.charsperpacket(), 32);
}
