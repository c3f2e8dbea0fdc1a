#include "console/computer-admin/inventorynetx.h"

#include "console/main-window/netx.h"
#include "console/core/consolecontext.h"

#include "platform/com/error.h"

namespace inventorynetx {

namespace {

// DISPIDs of the control's interface.
enum Dispid : qint32 {
  kGetSharePath = 20,
  kGetServerDateTime = 68,
  kAddATJob = 87,
  kDeleteATJob = 88,
  kEnumATJobs = 89,
};

// The control's answer; args then hold what it wrote back. False when it cannot be called.
bool call(qint32 dispid, QVariantList& args) {
  try {
    return netx::invoke(console().host.NetX, dispid, args).toBool();
  } catch (const platform::com::Error&) {
    return false;
  }
}

}  // namespace

bool GetSharePath(const QString& ServerName, const QString& ShareName, QString& ReceivesSharePath) {
  QVariantList args{ServerName, ShareName, ReceivesSharePath};
  if (!call(kGetSharePath, args)) return false;
  ReceivesSharePath = args.at(2).toString();
  return true;
}

bool GetServerDateTime(const QString& ServerName, QString& DateTime, QString& TimeZoneInfo) {
  QVariantList args{ServerName, DateTime, TimeZoneInfo};
  if (!call(kGetServerDateTime, args)) return false;
  DateTime = args.at(1).toString();
  TimeZoneInfo = args.at(2).toString();
  return true;
}

bool EnumATJobs(const QString& ServerName, qint32 StartResume, ATJob& job) {
  QVariantList args{ServerName, StartResume, job.JobID, job.JobTimeInSecs, job.DaysOfMonth, job.DaysOfWeek, job.Flags, job.Command};
  const bool more = call(kEnumATJobs, args);
  job = {args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt(), args.at(6).toInt(), args.at(7).toString()};
  return more;
}

bool AddATJob(const QString& ServerName, const ATJob& job, qint32& NewJobID) {
  QVariantList args{ServerName, job.JobTimeInSecs, job.DaysOfMonth, job.DaysOfWeek, job.Flags, job.Command, NewJobID};
  if (!call(kAddATJob, args)) return false;
  NewJobID = args.at(6).toInt();
  return true;
}

bool DeleteATJob(const QString& ServerName, qint32 MinJobID, qint32 MaxJobID) {
  QVariantList args{ServerName, MinJobID, MaxJobID};
  return call(kDeleteATJob, args);
}

}  // namespace inventorynetx
