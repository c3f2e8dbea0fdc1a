#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "netcontrol/cursor.h"
#include "platform/net/schedule.h"

#include <limits>

using lanbridge::ansi;
using namespace platform;

namespace {

// The job list of the last new query, shared by every instance in the process.
struct AtJobList {
  std::vector<net::AtEnum> jobs;
  std::size_t cursor = 0;
  quint32 count = 0;
  bool held = false;

  void release() { *this = AtJobList{}; }
};

AtJobList& atJobList() {
  static AtJobList list;
  return list;
}

// The whole list at once: an unlimited maximum, then (should the platform ask
// for more) 4096 bytes more per try, in 32-bit arithmetic.
bool readJobs(const QString& server, AtJobList& list) {
  list.release();
  quint32 total = 0;
  const Status status = lanbridge::fetchGrowing(0xFFFFFFFF, 4096, [&](quint32 prefMaxLen) {
    quint32 resume = 0;
    return net::NetScheduleJobEnum(server, prefMaxLen, list.jobs, total, resume);
  });
  if (status != NERR_Success || list.jobs.empty()) {
    list.release();
    return false;
  }
  list.count = total;
  list.held = true;
  return true;
}

}  // namespace

bool CLanbridgeCtrl::EnumATJobs(const QString& ServerName, qint32 StartResume, qint32& JobID, qint32& JobTimeInSecs,
                                qint32& DaysOfMonth, qint32& DaysOfWeek, qint32& Flags, QString& Command) {
  Command = QString();
  AtJobList& list = atJobList();
  if (StartResume == 1 && !readJobs(ansi(ServerName), list)) return false;
  if (!list.held || list.cursor >= list.jobs.size()) {
    list.release();
    return false;
  }
  const net::AtEnum& job = list.jobs[list.cursor];
  JobID = qint32(job.jobId);
  JobTimeInSecs = qint32(job.jobTime / 1000);
  DaysOfMonth = qint32(job.daysOfMonth);
  DaysOfWeek = job.daysOfWeek;
  Flags = job.flags;
  Command = job.command;
  ++list.cursor;
  if (list.count > 1) {
    --list.count;
    return true;
  }
  list.release();
  return false;
}

bool CLanbridgeCtrl::AddATJob(const QString& ServerName, qint32 JobTimeInSecs, qint32 DaysOfMonth, qint32 DaysOfWeek,
                              qint32 Flags, const QString& Command, qint32& NewJobID) {
  // A time that does not fit the platform's milliseconds is no time of day.
  const qint64 milliseconds = qint64(JobTimeInSecs) * 1000;
  if (milliseconds < 0 || milliseconds > std::numeric_limits<quint32>::max()) return false;
  net::AtInfo job;
  job.jobTime = quint32(milliseconds);
  job.daysOfMonth = quint32(DaysOfMonth);
  job.daysOfWeek = quint8(DaysOfWeek & 0xFF);
  job.flags = quint8(Flags & 0xFF);
  job.command = ansi(Command);
  quint32 id = 0;
  if (net::NetScheduleJobAdd(ansi(ServerName), job, id) != NERR_Success) return false;
  NewJobID = qint32(id);
  return true;
}

bool CLanbridgeCtrl::DeleteATJob(const QString& ServerName, qint32 MinJobID, qint32 MaxJobID) {
  return net::NetScheduleJobDel(ansi(ServerName), quint32(MinJobID), quint32(MaxJobID)) == NERR_Success;
}
