// Class factories of a server: the classes it serves, how to make each, the
// dispatch table of each, and their self-registration. In-process modules and
// local servers both list their classes this way:
//
//   class WidgetModule : public QObject, public platform::com::FactoryModule {
//     Q_OBJECT
//     Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
//     Q_INTERFACES(platform::com::Module)
//   public:
//     WidgetModule() : FactoryModule({platform::com::factoryOf<CWidgetCtrl>(kWidgetDispatch)}) {}
//   };
#pragma once

#include "platform/export.h"
#include "platform/com/classregistry.h"
#include "platform/com/module.h"

#include <QObject>

#include <span>
#include <vector>

namespace platform::com {

struct CORVANA_PLATFORM_EXPORT ClassFactory {
  const QMetaObject* metaObject;   // with Q_CLASSINFO "CLSID" and "ProgID"
  QObject* (*create)();
  DispatchTable dispatch;          // empty when the class binds by name only
};

template <typename T>
ClassFactory factoryOf(DispatchTable dispatch = {}) {
  return {&T::staticMetaObject, []() -> QObject* { return new T; }, dispatch};
}

// The dispatch tables the classes carry.
CORVANA_PLATFORM_EXPORT std::vector<ClassDispatch> dispatchTablesOf(std::span<const ClassFactory> classes);

// A new instance of the class with clsid, or nullptr when none of classes is it.
CORVANA_PLATFORM_EXPORT QObject* createInstance(std::span<const ClassFactory> classes, const QString& clsid);
// Registers (or removes) every class as served from serverPath; the first
// failure's code, or S_OK.
CORVANA_PLATFORM_EXPORT HRESULT registerClasses(std::span<const ClassFactory> classes, ServerKind kind, const QString& serverPath);
CORVANA_PLATFORM_EXPORT HRESULT unregisterClasses(std::span<const ClassFactory> classes, ServerKind kind);

// A Module made of class factories.
class CORVANA_PLATFORM_EXPORT FactoryModule : public Module {
public:
  explicit FactoryModule(std::vector<ClassFactory> classes) : classes_(std::move(classes)) {}
  QObject* createInstance(const QString& clsid) override;
  std::vector<ClassDispatch> dispatchTables() const override;
  HRESULT registerServer(const QString& modulePath) override;
  HRESULT unregisterServer() override;

private:
  std::vector<ClassFactory> classes_;
};

}  // namespace platform::com
