// The Keyloom module: the add-on's class factory, its dispatch table and its
// self-registration, which the automation layer loads with QPluginLoader.
#include "addons/keyloom/dispatchtable.h"
#include "addons/keyloom/keyloom.h"
#include "platform/com/factory.h"

#include <QObject>

class KeyloomModule : public QObject, public platform::com::FactoryModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  KeyloomModule() : FactoryModule({platform::com::factoryOf<Keyloom>(keyloom::dispatchTables().front().table)}) {}
};

#include "module.moc"
