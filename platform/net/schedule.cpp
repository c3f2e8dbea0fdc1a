#include "platform/net/schedule.h"

#include "platform/net/computercall_p.h"
#include "platform/net/timeofday.h"
#include "platform/world/db.h"

namespace platform::net {

namespace {

using world::Stmt;

constexpr quint32 kDayMilliseconds = 24 * 60 * 60 * 1000;
constexpr quint32 kAllMonthDays = 0x7FFFFFFF;
constexpr quint8 kAllWeekDays = 0x7F;
constexpr quint8 kInputFlags = JOB_RUN_PERIODICALLY | JOB_ADD_CURRENT_DATE | JOB_NONINTERACTIVE;
// AT_ENUM in a 32-bit buffer: id, time, days of month, days of week, flags, command pointer.
constexpr quint32 kAtEnumBytes = 20;

}  // namespace

Status NetScheduleJobAdd(const QString& server, const AtInfo& job, quint32& jobId) {
  return onComputer(server, "NetScheduleJobAdd", [&](const world::Target& t) -> Status {
    if (job.jobTime >= kDayMilliseconds || (job.daysOfMonth & ~kAllMonthDays) || (job.daysOfWeek & ~kAllWeekDays) ||
        job.command.trimmed().isEmpty())
      return ERROR_INVALID_PARAMETER;
    quint32 daysOfMonth = job.daysOfMonth;
    if (job.flags & JOB_ADD_CURRENT_DATE) daysOfMonth |= 1u << (serverLocalTime(t.computerId).date().day() - 1);

    world::Transaction tx(world::db());
    Stmt next(world::db(), "SELECT ifnull(max(jobId), 0) + 1 FROM atjobs WHERE computerId = ?1");
    next.bind(1, t.computerId);
    const quint32 id = next.step() ? quint32(next.integer(0)) : 1;
    Stmt(world::db(), "INSERT INTO atjobs (computerId, jobId, jobTime, daysOfMonth, daysOfWeek, flags, command) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bind(1, t.computerId).bind(2, id).bind(3, job.jobTime).bind(4, daysOfMonth)
        .bind(5, int(job.daysOfWeek)).bind(6, int(job.flags & kInputFlags)).bind(7, job.command).exec();
    tx.commit();
    jobId = id;
    return NERR_Success;
  });
}

Status NetScheduleJobDel(const QString& server, quint32 minJobId, quint32 maxJobId) {
  return onComputer(server, "NetScheduleJobDel", [&](const world::Target& t) -> Status {
    if (minJobId > maxJobId) return ERROR_INVALID_PARAMETER;
    world::Transaction tx(world::db());
    Stmt(world::db(), "DELETE FROM atjobs WHERE computerId = ?1 AND jobId BETWEEN ?2 AND ?3")
        .bind(1, t.computerId).bind(2, minJobId).bind(3, maxJobId).exec();
    if (world::db().changes() == 0) return NERR_JobNotFound;
    tx.commit();
    return NERR_Success;
  });
}

Status NetScheduleJobEnum(const QString& server, quint32 prefMaxLen, std::vector<AtEnum>& out,
                          quint32& totalEntries, quint32& resumeHandle) {
  return onComputer(server, "NetScheduleJobEnum", [&](const world::Target& t) -> Status {
    Stmt s(world::db(), "SELECT jobId, jobTime, daysOfMonth, daysOfWeek, flags, command FROM atjobs "
                        "WHERE computerId = ?1 ORDER BY jobId LIMIT -1 OFFSET ?2");
    s.bind(1, t.computerId).bind(2, resumeHandle);
    FittingBuffer<AtEnum> buffer(prefMaxLen, out);
    while (s.step()) {
      AtEnum job;
      job.jobId = quint32(s.integer(0));
      job.jobTime = quint32(s.integer(1));
      job.daysOfMonth = quint32(s.integer(2));
      job.daysOfWeek = quint8(s.integer(3));
      job.flags = quint8(s.integer(4));
      job.command = s.text(5);
      const quint32 bytes = sam::recordBytes(kAtEnumBytes, {&job.command});
      buffer.offer(std::move(job), bytes);
    }
    totalEntries = buffer.total();
    if (!buffer.full()) {
      resumeHandle = 0;
      return NERR_Success;
    }
    resumeHandle += quint32(out.size());
    return ERROR_MORE_DATA;
  });
}

}  // namespace platform::net
