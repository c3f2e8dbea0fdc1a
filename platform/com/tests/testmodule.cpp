// The test plug-in module: serves CComTestObject in-process.
#include "platform/com/tests/testobject.h"

#include "platform/com/factory.h"

class ComTestModule : public QObject, public platform::com::FactoryModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  // Pairs the class with its number table in the one factory this module offers, so its objects
  // answer calls by DISPID too.
  ComTestModule() : FactoryModule({platform::com::factoryOf<CComTestObject>(testDispatchTable())}) {}
};

#include "testmodule.moc"
