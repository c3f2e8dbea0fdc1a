#include "console/logs-reports-ui/logsearch.h"

#include "platform/com/error.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint32 kElementArraySize = 40;
// Records read between two progress reports, and per exchange with the reader.
constexpr qint32 kProgressStep = 250;

int percentOf(qint32 done, qint32 total) {
  return total <= 0 ? 100 : int(std::lround(double(done) / double(total) * 100.0));
}

// Keeps the result's growth as the window's array grows: doubling from 500.
void keep(std::vector<FilteredEventRecord>& result, FilteredEventRecord record) {
  if (result.size() == result.capacity()) result.reserve(std::max<size_t>(500, result.size() * 2));
  result.push_back(std::move(record));
}

// Places the fetcher at the scanner's matching record r and reads it again,
// whole. A record that cannot be read again enters the result empty.
void refetch(LogReader& f, const std::function<void()>& place, qint32 r, qint32& next,
             std::vector<FilteredEventRecord>& result) {
  ReaderRecord full;
  try {
    place();
    f.ViewNextLogRecord(full);
    next = r + 1;
  } catch (const platform::com::Error&) {
    next = 0;
  }
  keep(result, eventfilter::recordOf(full));
}

// Reads the scanner's matching record r again, whole, with the fetcher.
void fetchOne(LogReader& f, qint32 r, qint32& next, std::vector<FilteredEventRecord>& result) {
  refetch(f, [&] { if (r != next) f.setCurrentRecordNumber(r); }, r, next, result);
}

// Reads the scanner's matching record again, whole, by its event record number.
void fetchByRecordId(LogReader& f, qint32 recordId, qint32 r, qint32& next, std::vector<FilteredEventRecord>& result) {
  refetch(f, [&] {
    f.CloseLog();
    f.setQueryString(QStringLiteral("*[System[(EventRecordID = %1)]]").arg(recordId));
    f.OpenLog();
  }, r, next, result);
}

// Reads the scanner's matching records again, whole, with the fetcher: each
// placed and read, all in one exchange with the reader; what that did not
// reach (a step failed) is read one by one.
void fetchMatches(LogReader& f, const std::vector<qint32>& positions, qint32& next,
                  std::vector<FilteredEventRecord>& result) {
  size_t done = 0;
  if (!positions.empty()) {
    try {
      const LogReader::Records got = f.ViewRecordsAt(positions, next);
      for (; done < got.records.size(); ++done) keep(result, eventfilter::recordOf(got.records[done]));
      if (got.failure) next = 0;
    } catch (const platform::com::Error&) {
      next = 0;
    }
  }
  for (; done < positions.size(); ++done) fetchOne(f, positions[done], next, result);
}

}  // namespace

LogSearch::LogSearch(const LogReader& windowReader, const EventFilter& filter) : window_(windowReader), filter_(filter) {}

LogReader LogSearch::newReader(const QString& query, bool lookupDescription, bool recordAccountInfo) const {
  LogReader r = LogReader::create();
  r.setServerName(window_.ServerName());
  r.setLogType(window_.LogType());
  const QString file = window_.EVTFileName();
  if (!file.isEmpty()) r.setEVTFileName(file);
  r.setSeekMostRecent(window_.SeekMostRecent());
  r.setRemoveCRLF(window_.RemoveCRLF());
  r.setReadingBackup(window_.ReadingBackup());
  r.setTransformAuditSuccessFailure(window_.TransformAuditSuccessFailure());
  r.setTransformKeywordOpcode(window_.TransformKeywordOpcode());
  r.setTransformUser(window_.TransformUser());
  r.setElementArraySize(kElementArraySize);
  r.setLookupDescription(lookupDescription);
  r.setRecordAccountInfo(recordAccountInfo);
  r.setQueryString(query);
  return r;
}

void LogSearch::FindMatchingEvents(std::vector<FilteredEventRecord>& result, const Progress& progress) {
  result.clear();
  result.reserve(500);
  try {
    if (window_.IsEVTX() || window_.RemoteMachineVista()) searchWithQuery(result, progress);
    else scanAndFetch(result, progress);
  } catch (const platform::com::Error&) {
    // The reader failed part-way: the records found so far stay.
  }
}

void LogSearch::searchWithQuery(std::vector<FilteredEventRecord>& result, const Progress& progress) {
  LogReader q = newReader(eventfilter::BuildFilterQuery(filter_, window_.LogType()), true, true);
  if (!q.OpenLog()) return;
  // The whole log's count, not the query's: the search may end below 100 %.
  const qint32 total = q.TotalLogEntries();
  for (qint32 r = 0; r < total;) {
    const LogReader::Records batch = q.ViewNextLogRecords(std::min(kProgressStep, total - r));
    for (const ReaderRecord& rec : batch.records)
      if (eventfilter::EventMatchesFilter(filter_, rec)) keep(result, eventfilter::recordOf(rec));
    r += qint32(batch.records.size());
    if (batch.failure) throw *batch.failure;
    if (batch.ended || batch.records.empty()) break;
    if (progress && !progress(percentOf(r, total))) break;
  }
  q.CloseLog();
}

void LogSearch::scanAndFetch(std::vector<FilteredEventRecord>& result, const Progress& progress) {
  LogReader s = newReader(QStringLiteral("*"), false, !filter_.FilterUser.isEmpty());
  LogReader f = newReader(QStringLiteral("*"), true, true);
  if (!s.OpenLog() || !f.OpenLog()) return;
  s.setCurrentRecordNumber(1);
  f.setCurrentRecordNumber(1);
  // A saved .evt file read through the channel reader is fetched again by its
  // event record number; every other log by its position in the reading
  // order, which the classic control seeks to.
  const bool byRecordId = s.VistaDetected() && s.ReadingBackup() && !s.IsEVTX();
  // The scanner reads a batch of records per exchange with the reader, or
  // one at a time when the fetcher needs the scanner's record number.
  const qint32 batchSize = byRecordId ? 1 : kProgressStep;
  const qint32 total = s.TotalLogEntries();
  qint32 next = 1;   // the position the fetcher reads next without seeking
  for (qint32 r = 0; r < total;) {
    const LogReader::Records batch = s.ViewNextLogRecords(std::min(batchSize, total - r));
    std::vector<qint32> matches;
    for (const ReaderRecord& rec : batch.records) {
      ++r;
      if (eventfilter::EventMatchesFilter(filter_, rec)) matches.push_back(r);
    }
    if (byRecordId) {
      for (qint32 m : matches) fetchByRecordId(f, s.CurrentRecordNumber(), m, next, result);
    } else {
      fetchMatches(f, matches, next, result);
    }
    if (batch.failure) throw *batch.failure;
    if (batch.ended || batch.records.empty()) break;
    if ((r % kProgressStep == 0 || r == total) && progress && !progress(percentOf(r, total))) break;
  }
  s.CloseLog();
  f.CloseLog();
}
