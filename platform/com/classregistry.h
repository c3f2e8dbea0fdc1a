// The class registry: HKEY_CLASSES_ROOT of this computer's registry in the
// world. A class is registered as
//   <ProgID>\CLSID = {clsid}                    (and <VersionIndependentProgID>\CLSID, \CurVer)
//   CLSID\{clsid} = description, \ProgID, \VersionIndependentProgID, \TypeLib
//   CLSID\{clsid}\InprocServer32 = library path, ThreadingModel   (in-process), or
//   CLSID\{clsid}\LocalServer32 = executable path                   (local server)
//   TypeLib\{libid}\<version> = type library name, \0\linux64 = server path
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

struct QMetaObject;

namespace platform::com {

enum class ServerKind { InProcess, Local };

struct CORVANA_PLATFORM_EXPORT ClassRegistration {
  QString clsid;                      // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
  QString progId;
  QString versionIndependentProgId;   // optional
  QString description;
  ServerKind kind = ServerKind::InProcess;
  QString serverPath;
  QString threadingModel = QStringLiteral("Apartment");
  QString typeLib;                    // LIBID, optional
  QString typeLibVersion = QStringLiteral("1.0");
  QString typeLibName;
};

// A class's registration from its Q_CLASSINFO entries "CLSID", "ProgID" and,
// when present, "VersionIndependentProgID", "Description", "TypeLib",
// "TypeLibVersion", "TypeLibName".
CORVANA_PLATFORM_EXPORT ClassRegistration registrationOf(const QMetaObject* cls, ServerKind kind, const QString& serverPath);

// Writes the class's entries. S_OK; SELFREG_E_CLASS for a malformed CLSID or
// ProgID or a registry failure; SELFREG_E_TYPELIB when only the type library
// entries fail.
CORVANA_PLATFORM_EXPORT HRESULT registerClass(const ClassRegistration& reg);
// Removes the class's CLSID key, its ProgIDs (when they still name this
// class) and its type library key. S_OK (also when nothing was registered)
// or SELFREG_E_CLASS.
CORVANA_PLATFORM_EXPORT HRESULT unregisterClass(const ClassRegistration& reg);

// The CLSID registered for progId; a CLSID in braces is given back as it is.
// S_OK, CO_E_CLASSSTRING (unknown or malformed), REGDB_E_CLASSNOTREG (no
// world open).
CORVANA_PLATFORM_EXPORT HRESULT CLSIDFromProgID(const QString& progId, QString& clsid);

// The canonical "{XXXXXXXX-...}" form of a CLSID, or empty when malformed.
CORVANA_PLATFORM_EXPORT QString canonicalClsid(const QString& clsid);

struct CORVANA_PLATFORM_EXPORT ClassServer {
  ServerKind kind = ServerKind::InProcess;
  QString path;
  QString threadingModel;
};
// Where the class is served: the in-process server when both are registered.
// S_OK, REGDB_E_CLASSNOTREG, CO_E_CLASSSTRING (malformed CLSID).
CORVANA_PLATFORM_EXPORT HRESULT classServer(const QString& clsid, ClassServer& out);

}  // namespace platform::com
