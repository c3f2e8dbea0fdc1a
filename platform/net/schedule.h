// Scheduled (AT) jobs of a server: NetScheduleJobAdd, NetScheduleJobDel, NetScheduleJobEnum.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

#include <vector>

namespace platform::net {

// Job flags.
inline constexpr quint8 JOB_RUN_PERIODICALLY = 0x1;
inline constexpr quint8 JOB_EXEC_ERROR = 0x2;
inline constexpr quint8 JOB_RUNS_TODAY = 0x4;
inline constexpr quint8 JOB_ADD_CURRENT_DATE = 0x8;
inline constexpr quint8 JOB_NONINTERACTIVE = 0x10;

struct CORVANA_PLATFORM_EXPORT AtInfo {
  quint32 jobTime = 0;       // milliseconds after midnight
  quint32 daysOfMonth = 0;   // bit 0 the 1st ... bit 30 the 31st
  quint8 daysOfWeek = 0;     // bit 0 Monday ... bit 6 Sunday
  quint8 flags = 0;
  QString command;
};

struct CORVANA_PLATFORM_EXPORT AtEnum : AtInfo {
  quint32 jobId = 0;
};

// Adds a job and answers its identifier. Only the input flags (periodic, add
// the current date, not interactive) are kept; "add the current date" adds
// today's day of the month of the server. ERROR_INVALID_PARAMETER for a time
// past midnight, an unknown day bit or an empty command.
CORVANA_PLATFORM_EXPORT Status NetScheduleJobAdd(const QString& server, const AtInfo& job, quint32& jobId);
// Deletes the jobs minJobId to maxJobId, both included. NERR_JobNotFound when
// there is none; ERROR_INVALID_PARAMETER when minJobId > maxJobId.
CORVANA_PLATFORM_EXPORT Status NetScheduleJobDel(const QString& server, quint32 minJobId, quint32 maxJobId);
// The jobs from resumeHandle on (0 = the first), in identifier order, as many
// as fit prefMaxLen bytes; ERROR_MORE_DATA when some were left out, with
// resumeHandle set to continue. totalEntries counts the jobs from resumeHandle.
CORVANA_PLATFORM_EXPORT Status NetScheduleJobEnum(const QString& server, quint32 prefMaxLen, std::vector<AtEnum>& out,
                          quint32& totalEntries, quint32& resumeHandle);

}  // namespace platform::net
