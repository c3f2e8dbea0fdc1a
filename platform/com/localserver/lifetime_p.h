// When a local server's process ends: once its client has let go of the
// object (or ended) and no object holds the process (CoAddRefServerProcess).
#pragma once

#include "platform/private.h"

namespace platform::com::lifetime {

// The client released its object or ended: the process ends now, or with
// its last hold.
CORVANA_PLATFORM_EXPORT void clientLeft();
// Whether an object holds the process.
CORVANA_PLATFORM_EXPORT bool held();

}  // namespace platform::com::lifetime
