// The Lanbridge calls of the inventory, printers and scheduled-jobs windows,
// late-bound by DISPID through the console's control (console().host.NetX);
// the share calls they share with the other computer windows are adminnetx's.
// A call the control cannot take answers false and leaves its outputs.
#pragma once

#include <QString>

namespace inventorynetx {

// The computer's clock as a ctime-style text and its zone in minutes west of GMT.
bool GetServerDateTime(const QString& ServerName, QString& DateTime, QString& TimeZoneInfo);

// One scheduled job as the control hands it over.
struct ATJob {
  qint32 JobID = 0;
  qint32 JobTimeInSecs = 0;
  qint32 DaysOfMonth = 0;
  qint32 DaysOfWeek = 0;
  qint32 Flags = 0;
  QString Command;
};
// The iterator: StartResume 1 the first job, 0 the next; true while more follow.
bool EnumATJobs(const QString& ServerName, qint32 StartResume, ATJob& job);
bool AddATJob(const QString& ServerName, const ATJob& job, qint32& NewJobID);
bool DeleteATJob(const QString& ServerName, qint32 MinJobID, qint32 MaxJobID);

}  // namespace inventorynetx
