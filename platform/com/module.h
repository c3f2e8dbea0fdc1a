// The interface an in-process automation server (a shared library loaded with
// QPluginLoader) exports: a class factory, its classes' dispatch tables and
// its self-registration.
#pragma once

#include "platform/export.h"
#include "platform/com/dispatchtable.h"
#include "platform/status.h"

#include <QObject>
#include <QString>
#include <QtPlugin>

#include <vector>

namespace platform::com {

class CORVANA_PLATFORM_EXPORT Module {
public:
  virtual ~Module() = default;
  // A new instance of the class with this CLSID ("{...}"), or nullptr when the
  // module does not serve it. The caller owns the object.
  virtual QObject* createInstance(const QString& clsid) = 0;
  // The dispatch tables of the classes the module serves. The loader
  // declares them when it first loads the module, so that callers bind the
  // members of those classes by DISPID; no module registers them itself.
  virtual std::vector<ClassDispatch> dispatchTables() const = 0;
  // Writes the module's classes into HKEY_CLASSES_ROOT; modulePath is where the
  // library was loaded from. S_OK, SELFREG_E_TYPELIB or SELFREG_E_CLASS.
  virtual HRESULT registerServer(const QString& modulePath) = 0;
  virtual HRESULT unregisterServer() = 0;
};

}  // namespace platform::com

#define CORVANA_COM_MODULE_IID "org.corvana.com.Module/2.0"
Q_DECLARE_INTERFACE(platform::com::Module, CORVANA_COM_MODULE_IID)
