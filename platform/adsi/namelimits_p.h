// Private to platform/adsi: the directory server's limits on naming values.
// The server refuses a value that breaks them when the object is committed
// (SetInfo, or MoveHere for a new relative name), and nothing is written.
#pragma once

#include "platform/private.h"
#include "platform/adsi/node_p.h"

namespace platform::adsi {

// HRESULT_CONSTRAINT_VIOLATION when a value of the attribute is longer than
// the server allows (cn and name: 64 characters, sAMAccountName: 256) or
// holds a NUL; S_OK otherwise and for attributes without limits.
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT checkNameLimits(const QString& attribute, const Values& values);

}  // namespace platform::adsi
