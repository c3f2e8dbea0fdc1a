// Faults set by tests at run time, beside the ones a fixture lists: a call
// on a computer answers a code, a number of times or until cleared.
#pragma once

#include "platform/private.h"
#include "platform/status.h"

#include <QString>

namespace platform::world {

// call on computer ("" for every computer) answers code, count times (0:
// every time until cleared).
CORVANA_PLATFORM_INTERNAL_EXPORT void injectFault(const char* call, const QString& computer, Status code, int count);
CORVANA_PLATFORM_INTERNAL_EXPORT void clearFaults();

}  // namespace platform::world
