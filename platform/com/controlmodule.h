// A module that serves one ActiveX control and its property page: makes
// either by CLSID (the page is a widget, so only a program with windows gets
// one) and answers with the control's own dispatch tables and registration.
//
//   class WidgetModule : public QObject, public platform::com::ControlModule {
//     Q_OBJECT
//     Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
//     Q_INTERFACES(platform::com::Module)
//   public:
//     WidgetModule() : ControlModule({widget::kControlClsid, newControl<CWidgetCtrl>, widget::kPropPageClsid,
//                                     newControl<CWidgetPropPage>, widget::dispatchTables,
//                                     widget::registerServer, widget::unregisterServer}) {}
//   };
#pragma once

#include "platform/export.h"
#include "platform/com/module.h"

namespace platform::com {

struct ControlServer {
  const char* controlClsid;
  QObject* (*newControl)();
  const char* propPageClsid;
  QObject* (*newPropPage)();
  std::vector<ClassDispatch> (*dispatchTables)();
  HRESULT (*registerServer)(const QString& modulePath);
  HRESULT (*unregisterServer)();
};

// A new T, as ControlServer makes its classes.
template <typename T>
QObject* newControl() {
  return new T;
}

class CORVANA_PLATFORM_EXPORT ControlModule : public Module {
public:
  explicit ControlModule(const ControlServer& server) : server_(server) {}
  QObject* createInstance(const QString& clsid) override;
  std::vector<ClassDispatch> dispatchTables() const override { return server_.dispatchTables(); }
  HRESULT registerServer(const QString& modulePath) override { return server_.registerServer(modulePath); }
  HRESULT unregisterServer() override { return server_.unregisterServer(); }

private:
  ControlServer server_;
};

}  // namespace platform::com
