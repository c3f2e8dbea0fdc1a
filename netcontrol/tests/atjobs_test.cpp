/*
 * Exercises scheduled jobs on a remote computer: adding, deleting by id range, and listing one job
 * per call. A nonzero start argument fetches the whole list and gives its first job; zero hands
 * out the next one from the list already held. TRUE means that more jobs follow, so the last job
 * arrives together with FALSE. The held list belongs to all instances of the control, not to one.
 * The retry tests inject platform faults and use the world's call log to see how often the
 * platform was asked.
 */
#include "netcontrol/lanbridge.h"
#include "platform/world/internal.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class AtJobs : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));
  CLanbridgeCtrl ctl;

  // Equality covers the outputs as well as the result, so a comparison also proves which values a
  // call left alone.
  struct Job {
    bool more;
    qint32 id, secs, monthDays, weekDays, flags;
    QString command;
    bool operator==(const Job&) const = default;
  };
  Job next(const QString& server, qint32 startResume) {
    // The marker values show what the call wrote: a -9 that survives was not touched, while an
    // empty command in place of "previous" was cleared on purpose.
    Job j{false, -9, -9, -9, -9, -9, QStringLiteral("previous")};
    j.more = ctl.EnumATJobs(server, startResume, j.id, j.secs, j.monthDays, j.weekDays, j.flags, j.command);
    return j;
  }
};

}  // namespace

TEST_F(AtJobs, EnumeratesTheListItTookAtTheStart) {
  EXPECT_EQ(next(QStringLiteral("FS1"), 1), (Job{true, 1, 3600, 0, 31, 1, QStringLiteral("backup.cmd")}));
  // Changes after the start are not seen by this enumeration.
  qint32 id = 0;
  ASSERT_TRUE(ctl.AddATJob(QStringLiteral("FS1"), 60, 0, 1, 0, QStringLiteral("late.cmd"), id));
  // The computer name counts only when an enumeration starts: this call names another one and
  // still gets job 4 of FS1. FALSE comes with it although late.cmd has been added since.
  EXPECT_EQ(next(QStringLiteral("ignored"), 0), (Job{false, 4, 79200, 1, 0, 0, QStringLiteral("cleanup.cmd")}));
  // After the last job nothing is held: the text is cleared, the numbers kept.
  EXPECT_EQ(next(QStringLiteral("FS1"), 0), (Job{false, -9, -9, -9, -9, -9, QString()}));
}

// Continuing with nothing held, a computer that yields no jobs and one that can't be reached all
// look the same to the caller: FALSE, an empty command and untouched numbers.
TEST_F(AtJobs, NothingToEnumerate) {
  EXPECT_EQ(next(QStringLiteral("FS1"), 0), (Job{false, -9, -9, -9, -9, -9, QString()}));
  EXPECT_EQ(next(QStringLiteral("DC1"), 1), (Job{false, -9, -9, -9, -9, -9, QString()}));
  EXPECT_EQ(next(QStringLiteral("OFFLINE"), 1), (Job{false, -9, -9, -9, -9, -9, QString()}));
}

TEST_F(AtJobs, SharedByEveryInstance) {
  CLanbridgeCtrl other;
  ASSERT_TRUE(next(QStringLiteral("FS1"), 1).more);
  qint32 id, secs, monthDays, weekDays, flags;
  QString command;
  // The second instance never started an enumeration, yet it receives the second job of the list
  // the first one fetched.
  EXPECT_FALSE(other.EnumATJobs(QStringLiteral("FS1"), 0, id, secs, monthDays, weekDays, flags, command));
  EXPECT_EQ(command, QStringLiteral("cleanup.cmd"));
}

