// The Lanbridge module: the class factory, the dispatch table and the
// self-registration the automation layer loads with QPluginLoader.
#include "netcontrol/aboutbox.h"
#include "netcontrol/dispatchtable.h"
#include "netcontrol/lanbridge.h"
#include "netcontrol/registration.h"
#include "platform/com/controlmodule.h"

#include <QObject>

using platform::com::newControl;

class LanbridgeModule : public QObject, public platform::com::ControlModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  LanbridgeModule()
      : ControlModule({lanbridge::kControlClsid, newControl<CLanbridgeCtrl>, lanbridge::kPropPageClsid,
                       newControl<CLanbridgePropPage>, lanbridge::dispatchTables, lanbridge::registerServer,
                       lanbridge::unregisterServer}) {}
};

#include "module.moc"
