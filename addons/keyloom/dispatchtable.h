// The add-on's interface by DISPID, as the module hands it to the loader.
#pragma once

#include "platform/com/dispatchtable.h"

#include <vector>

namespace keyloom {

std::vector<platform::com::ClassDispatch> dispatchTables();

}  // namespace keyloom
