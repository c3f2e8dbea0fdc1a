// The log viewer's search over a whole log: readers of its own, set up like
// the window's reader, read every record (or, for channels and .evtx files,
// every record a query lets through) and keep those the filter matches.
#pragma once

#include "console/logs-reports-ui/eventfilter.h"
#include "console/logs-reports-ui/logreader.h"

#include <functional>
#include <vector>

class LogSearch {
public:
  // progress(percent) runs after every batch of records read; it answers
  // false to stop the search (the window closed).
  using Progress = std::function<bool(int percent)>;

  LogSearch(const LogReader& windowReader, const EventFilter& filter);

  // Fills result (emptied first) in the log's reading order. A failing
  // reader ends the search; what was found so far stays.
  void FindMatchingEvents(std::vector<FilteredEventRecord>& result, const Progress& progress);

private:
  LogReader newReader(const QString& query, bool lookupDescription, bool recordAccountInfo) const;
  void searchWithQuery(std::vector<FilteredEventRecord>& result, const Progress& progress);
  void scanAndFetch(std::vector<FilteredEventRecord>& result, const Progress& progress);

  const LogReader& window_;
  const EventFilter& filter_;
};
