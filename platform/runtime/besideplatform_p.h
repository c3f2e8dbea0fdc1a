// Parts of the platform that a process loads only when it needs them (the
// widgets, the local-server transport): shared libraries in the folder of
// libcorvana-platform itself.
#pragma once

#include "platform/private.h"

namespace platform::runtime {

// Loads the library FILE_NAME beside libcorvana-platform; null when it cannot
// be loaded. What it installs into the platform as it loads is then in place.
CORVANA_PLATFORM_INTERNAL_EXPORT void* loadBesidePlatform(const char* fileName);

}  // namespace platform::runtime
