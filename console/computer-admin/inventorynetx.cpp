/*
 * Wraps four calls of the control as plain functions. Each one packs its arguments into a list in
 * the order the control expects, passes it to adminnetx::call with the method's DISPID, and reads
 * the outputs back from the same list by position. A change to an argument list must therefore be
 * matched in the indexes below it.
 */
#include "console/computer-admin/inventorynetx.h"

#include "console/computer-admin/adminnetx.h"

namespace inventorynetx {

namespace {

// DISPIDs of the control's interface.
enum Dispid : qint32 {
  kGetServerDateTime = 68,
  kAddATJob = 87,
  kDeleteATJob = 88,
  kEnumATJobs = 89,
};

using adminnetx::call;

}  // namespace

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
  // Copied back whatever the call answered. The list was filled from job, so entries the call
  // leaves alone return unchanged.
  job = {args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt(), args.at(6).toInt(), args.at(7).toString()};
  return more;
}

bool AddATJob(const QString& ServerName, const ATJob& job, qint32& NewJobID) {
  QVariantList args{ServerName, job.JobTimeInSecs, job.DaysOfMonth, job.DaysOfWeek, job.Flags, job.Command, NewJobID};
  if (!call(kAddATJob, args)) return false;
  // Index 6 is the slot after the computer's name and the five job fields. The job's own JobID is
  // not sent.
  NewJobID = args.at(6).toInt();
  return true;
}

bool DeleteATJob(const QString& ServerName, qint32 MinJobID, qint32 MaxJobID) {
  QVariantList args{ServerName, MinJobID, MaxJobID};
  return call(kDeleteATJob, args);
}

}  // namespace inventorynetx
