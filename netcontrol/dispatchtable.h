// The control's interface by DISPID, as the module hands it to the loader.
#pragma once

#include "platform/com/dispatchtable.h"
#include "platform/com/object.h"

#include <vector>

namespace lanbridge {

// The dispatch tables of the module's classes (the control's; the property
// page binds by name only).
std::vector<platform::com::ClassDispatch> dispatchTables();

// A new control held as an automation object of this process, its table
// declared as the loader declares it: for a program that links the control
// rather than loading its module (tests, benchmarks).
platform::com::Object newControlObject();

}  // namespace lanbridge
