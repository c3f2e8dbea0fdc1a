/*
 * Ties Keyloom's Qt meta-object to two DISPIDs and the method names they stand for, as the one
 * class entry given out.
 */
#include "addons/keyloom/dispatchtable.h"

#include "addons/keyloom/keyloom.h"

namespace {

using platform::com::DispatchEntry;

// _Keyloom, in type-library order.
constexpr DispatchEntry kKeyloomDispatch[] = {
    {0x60030000, "GetMenuName"},
    {0x60030002, "InitAddOn"},
};

}  // namespace

namespace keyloom {

std::vector<platform::com::ClassDispatch> dispatchTables() { return {{&Keyloom::staticMetaObject, kKeyloomDispatch}}; }

}  // namespace keyloom
