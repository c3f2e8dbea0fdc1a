// Applying and removing a filter in the log viewer, and the search that
// fills the filtered result while the progress bar and lblScanning tell how
// far it has come.
#include "console/logs-reports-ui/frmlogview.h"

#include "console/logs-reports-ui/frmfilters.h"
#include "console/logs-reports-ui/logsearch.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"
#include "console/core/ostests.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>

namespace ui = platform::ui;

void frmLogView::ApplyFilter() {
  Working working(*this);
  // Clears FilterEnabled before the dialog opens, so finding it set afterwards means that the
  // dialog turned a filter on.
  if (FilterEnabled) RemoveFilter();
  {
    frmFilters filters(this);
    filters.InitForm(this);
    ui::exec(filters);
  }
  // The window may have begun to close while the dialog or the search ran events, hence the test
  // of closing_ after both.
  if (!FilterEnabled || closing_) return;
  FindMatchingEvents();
  if (closing_) return;
  if (filtered_.empty()) {
    ui::MsgBox(QStringLiteral("No matching events found."), ui::vbExclamation);
    RemoveFilter();
    return;
  }
  blnBusy = true;
  // filtered_ keeps the order in which the search read the log, so the reading direction is locked
  // until RemoveFilter unlocks it.
  optChronology[0]->setEnabled(false);
  optChronology[1]->setEnabled(false);
  setScrollRange(qint32(filtered_.size()));
  blnBusy = false;
  SetWindowCaption();
  setWindowTitle(windowTitle() + QStringLiteral(" (Filtered)"));
  fraEvents->setTitle(QStringLiteral("&Event Log Records (Filtered):"));
  cmdRefresh->setEnabled(false);
  cmdPrint->setEnabled(true);
  setPanel(QStringLiteral("LogSize"), QStringLiteral("Filter Applied - %1 records found.").arg(filtered_.size()));
  FetchEVTEvents(1);
}

void frmLogView::enableChronologyForLog() {
  optChronology[0]->setEnabled(true);
  bool evtx = false;
  try {
    evtx = reader_.IsEVTX();
  } catch (const platform::com::Error&) {
    // Counts as a file that is no .evtx file.
  }
  optChronology[1]->setEnabled(evtx || !modMain::IsLocalVista() || ldsDataSource == 1);
}

void frmLogView::RemoveFilter() {
  if (!FilterEnabled) return;
  blnBusy = true;
  // Must be cleared before the fetch at the end, because FetchEVTEvents chooses between filtered_
  // and the reader by this flag.
  FilterEnabled = false;
  enableChronologyForLog();
  cmdRefresh->setEnabled(true);
  cmdPrint->setEnabled(false);
  try {
    reader_.CloseLog();
    reader_.OpenLog();
    setScrollRange(reader_.TotalLogEntries());
  } catch (const platform::com::Error&) {
    // With a reader that fails, the range is set for no records and the rest of the window is
    // still reset.
    setScrollRange(0);
  }
  SetWindowCaption();
  InitializeStatusBar();
  fraEvents->setTitle(QStringLiteral("&Event Log Records:"));
  blnBusy = false;
  FetchEVTEvents(1);
}

void frmLogView::FindMatchingEvents() {
  filtered_.clear();
  prgEventLoad->setValue(0);
  prgEventLoad->setVisible(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  lblScanning->setText(QStringLiteral("Finding matching events ... 0% complete."));
  showRecords(false, lblScanning->text());
  QApplication::processEvents();
  // Makes cmdGo_Click refuse clicks that the processEvents call below lets through.
  searching_ = true;
  LogSearch search(reader_, *this);
  // Returning false ends the search at the next progress report, and the matches found so far
  // stay. LogSearch catches com::Error itself, so the progress bar, list and pointer are restored
  // after a reader failure too.
  search.FindMatchingEvents(filtered_, [this](int percent) {
    prgEventLoad->setValue(percent);
    lblScanning->setText(QStringLiteral("Finding matching events ... %1% complete.").arg(percent));
    QApplication::processEvents();
    return !closing_;
  });
  searching_ = false;
  prgEventLoad->setVisible(false);
  showRecords(true);
  QApplication::restoreOverrideCursor();
  QApplication::processEvents();
}
