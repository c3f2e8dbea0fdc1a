// The Logsift module: the class factory, the dispatch table and the
// self-registration the automation layer loads with QPluginLoader.
#include "logreaders/logsift/dispatchtable.h"
#include "logreaders/logsift/logsift.h"
#include "logreaders/logsift/registration.h"
#include "platform/com/controlmodule.h"

#include <QObject>

using platform::com::newControl;

class LogsiftModule : public QObject, public platform::com::ControlModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  LogsiftModule()
      : ControlModule({logsift::kControlClsid, newControl<CLogsiftCtrl>, logsift::kPropPageClsid,
                       newControl<CLogsiftPropPage>, logsift::dispatchTables, logsift::registerServer,
                       logsift::unregisterServer}) {}
};

#include "module.moc"
