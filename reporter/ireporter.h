// _IReporter: the interface every report writer implements. The run sets
// ReportObjects to the ten per-type collections and calls Report, which
// writes the whole report (its result is not read).
#pragma once

#include "reporter/typecollections.h"

#include <memory>

namespace reporter {

class Engine;

class _IReporter {
public:
  virtual ~_IReporter() = default;

  // ReportObjects: stored by the writer and handed back.
  void setReportObjects(std::shared_ptr<TypeCollections> colObjects) { ReportObjects_ = std::move(colObjects); }
  const std::shared_ptr<TypeCollections>& ReportObjects() const { return ReportObjects_; }

  virtual bool Report() = 0;

protected:
  std::shared_ptr<TypeCollections> ReportObjects_;
};

// The writer the run makes for a ReportFormat: 0 the HTML page, 1 the report
// database, 2 the text file; nullptr for any other value. Making the
// database writer can raise com::Error.
std::unique_ptr<_IReporter> newWriter(Engine& engine, qint32 reportFormat);

}  // namespace reporter
