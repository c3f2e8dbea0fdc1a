// Self-registration of the Lanbridge module in the class registry.
#pragma once

#include "platform/status.h"

#include <QString>

namespace lanbridge {

inline constexpr const char* kTypeLibId = "{96359FA0-5610-46AB-BAF8-B6E5922CACD2}";
inline constexpr const char* kControlClsid = "{96359FA3-5610-46AB-BAF8-B6E5922CACD2}";
inline constexpr const char* kPropPageClsid = "{96359FA4-5610-46AB-BAF8-B6E5922CACD2}";
inline constexpr const char* kControlProgId = "LANBRIDGE.LanbridgeCtrl.1";
inline constexpr const char* kPropPageProgId = "LANBRIDGE.LanbridgePropPage.1";
// Miscellaneous status of the control (RECOMPOSEONRESIZE, CANTLINKINSIDE,
// INSIDEOUT, ACTIVATEWHENVISIBLE, INVISIBLEATRUNTIME, SETCLIENTSITEFIRST).
inline constexpr quint32 kControlMiscStatus = 0x20591;

// Registers the type library, the control class and the property page class
// served by the module at modulePath. S_OK, SELFREG_E_TYPELIB, SELFREG_E_CLASS.
platform::HRESULT registerServer(const QString& modulePath);
// Removes those registrations. S_OK, SELFREG_E_TYPELIB, SELFREG_E_CLASS.
platform::HRESULT unregisterServer();

}  // namespace lanbridge
