// The Unitscope module: the picker's class factory, its dispatch table and
// its self-registration, which the automation layer loads with QPluginLoader.
#include "addons/unitscope/dispatchtable.h"
#include "addons/unitscope/oupicker.h"
#include "platform/com/factory.h"

#include <QObject>

class UnitscopeModule : public QObject, public platform::com::FactoryModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  UnitscopeModule() : FactoryModule({platform::com::factoryOf<OUPicker>(unitscope::dispatchTables().front().table)}) {}
};

#include "module.moc"
