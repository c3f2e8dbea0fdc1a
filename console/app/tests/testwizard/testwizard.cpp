// A wizard add-on for the tests of the wizard search: a module in the
// plug-in folder serving one class whose ProgID names it an add-on.
#include "platform/com/factory.h"

#include <QObject>

class TestWizardAddOn : public QObject {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "CorvanaTest.CorvanaAddOn.1")
  Q_CLASSINFO("CLSID", "{5B0E7D2A-3C41-4F0B-9E2D-6A1C8F3B7E01}")

public:
  Q_INVOKABLE QString GetMenuName() { return QStringLiteral("Test Wizard..."); }
  Q_INVOKABLE void InitAddOn(qint32 ObjectTypeBeingViewed, const QString& DomainName, const QString& ObjectName) {}
};

class TestWizardModule : public QObject, public platform::com::FactoryModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  TestWizardModule() : FactoryModule({platform::com::factoryOf<TestWizardAddOn>()}) {}
};

#include "testwizard.moc"