TEST(AtJobsRetry, AsksAgainWhileThePlatformWantsMoreRoom) {
  // The fault has a count of 2, so the first two requests are refused and the third goes through,
  // which gives the three logged calls expected at the end.
  auto world = test::worldFromJson(R"({"local": {"computer": "A"},
    "computers": [{"name": "A"}, {"name": "S", "atJobs": [{"jobId": 3, "command": "x.cmd"}]}],
    "faults": [{"computer": "S", "call": "NetScheduleJobEnum", "code": 234, "count": 2}]})");
  CLanbridgeCtrl ctl;
  world::clearCalls();
  qint32 id = 0, secs, monthDays, weekDays, flags;
  QString command;
  EXPECT_FALSE(ctl.EnumATJobs(QStringLiteral("S"), 1, id, secs, monthDays, weekDays, flags, command));
  EXPECT_EQ(id, 3);
  EXPECT_EQ(command, QStringLiteral("x.cmd"));
  int asked = 0;
  for (const auto& c : world::calls()) asked += c.call == QLatin1String("NetScheduleJobEnum");
  EXPECT_EQ(asked, 3);
}

TEST(AtJobsRetry, GivesUpOnAPlatformThatAlwaysWantsMore) {
  // Without a count the fault never wears off, so the call can return only if the number of
  // attempts is limited. The id then keeps its 0.
  auto world = test::worldFromJson(R"({"local": {"computer": "A"},
    "computers": [{"name": "A"}, {"name": "S", "atJobs": [{"jobId": 3, "command": "x.cmd"}]}],
    "faults": [{"computer": "S", "call": "NetScheduleJobEnum", "code": 234}]})");
  CLanbridgeCtrl ctl;
  qint32 id = 0, secs, monthDays, weekDays, flags;
  QString command;
  EXPECT_FALSE(ctl.EnumATJobs(QStringLiteral("S"), 1, id, secs, monthDays, weekDays, flags, command));
  EXPECT_EQ(id, 0);
}

TEST_F(AtJobs, AddConvertsSecondsAndKeepsLowBits) {
  qint32 id = 0;
  // Weekdays and flags are cut to their low eight bits: 0x17F becomes 0x7F and 0x111 becomes 0x11.
  // The leading backslashes of the computer name are accepted.
  ASSERT_TRUE(ctl.AddATJob(QStringLiteral("\\\\FS1"), 3600, 0x10, 0x17F, 0x111, QStringLiteral("nightly.cmd"), id));
  EXPECT_EQ(id, 5);
  // Jobs 1 and 4 come first, so two results are dropped to reach the new job 5.
  next(QStringLiteral("FS1"), 1);
  next(QStringLiteral("FS1"), 0);
  EXPECT_EQ(next(QStringLiteral("FS1"), 0), (Job{false, 5, 3600, 0x10, 0x7F, 0x11, QStringLiteral("nightly.cmd")}));
}

TEST_F(AtJobs, AddRefusesTimesOutsideADay) {
  // A day has seconds 0 to 86399, so 86400 is the first value past the end. A refused call leaves
  // the id at 77.
  for (qint32 secs : {-1, 86400, 2147483647}) {
    qint32 id = 77;
    EXPECT_FALSE(ctl.AddATJob(QStringLiteral("FS1"), secs, 0, 1, 0, QStringLiteral("x.cmd"), id)) << secs;
    EXPECT_EQ(id, 77);
  }
  qint32 id = 77;
  EXPECT_FALSE(ctl.AddATJob(QStringLiteral("FS1"), 0, 0, 1, 0, QString(), id));
}

TEST_F(AtJobs, DeleteARange) {
  // Both ends of the range are included, so 1 to 4 removes jobs 1 and 4. Repeating it finds
  // nothing to delete and answers FALSE, as does a range whose first id is above its last.
  EXPECT_TRUE(ctl.DeleteATJob(QStringLiteral("FS1"), 1, 4));
  EXPECT_FALSE(ctl.DeleteATJob(QStringLiteral("FS1"), 1, 4));
  EXPECT_FALSE(ctl.DeleteATJob(QStringLiteral("FS1"), 5, 1));
  EXPECT_EQ(next(QStringLiteral("FS1"), 1).more, false);
}
