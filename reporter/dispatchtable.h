// _Reporter by DISPID, as the engine's local server carries it: the members
// in the interface's order, which clients bind by.
#pragma once

#include "platform/com/dispatchtable.h"

namespace reporter {

platform::com::DispatchTable reporterDispatch();

}  // namespace reporter
