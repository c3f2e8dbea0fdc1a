// ELWrapper2's interface by DISPID, as the local server's class factory
// carries it.
#pragma once

#include "platform/com/dispatchtable.h"

namespace spanlog {

platform::com::DispatchTable elWrapper2Dispatch();

}  // namespace spanlog
