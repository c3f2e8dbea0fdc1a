// Private to the LSA family: what an open policy holds, and the steps every
// call on a policy takes.
#pragma once

#include "platform/private.h"
#include "platform/lsa/policy.h"
#include "platform/world/internal.h"

#include <QString>

namespace platform::lsa {

struct CORVANA_PLATFORM_INTERNAL_EXPORT PolicyHandle {
  world::Target target;   // the computer the policy was opened on
  QString computer;
  quint32 access = 0;
};

// Records the call, then answers STATUS_INVALID_HANDLE for a closed policy,
// STATUS_ACCESS_DENIED when the policy was opened without every bit of needed,
// or the fault injected for the call on the policy's computer.
CORVANA_PLATFORM_INTERNAL_EXPORT NTSTATUS beginCall(const Policy& policy, quint32 needed, const char* call);

// The NTSTATUS for a Win32 error (STATUS_UNSUCCESSFUL for one without a match);
// an injected fault at or above 0x80000000 is an NTSTATUS already.
CORVANA_PLATFORM_INTERNAL_EXPORT NTSTATUS ntStatusFromWin(Status error);

// Runs body, answering STATUS_DEVICE_BUSY when another program holds the
// world's write lock too long and STATUS_INTERNAL_DB_ERROR when the world fails otherwise.
template <typename F>
NTSTATUS guarded(F&& body);

}  // namespace platform::lsa

#include "platform/world/internal.h"

template <typename F>
platform::lsa::NTSTATUS platform::lsa::guarded(F&& body) {
  return world::guarded<NTSTATUS>(std::forward<F>(body), STATUS_INTERNAL_DB_ERROR, STATUS_DEVICE_BUSY);
}
