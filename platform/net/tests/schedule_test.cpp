/*
 * Checks listing, adding and deleting scheduled jobs on a server, under the two jobs that FS1 has
 * from the start, with identifiers 1 and 4. The fixture's listing helper reads back what is stored
 * after a change. Times are milliseconds since midnight, and the days are bit masks.
 */
#include "platform/net/schedule.h"
#include "platform/runtime/clock.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::net;

namespace {

class Schedule : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));

  // Asks without a practical byte limit, so one call has to return the complete list and the total
  // has to match it.
  static std::vector<AtEnum> all(const char* server = "FS1") {
    std::vector<AtEnum> jobs;
    quint32 total = 0, resume = 0;
    EXPECT_EQ(NetScheduleJobEnum(QString::fromLatin1(server), 0xFFFFFFFF, jobs, total, resume), NERR_Success);
    EXPECT_EQ(total, quint32(jobs.size()));
    return jobs;
  }
};

// Sets one weekday so that the job has a day to run on; tests then spoil or replace a single
// field.
AtInfo job(quint32 time, const char* command, quint8 flags = 0) {
  AtInfo j;
  j.jobTime = time;
  j.daysOfWeek = 0x1;
  j.flags = flags;
  j.command = QString::fromLatin1(command);
  return j;
}

}  // namespace

TEST_F(Schedule, EnumeratesInBatchesWithResume) {
  std::vector<AtEnum> jobs;
  quint32 total = 0, resume = 0;
  // One job takes 20 bytes and its command: the second does not fit in 50.
  ASSERT_EQ(NetScheduleJobEnum(QStringLiteral("FS1"), 50, jobs, total, resume), ERROR_MORE_DATA);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].command, QStringLiteral("backup.cmd"));
  EXPECT_EQ(total, 2u);
  // Repeats the call with the handle as the first call left it, which continues at the second job.
  // The total drops from 2 to 1 because it counts from there.
  ASSERT_EQ(NetScheduleJobEnum(QStringLiteral("FS1"), 50, jobs, total, resume), NERR_Success);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].jobId, 4u);
  // 22:00, as 22 * 3600 * 1000 = 79200000.
  EXPECT_EQ(jobs[0].jobTime, 79200000u);
  EXPECT_EQ(total, 1u);
  EXPECT_EQ(resume, 0u);
}

TEST_F(Schedule, AddTakesTheNextIdentifierAndKeepsInputFlags) {
  runtime::FakeClock clock(QDateTime(QDate(2024, 5, 17), QTime(12, 0), Qt::UTC));
  quint32 id = 0;
  ASSERT_EQ(NetScheduleJobAdd(QStringLiteral("FS1"), job(3600000, "a.cmd", JOB_RUN_PERIODICALLY | JOB_EXEC_ERROR), id), NERR_Success);
  // The next identifier follows the highest one, 4, and the gap at 2 and 3 is not filled.
  EXPECT_EQ(id, 5u);
  ASSERT_EQ(NetScheduleJobAdd(QStringLiteral("\\\\FS1"), job(0, "b.cmd", JOB_ADD_CURRENT_DATE), id), NERR_Success);
  EXPECT_EQ(id, 6u);
  const auto jobs = all();
  ASSERT_EQ(jobs.size(), 4u);
  // JOB_EXEC_ERROR reports a result and is no input, so it is dropped.
  EXPECT_EQ(jobs[2].flags, JOB_RUN_PERIODICALLY);
  EXPECT_EQ(jobs[2].jobTime, 3600000u);
  // JOB_ADD_CURRENT_DATE adds the server's current day, and day n is bit n - 1.
  EXPECT_EQ(jobs[3].daysOfMonth, 1u << 16);   // the 17th

  // Identifiers are counted for each server, so a server without jobs starts at 1.
  ASSERT_EQ(NetScheduleJobAdd(QStringLiteral("DC1"), job(0, "first.cmd"), id), NERR_Success);
  EXPECT_EQ(id, 1u);
}

TEST_F(Schedule, AddRefusesWhatIsNoJob) {
  AtInfo badDay = job(0, "x.cmd");
  // Bit 7 would be an eighth weekday; in the same way bit 31 below would be a 32nd day of the
  // month.
  badDay.daysOfWeek = 0x80;
  AtInfo badMonthDay = job(0, "x.cmd");
  badMonthDay.daysOfMonth = 0x80000000;
  // 86400000 is 24:00, the first value past the end of the day. A command of blanks counts as
  // empty.
  const AtInfo bad[] = {job(86400000, "late.cmd"), job(0, ""), job(0, "   "), badDay, badMonthDay};
  for (const AtInfo& j : bad) {
    // A marker value, to show that a refused add leaves the identifier alone.
    quint32 id = 77;
    EXPECT_EQ(NetScheduleJobAdd(QStringLiteral("FS1"), j, id), ERROR_INVALID_PARAMETER) << j.command.toStdString();
    EXPECT_EQ(id, 77u);
  }
  quint32 id = 0;
  EXPECT_EQ(NetScheduleJobAdd(QStringLiteral("OFFLINE"), job(0, "x.cmd"), id), ERROR_BAD_NETPATH);
  EXPECT_EQ(all().size(), 2u);
}

TEST_F(Schedule, DeleteARangeOfIdentifiers) {
  // The rows run in order on one world: the first 1-3 removes job 1, so the second finds nothing.
  // A range that holds no job is an error, and so is a reversed one.
  struct Case {
    quint32 min, max;
    Status want;
  } cases[] = {{4, 1, ERROR_INVALID_PARAMETER}, {2, 3, NERR_JobNotFound}, {1, 3, NERR_Success}, {1, 3, NERR_JobNotFound}};
  for (const Case& c : cases) EXPECT_EQ(NetScheduleJobDel(QStringLiteral("FS1"), c.min, c.max), c.want) << c.min << "-" << c.max;
  const auto jobs = all();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].jobId, 4u);
}
