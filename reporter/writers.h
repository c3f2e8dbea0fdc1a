// The writers the run never makes, kept for clients that name them:
// CVR_CSV, whose Report raises "not yet implemented", and CVR_XML, whose
// Report writes nothing.
#pragma once

#include "reporter/ireporter.h"

namespace reporter {

class CVR_CSV : public _IReporter {
public:
  bool Report() override;
};

class CVR_XML : public _IReporter {
public:
  bool Report() override { return false; }
};

}  // namespace reporter
