// The ADO module: the in-process server of ADODB.Connection, ADODB.Command and
// ADODB.Recordset, registered and loaded as every automation module is.
#include "platform/ado/ado.h"
#include "platform/com/factory.h"

#include <QObject>

class AdoModule : public QObject, public platform::com::FactoryModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  AdoModule() : FactoryModule(platform::ado::adoClasses()) {}
};

#include "module.moc"
