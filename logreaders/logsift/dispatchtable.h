// The control's interface by DISPID, as the module hands it to the loader.
#pragma once

#include "platform/com/dispatchtable.h"

#include <vector>

namespace logsift {

// The dispatch tables of the module's classes (the control's; the property
// page binds by name only).
std::vector<platform::com::ClassDispatch> dispatchTables();

}  // namespace logsift
