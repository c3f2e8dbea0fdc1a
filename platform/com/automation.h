// How code gets an automation object: by ProgID or class identifier from the
// class registry, or by a path through a registered GetObject provider.
// Failures raise com::Error.
#pragma once

#include "platform/export.h"
#include "platform/com/error.h"
#include "platform/com/object.h"

#include <functional>

namespace platform::com {

// A new object of the class registered under progId (or "{clsid}").
//   CO_E_CLASSSTRING       unknown or malformed ProgID
//   REGDB_E_CLASSNOTREG    no server registered for the class
//   E_ACCESSDENIED         an in-process server outside the plug-in folders
//   CO_E_SERVER_EXEC_FAILURE  a module or server executable that cannot be
//                          loaded or started, or that does not serve the class
CORVANA_PLATFORM_EXPORT Object CreateObject(const QString& progId);
CORVANA_PLATFORM_EXPORT Object CreateObjectByClsid(const QString& clsid);

// GetObject(path): the provider registered for the path's scheme (the text
// before the first ':', e.g. "WinNT", "LDAP") binds it; MK_E_SYNTAX when no
// provider takes the scheme.
using GetObjectProvider = std::function<Object(const QString& path)>;
CORVANA_PLATFORM_EXPORT void registerGetObjectProvider(const QString& scheme, GetObjectProvider provider);
CORVANA_PLATFORM_EXPORT Object GetObject(const QString& path);

}  // namespace platform::com
