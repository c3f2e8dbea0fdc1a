// The Lanbridge module: the class factory, the dispatch table and the
// self-registration the automation layer loads with QPluginLoader.
#include "netcontrol/aboutbox.h"
#include "netcontrol/dispatchtable.h"
#include "netcontrol/lanbridge.h"
#include "netcontrol/registration.h"
#include "platform/com/classregistry.h"
#include "platform/com/module.h"

#include <QApplication>
#include <QObject>

class LanbridgeModule : public QObject, public platform::com::Module {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  QObject* createInstance(const QString& clsid) override {
    const QString id = platform::com::canonicalClsid(clsid);
    if (id == QLatin1String(lanbridge::kControlClsid)) return new CLanbridgeCtrl;
    // The property page is a widget: only a program with windows can have one.
    if (id == QLatin1String(lanbridge::kPropPageClsid) && qobject_cast<QApplication*>(QCoreApplication::instance()))
      return new CLanbridgePropPage;
    return nullptr;
  }
  std::vector<platform::com::ClassDispatch> dispatchTables() const override { return lanbridge::dispatchTables(); }
  platform::HRESULT registerServer(const QString& modulePath) override { return lanbridge::registerServer(modulePath); }
  platform::HRESULT unregisterServer() override { return lanbridge::unregisterServer(); }
};

#include "module.moc"
