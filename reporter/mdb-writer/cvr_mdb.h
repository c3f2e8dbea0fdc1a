// CVR_MDB: the report database writer, made by the run when ReportFormat is
// 1 (and by the ReportFormat setter, which keeps it unused).
#pragma once

#include "reporter/ireporter.h"

#include <memory>

namespace reporter {

class Engine;

// A new database writer; raises com::Error when it cannot be made.
std::unique_ptr<_IReporter> newCVR_MDB(Engine& engine);

}  // namespace reporter
