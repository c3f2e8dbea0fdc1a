// The interface an in-process automation server (a shared library loaded with
// QPluginLoader) exports: a class factory plus its self-registration.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QObject>
#include <QString>
#include <QtPlugin>

namespace platform::com {

class CORVANA_PLATFORM_EXPORT Module {
public:
  virtual ~Module() = default;
  // A new instance of the class with this CLSID ("{...}"), or nullptr when the
  // module does not serve it. The caller owns the object.
  virtual QObject* createInstance(const QString& clsid) = 0;
  // Writes the module's classes into HKEY_CLASSES_ROOT; modulePath is where the
  // library was loaded from. S_OK, SELFREG_E_TYPELIB or SELFREG_E_CLASS.
  virtual HRESULT registerServer(const QString& modulePath) = 0;
  virtual HRESULT unregisterServer() = 0;
};

}  // namespace platform::com

#define CORVANA_COM_MODULE_IID "org.corvana.com.Module/1.0"
Q_DECLARE_INTERFACE(platform::com::Module, CORVANA_COM_MODULE_IID)
