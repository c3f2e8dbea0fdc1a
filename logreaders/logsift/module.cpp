// The Logsift module: the class factory, the dispatch table and the
// self-registration the automation layer loads with QPluginLoader.
#include "logreaders/logsift/dispatchtable.h"
#include "logreaders/logsift/logsift.h"
#include "logreaders/logsift/registration.h"
#include "platform/com/classregistry.h"
#include "platform/com/module.h"

#include <QApplication>
#include <QObject>

class LogsiftModule : public QObject, public platform::com::Module {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  QObject* createInstance(const QString& clsid) override {
    const QString id = platform::com::canonicalClsid(clsid);
    if (id == QLatin1String(logsift::kControlClsid)) return new CLogsiftCtrl;
    // The property page is a widget: only a program with windows can have one.
    if (id == QLatin1String(logsift::kPropPageClsid) && qobject_cast<QApplication*>(QCoreApplication::instance())) return new CLogsiftPropPage;
    return nullptr;
  }
  std::vector<platform::com::ClassDispatch> dispatchTables() const override { return logsift::dispatchTables(); }
  platform::HRESULT registerServer(const QString& modulePath) override { return logsift::registerServer(modulePath); }
  platform::HRESULT unregisterServer() override { return logsift::unregisterServer(); }
};

#include "module.moc"
