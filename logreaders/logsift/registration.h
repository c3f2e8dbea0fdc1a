// Self-registration of the Logsift module in the class registry.
#pragma once

#include "platform/status.h"

#include <QString>

namespace logsift {

inline constexpr const char* kTypeLibId = "{C80CBA60-1C7E-46C4-8BC2-C8DFE1A03FC7}";
inline constexpr const char* kControlClsid = "{C80CBA63-1C7E-46C4-8BC2-C8DFE1A03FC7}";
inline constexpr const char* kPropPageClsid = "{C80CBA64-1C7E-46C4-8BC2-C8DFE1A03FC7}";
// OLEMISC_SETCLIENTSITEFIRST, INVISIBLEATRUNTIME, ACTIVATEWHENVISIBLE,
// INSIDEOUT, CANTLINKINSIDE, RECOMPOSEONRESIZE.
inline constexpr quint32 kControlMiscStatus = 0x20591;

// S_OK, SELFREG_E_TYPELIB, SELFREG_E_CLASS.
platform::HRESULT registerServer(const QString& modulePath);
platform::HRESULT unregisterServer();

}  // namespace logsift
