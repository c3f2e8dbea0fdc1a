// What the log viewer's filter keeps and how a record is tested against it:
// the filter variables (written by the filter window), the match test, the
// channel query that narrows a search, and the records a search keeps.
#pragma once

#include "console/logs-reports-ui/logreader.h"

#include <QDateTime>
#include <QString>

// The viewer's public filter variables; an empty text, a mask of 0 and an
// event ID of -1 set no condition.
struct EventFilter {
  bool FilterEnabled = false;
  bool FilterByDateTime = false;
  QDateTime FilterBeginDate, FilterEndDate;   // both ends included
  qint32 FilterTypeMask = 0;                  // Information 1, Warning 2, Error 4, Failure Audit 8, Success Audit 16
  QString FilterSource, FilterCategory, FilterUser, FilterComputer;
  qint32 FilterEventID = -1;
};

// One record of a filtered result, its time already in display form.
struct FilteredEventRecord {
  QString DateAndTime, TypeOfEvent, Source, Category, User, Computer;
  qint32 EventID = 0;
  QString Description;
};

namespace eventfilter {

// The type bit of a type text (trimmed, upper-cased); 0 for any other type.
qint32 typeBit(const QString& typeOfEvent);
// The match test on the fields of a record as the reader gives them (the
// description is not tested).
bool EventMatchesFilter(const EventFilter& f, const ReaderRecord& r);
// The channel query for a search of a log of that type: the source (not on
// the Security log) and the event ID, or "*". The source goes in with its
// quotes and ampersands as XML references, so that it stays one value.
QString BuildFilterQuery(const EventFilter& f, qint32 logType);
// A result record from the fields read.
FilteredEventRecord recordOf(const ReaderRecord& r);

}  // namespace eventfilter
