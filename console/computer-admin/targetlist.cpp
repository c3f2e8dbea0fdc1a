/*
 * Shows the progress of a job over several computers in a ReportList. The text of a row is the
 * computer name itself: fill puts it there, run hands it to the callback, and the spoken text is
 * built from it.
 */
#include "console/computer-admin/targetlist.h"

#include "console/computer-admin/reportlist.h"
#include "console/main-window/imagelists.h"

#include <QCoreApplication>
#include <QStandardItemModel>

namespace targetlist {

namespace {

constexpr int kComputer = 12, kSuccess = 16, kFailure = 17;

}  // namespace

void fill(ReportList& list, const QStringList& targets) {
  list.clear();
  for (const QString& t : targets) list.addRow(t, {t}, ilComboList().icon(kComputer));
}

void resetPictures(ReportList& list) {
  for (int r = 0; r < list.rowCount(); ++r) {
    list.setIcon(r, ilComboList().icon(kComputer));
    list.setSpokenText(r, list.text(r));
    QCoreApplication::processEvents();
  }
}

// Events run between rows, so the row count is read anew on each turn, while tally.rows keeps the
// count from the start.
Tally run(ReportList& list, const std::function<bool(const QString& computer)>& ask) {
  Tally tally;
  tally.rows = list.rowCount();
  for (int r = 0; r < list.rowCount(); ++r) {
    const bool ok = ask(list.text(r));
    list.setIcon(r, ilComboList().icon(ok ? kSuccess : kFailure));
    list.setSpokenText(r, list.text(r) + (ok ? QStringLiteral(", succeeded") : QStringLiteral(", failed")));
    list.scrollTo(list.rows().index(r, 0));
    ++(ok ? tally.succeeded : tally.failed);
    QCoreApplication::processEvents();
  }
  return tally;
}

}  // namespace targetlist
