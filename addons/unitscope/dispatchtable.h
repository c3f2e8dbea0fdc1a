// The picker's interface by DISPID, as the module hands it to the loader.
#pragma once

#include "platform/com/dispatchtable.h"

#include <vector>

namespace unitscope {

std::vector<platform::com::ClassDispatch> dispatchTables();

}  // namespace unitscope
