// How the scheduled-jobs window words a job: its frequency, its status and
// the sentence that tells when it runs. The day masks and flags are the
// scheduler's own (bit 0 Monday ... bit 6 Sunday; bit n the day n + 1 of
// the month; flags 1 periodic, 2 the last run failed, 0x10 not interactive).
#pragma once

#include "console/computer-admin/inventorynetx.h"

#include <QString>
#include <QTime>

namespace scheduletexts {

inline constexpr qint32 kRunsPeriodically = 0x1;
inline constexpr qint32 kLastRunFailed = 0x2;
inline constexpr qint32 kNonInteractive = 0x10;

// "Weekly", "Monthly", "Monthly and Weekly", or for a job without days the
// next-occurrence text: "Next Occurance" when it is the computer's only job,
// "Next Occurrence" when there are several.
QString frequencyText(const inventorynetx::ATJob& job, bool onlyJob);
// "Error" after a failed run, else "OK".
QString statusText(const inventorynetx::ATJob& job);
// The job's time of day (seconds after midnight).
QTime timeOf(const inventorynetx::ATJob& job);
// "Runs" + " interactively, " or " non-interactively, " + "once at " or
// "perpetually at " + the time in the user's form + " on" + the weekdays +
// " days" + the days of the month.
QString whenText(const inventorynetx::ATJob& job);

}  // namespace scheduletexts
