// One page of the log viewer: up to ten records from a start position, read
// by the classic path (the classic control's positions), the channel path
// (a seek in the query's result, or an event record number query for a saved
// .evt file read through the channel reader), or taken from the filtered
// result.
#include "console/logs-reports-ui/frmlogview.h"

#include "console/logs-reports-ui/eventlist.h"
#include "console/logs-reports-ui/hourglass.h"
#include "platform/com/error.h"
#include "console/core/unscramble.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeView>

namespace com = platform::com;

namespace {

constexpr int kMaxClassicReads = 20;

// Runs one step of a page fetch; a failing reader call ends only that step.
template <typename Step>
void passingOver(Step step) {
  try {
    step();
  } catch (const com::Error&) {
    // The page shows what could be read.
  }
}

}  // namespace

namespace {

EventRow rowOf(const FilteredEventRecord& f, qint32 number) {
  EventRow row;
  row.DateAndTime = f.DateAndTime;
  row.Icon = iconForType(f.TypeOfEvent);
  row.Source = f.Source;
  row.Category = f.Category;
  row.EventID = QString::number(f.EventID);
  row.User = f.User;
  row.Computer = f.Computer;
  row.Description = f.Description;
  row.Number = QString::number(number);
  return row;
}

}  // namespace

void frmLogView::addRow(const ReaderRecord& r, qint32 number) { rows().append(rowOf(eventfilter::recordOf(r), number)); }

void frmLogView::showRecords(bool visible, const QString& scanningText) {
  lvEvents->setVisible(visible);
  txtDescription->setVisible(visible);
  lblScanning->setText(scanningText);
  lblScanning->setVisible(!visible);
}

void frmLogView::FetchEVTEvents(qint32 StartingRecord) {
  Working working(*this);
  txtDescription->clear();
  blnBusy = true;
  rows().clear();
  {
    Hourglass pointer;
    bool newestFirst = true;
    if (!FilterEnabled) {
      passingOver([&] { reader_.setCurrentRecordNumber(StartingRecord); });
      passingOver([&] { newestFirst = reader_.SeekMostRecent(); });
      showRecords(true);
      QApplication::processEvents();
      bool channelPath = false;
      passingOver([&] { channelPath = reader_.VistaDetected() && (reader_.ReadingBackup() || reader_.RemoteMachineVista()); });
      if (channelPath) fetchChannelPage(StartingRecord);
      else fetchClassicPage(StartingRecord, newestFirst);
    } else {
      fetchFilteredPage(StartingRecord);
    }
  }
  blnBusy = false;
  if (rows().count() > 0) {
    lvEvents->setCurrentIndex(rows().index(0, 0));
    ClickActiveEvent();
  }
}

void frmLogView::fetchClassicPage(qint32 StartingRecord, bool newestFirst) {
  passingOver([&] {
    ReaderRecord r;
    for (int added = 0; added < kMaxClassicReads; ++added) {
      if (!reader_.ViewNextLogRecord(r)) return;
      const qint32 n = reader_.CurrentRecordNumber();
      // Newest first the control's number is the position of the record just
      // read; oldest first the position of the next one.
      if (n >= StartingRecord + (newestFirst ? 10 : 11)) return;
      addRow(r, newestFirst ? n : n - 1);
    }
  });
}

void frmLogView::fetchChannelPage(qint32 StartingRecord) {
  passingOver([&] {
    reader_.setTransformAuditSuccessFailure(true);
    reader_.setTransformUser(true);
    reader_.setTransformKeywordOpcode(true);
    if (reader_.IsEVTX()) {
      reader_.SeekVista(StartingRecord - 1);
    } else {
      // A saved .evt file: the result starts after the record numbered
      // first + StartingRecord - 2.
      const qint32 first = modMain::GetFirstEvtxRecordNumber(reader_.EVTFileName(), logName(reader_.LogType()));
      reader_.CloseLog();
      reader_.setQueryString(QStringLiteral("*[System[(EventRecordID > %1)]]").arg(qint64(StartingRecord) + first - 2));
      reader_.OpenLog();
    }
    ReaderRecord r;
    for (int added = 0; added < logpaging::kPageSize; ++added) {
      if (!reader_.ViewNextLogRecord(r)) return;
      addRow(r, reader_.CurrentRecordNumber());
    }
  });
}

void frmLogView::fetchFilteredPage(qint32 StartingRecord) {
  const qint32 count = qint32(filtered_.size());
  for (qint32 i = 0; i < logpaging::kPageSize; ++i) {
    const qint32 q = StartingRecord + i;
    if (q > count) {
      if (i == 0 && count >= logpaging::kPageSize)
        showRecords(false, QStringLiteral("You have scrolled past all the filtered records.  Please scroll up."));
      return;
    }
    showRecords(true);
    QApplication::processEvents();
    rows().append(rowOf(filtered_[size_t(q - 1)], q));
  }
}
