/*
 * Maps a report format number to a new writer bound to the engine; the caller owns it, and a
 * format without a case gives a null pointer to test for.
 */
#include "reporter/writers.h"

#include "reporter/cvr_text.h"
#include "reporter/engine.h"
#include "reporter/html-writer/cvr_html.h"
#include "reporter/mdb-writer/cvr_mdb.h"

#include "platform/com/error.h"

namespace reporter {

// Leaves by exception, so a caller gets no bool.
bool CVR_CSV::Report() {
  throw platform::com::Error::with(kErrNotImplemented, QStringLiteral("Requested functionality is not yet implemented"),
                                   QStringLiteral("CorvanaReporter.CVR_CSV"));
}

std::unique_ptr<_IReporter> newWriter(Engine& engine, qint32 reportFormat) {
  switch (reportFormat) {
    case ROS_HTML: return std::make_unique<CVR_HTML>(engine);
    case ROS_MDB: return newCVR_MDB(engine);
    case ROS_PLAIN_TEXT: return std::make_unique<CVR_Text>(engine);
    default: return nullptr;
  }
}

}  // namespace reporter
