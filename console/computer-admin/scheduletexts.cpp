/*
 * Turns one job record into the words the scheduled-jobs window shows, testing the day masks and
 * flags bit by bit. Each function reads just the job it is given and keeps no state, so they can
 * be called in any order.
 */
#include "console/computer-admin/scheduletexts.h"

#include "platform/runtime/locale.h"

namespace scheduletexts {

namespace {

const char* const kWeekdays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

}  // namespace

QString frequencyText(const inventorynetx::ATJob& job, bool onlyJob) {
  if (job.DaysOfMonth && job.DaysOfWeek) return QStringLiteral("Monthly and Weekly");
  if (job.DaysOfMonth) return QStringLiteral("Monthly");
  if (job.DaysOfWeek) return QStringLiteral("Weekly");
  return onlyJob ? QStringLiteral("Next Occurance") : QStringLiteral("Next Occurrence");
}

QString statusText(const inventorynetx::ATJob& job) { return job.Flags & kLastRunFailed ? QStringLiteral("Error") : QStringLiteral("OK"); }

QTime timeOf(const inventorynetx::ATJob& job) {
  // A time the computer should not give reads as the nearest time of the day.
  const qint32 s = qBound(0, job.JobTimeInSecs, 86399);
  // 3661 seconds give 1, 1 and 1, so 01:01:01; the upper bound 86399 gives 23:59:59.
  return QTime(s / 3600, s % 3600 / 60, s % 60);
}

QString whenText(const inventorynetx::ATJob& job) {
  QString text = QStringLiteral("Runs");
  text += job.Flags & kNonInteractive ? QStringLiteral(" non-interactively, ") : QStringLiteral(" interactively, ");
  text += job.Flags & kRunsPeriodically ? QStringLiteral("perpetually at ") : QStringLiteral("once at ");
  text += platform::runtime::longTime(timeOf(job)) + QStringLiteral(" on");
  for (int bit = 0; bit < 7; ++bit)
    if (job.DaysOfWeek & (1 << bit)) text += QLatin1Char(' ') + QLatin1String(kWeekdays[bit]);
  text += QStringLiteral(" days");
  // Bit 0 is day 1, so a mask of 0x4001 adds " 1 15" after " days"; without any day the sentence
  // ends in " on days".
  for (int bit = 0; bit < 31; ++bit)
    if (job.DaysOfMonth & (1 << bit)) text += QLatin1Char(' ') + QString::number(bit + 1);
  return text;
}

}  // namespace scheduletexts
