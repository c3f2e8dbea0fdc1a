#include "reporter/mdb-writer/cvr_mdb.h"

namespace reporter {

namespace {

// Until the database writer is built: it takes the objects and writes nothing.
class CVR_MDB : public _IReporter {
public:
  bool Report() override { return false; }
};

}  // namespace

std::unique_ptr<_IReporter> newCVR_MDB(Engine&) { return std::make_unique<CVR_MDB>(); }

}  // namespace reporter
