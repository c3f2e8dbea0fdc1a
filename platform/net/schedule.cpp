/*
 * Adds, deletes and lists the AT jobs of a server. Each call passes onComputer a lambda that
 * receives the target computer, checks its arguments there and leaves the job rows to the store
 * functions. Listing measures jobs with the account code's recordBytes and pages them through a
 * FittingBuffer.
 */
#include "platform/net/schedule.h"

#include "platform/net/computercall_p.h"
#include "platform/net/timeofday.h"
#include "platform/net/netstore_p.h"

namespace platform::net {

namespace {

constexpr quint32 kDayMilliseconds = 24 * 60 * 60 * 1000;
constexpr quint32 kAllMonthDays = 0x7FFFFFFF;
constexpr quint8 kAllWeekDays = 0x7F;
constexpr quint8 kInputFlags = JOB_RUN_PERIODICALLY | JOB_ADD_CURRENT_DATE | JOB_NONINTERACTIVE;
// AT_ENUM in a 32-bit buffer: id, time, days of month, days of week, flags, command pointer.
constexpr quint32 kAtEnumBytes = 20;

}  // namespace

Status NetScheduleJobAdd(const QString& server, const AtInfo& job, quint32& jobId) {
  return onComputer(server, "NetScheduleJobAdd", [&](const world::Target& t) -> Status {
    // The last time accepted is 86399999; 86400000 is already the next midnight.
    if (job.jobTime >= kDayMilliseconds || (job.daysOfMonth & ~kAllMonthDays) || (job.daysOfWeek & ~kAllWeekDays) ||
        job.command.trimmed().isEmpty())
      return ERROR_INVALID_PARAMETER;
    AtInfo stored = job;
    // Day 1 is bit 0, so the 31st gives 1u << 30, still inside kAllMonthDays. The OR keeps the
    // days the caller chose.
    if (job.flags & JOB_ADD_CURRENT_DATE) stored.daysOfMonth |= 1u << (serverLocalTime(t).date().day() - 1);
    // Status bits a caller passes in are dropped: 0x17 is stored as 0x11.
    stored.flags = job.flags & kInputFlags;
    jobId = store::addAtJob(t, stored);
    return NERR_Success;
  });
}

Status NetScheduleJobDel(const QString& server, quint32 minJobId, quint32 maxJobId) {
  return onComputer(server, "NetScheduleJobDel", [&](const world::Target& t) -> Status {
    if (minJobId > maxJobId) return ERROR_INVALID_PARAMETER;
    return store::deleteAtJobs(t, minJobId, maxJobId) ? NERR_Success : NERR_JobNotFound;
  });
}

Status NetScheduleJobEnum(const QString& server, quint32 prefMaxLen, std::vector<AtEnum>& out,
                          quint32& totalEntries, quint32& resumeHandle) {
  return onComputer(server, "NetScheduleJobEnum", [&](const world::Target& t) -> Status {
    FittingBuffer<AtEnum> buffer(prefMaxLen, out);
    store::forEachAtJob(t, resumeHandle, [&](AtEnum&& job) {
      // Measured before the move below empties job; a three-letter command takes 20 + 4 * 2 = 28
      // bytes.
      const quint32 bytes = sam::recordBytes(kAtEnumBytes, {&job.command});
      buffer.offer(std::move(job), bytes);
    });
    totalEntries = buffer.total();
    if (!buffer.full()) {
      resumeHandle = 0;
      return NERR_Success;
    }
    // The handle is a position, not a job identifier: 10 with 3 entries in out becomes 13.
    resumeHandle += quint32(out.size());
    return ERROR_MORE_DATA;
  });
}

}  // namespace platform::net
