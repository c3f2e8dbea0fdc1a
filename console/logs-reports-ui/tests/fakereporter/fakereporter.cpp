// A stand-in for the reporting engine's Reporter, served in-process under the
// engine's class identifier: it records every property write and call in
// order, and hands the record back through CallLog, so the front-end's tests
// see the request it makes.
#include "platform/com/factory.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

// Each use declares one QVariant property with its getter, setter and backing field. The setter
// logs "Name=" plus the value's text, so a value that QVariant cannot convert to text leaves
// nothing after the equals sign. The expansion ends in a private section, so the class has to
// reopen public before its next ordinary member.
#define FAKE_PROPERTY(Name)                                                   \
  Q_PROPERTY(QVariant Name READ get##Name WRITE set##Name)                    \
public:                                                                       \
  QVariant get##Name() const { return Name##_; }                              \
  void set##Name(const QVariant& v) {                                         \
    Name##_ = v;                                                              \
    log_ << QStringLiteral(#Name "=") + v.toString();                         \
  }                                                                           \
                                                                              \
private:                                                                      \
  QVariant Name##_;

// Property writes and method calls append to the same list, which keeps their order relative to
// each other. Reading a property, CallLog included, adds no entry.
class FakeReporter : public QObject {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "CorvanaReporter.Reporter")
  Q_CLASSINFO("CLSID", "{313849C4-4800-47A3-A57A-29B5E06147DD}")
  Q_CLASSINFO("TypeLib", "")
  Q_PROPERTY(QStringList CallLog READ CallLog)
  FAKE_PROPERTY(ReportOutputPath)
  FAKE_PROPERTY(DomainMode)
  FAKE_PROPERTY(DomainName)
  FAKE_PROPERTY(FunctionalityModeName)
  FAKE_PROPERTY(MachineName)
  FAKE_PROPERTY(ReportComments)
  FAKE_PROPERTY(OpMode)
  FAKE_PROPERTY(SortDirection)
  FAKE_PROPERTY(ReportFormat)
  FAKE_PROPERTY(PersistenceBehavior)
  FAKE_PROPERTY(DomainDistinguishedName)
  FAKE_PROPERTY(ComputerData)

public:
  QStringList CallLog() const { return log_; }
  // ObjectType comes in by reference; its incoming value is logged and it goes back unchanged. The
  // answer is false for every path, so a caller always sees the object as not added.
  Q_INVOKABLE bool AddReportableObject(const QString& DirectoryPath, qint32& ObjectType) {
    log_ << QStringLiteral("AddReportableObject(%1,%2)").arg(DirectoryPath).arg(ObjectType);
    return false;
  }
  Q_INVOKABLE void Report() { log_ << QStringLiteral("Report"); }

private:
  // Nothing clears this, so it holds everything since the object was created.
  QStringList log_;
};

class FakeReporterModule : public QObject, public platform::com::FactoryModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  FakeReporterModule() : FactoryModule({platform::com::factoryOf<FakeReporter>()}) {}
};

#include "fakereporter.moc"
