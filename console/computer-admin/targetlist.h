// The list of computers the shutdown and message windows work through: one
// row per computer selected in the main window, marked with the success or
// failure picture as each is asked, pending window events running after each.
#pragma once

#include <QStringList>

#include <functional>

class ReportList;

namespace targetlist {

struct Tally {
  int rows = 0;
  int succeeded = 0;
  int failed = 0;
};

// One row per target with the computer picture (ilComboList 12).
void fill(ReportList& list, const QStringList& targets);
// Every row back to the computer picture, pending events running after each.
void resetPictures(ReportList& list);
// Asks each row's computer in list order; success picture 16 or failure 17,
// the row scrolled into view, events running after each; a failure does not
// stop the run.
Tally run(ReportList& list, const std::function<bool(const QString& computer)>& ask);

}  // namespace targetlist
