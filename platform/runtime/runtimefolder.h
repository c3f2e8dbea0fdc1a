// The per-user runtime folder (XDG_RUNTIME_DIR) that Qt and the local
// servers' sockets expect. A session without one (a service, a container, a
// remote shell) gets a private folder under the temporary folder, so programs
// do not complain about it at every start.
#pragma once

#include "platform/export.h"

namespace platform::runtime {

// Sets XDG_RUNTIME_DIR to <temp>/corvana-runtime-<uid> (made with mode 0700)
// when it is unset. A folder of that name that is not ours and private is not
// used. Call before the application object is made.
CORVANA_PLATFORM_EXPORT void ensureRuntimeFolder();

}  // namespace platform::runtime
