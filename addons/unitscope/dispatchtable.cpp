/*
 * Ties the picker's DISPIDs to its member names, so that a caller holding just the number, such as
 * 0x68030004, reaches OUName.
 */
#include "addons/unitscope/dispatchtable.h"

#include "addons/unitscope/oupicker.h"

namespace {

using platform::com::DispatchEntry;

// _OUPicker, in type-library order.
constexpr DispatchEntry kOUPickerDispatch[] = {
    {0x68030004, "OUName"}, {0x68030003, "OUPath"},       {0x68030002, "ApplicationName"},
    {0x68030001, "PDC"},    {0x60030005, "LoadOUPicker"}, {0x68030000, "Domain"},
};

}  // namespace

namespace unitscope {

std::vector<platform::com::ClassDispatch> dispatchTables() { return {{&OUPicker::staticMetaObject, kOUPickerDispatch}}; }

}  // namespace unitscope
