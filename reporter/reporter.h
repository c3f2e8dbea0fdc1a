// Reporter: the engine's one creatable class, the automation object through
// which a client asks for a report. The client sets the report properties,
// adds one reportable object per directory object and calls Report, which
// arms the progress window's timer and returns at once. The run (run.cpp)
// starts on the timer's event, binds and orders the objects, has one writer
// write the report, and ends the engine's process.
//
// The members keep the order of the _Reporter interface, which clients bind
// by position (dispatchtable.cpp).
#pragma once

#include "reporter/engine.h"
#include "reporter/ireporter.h"
#include "reporter/typecollections.h"

#include <QObject>
#include <QString>

#include <memory>

namespace reporter {

class Reporter : public QObject {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "CorvanaReporter.Reporter")
  Q_CLASSINFO("CLSID", "{313849C4-4800-47A3-A57A-29B5E06147DD}")
  Q_CLASSINFO("Description", "Reporter")
  Q_CLASSINFO("TypeLib", "{313849C0-4800-47A3-A57A-29B5E06147DD}")
  Q_CLASSINFO("TypeLibName", "CorvanaReporter")
  Q_PROPERTY(QString ReportOutputPath READ ReportOutputPath WRITE setReportOutputPath)
  Q_PROPERTY(qint32 DomainMode READ DomainMode WRITE setDomainMode)
  Q_PROPERTY(QString DomainName READ DomainName WRITE setDomainName)
  Q_PROPERTY(QString FunctionalityModeName READ FunctionalityModeName WRITE setFunctionalityModeName)
  Q_PROPERTY(QString MachineName READ MachineName WRITE setMachineName)
  Q_PROPERTY(QString ReportComments READ ReportComments WRITE setReportComments)
  Q_PROPERTY(qint32 OpMode READ OpMode WRITE setOpMode)
  Q_PROPERTY(qint32 SortDirection READ SortDirection WRITE setSortDirection)
  Q_PROPERTY(qint32 PropertyDisplayMode READ PropertyDisplayMode WRITE setPropertyDisplayMode)
  Q_PROPERTY(qint32 ReportFormat READ ReportFormat WRITE setReportFormat)
  Q_PROPERTY(qint32 PersistenceBehavior READ PersistenceBehavior WRITE setPersistenceBehavior)
  Q_PROPERTY(QString DomainDistinguishedName READ DomainDistinguishedName WRITE setDomainDistinguishedName)
  Q_PROPERTY(qint32 ComputerData READ ComputerData WRITE setComputerData)
  Q_PROPERTY(qint32 DatabaseFormat READ DatabaseFormat WRITE setDatabaseFormat)

public:
  Reporter();
  ~Reporter() override;

  QString ReportOutputPath() const { return s().ReportOutputPath; }
  void setReportOutputPath(const QString& vNewValue) { s().ReportOutputPath = vNewValue; }
  qint32 DomainMode() const { return s().DomainMode; }
  void setDomainMode(qint32 vNewValue) { s().DomainMode = vNewValue; }
  QString DomainName() const { return s().DomainName; }
  void setDomainName(const QString& vNewValue) { s().DomainName = vNewValue; }
  QString FunctionalityModeName() const { return s().FunctionalityModeName; }
  void setFunctionalityModeName(const QString& vNewValue) { s().FunctionalityModeName = vNewValue; }
  QString MachineName() const { return s().MachineName; }
  void setMachineName(const QString& vNewValue) { s().MachineName = vNewValue; }
  QString ReportComments() const { return s().ReportComments; }
  void setReportComments(const QString& vNewValue) { s().ReportComments = vNewValue; }
  qint32 OpMode() const { return s().OpMode; }
  void setOpMode(qint32 Mode) { s().OpMode = Mode; }
  qint32 SortDirection() const { return s().SortDirection; }
  void setSortDirection(qint32 Direction) { s().SortDirection = Direction; }
  qint32 PropertyDisplayMode() const { return propertyDisplayMode_; }
  void setPropertyDisplayMode(qint32 Mode) { propertyDisplayMode_ = Mode; }
  qint32 ReportFormat() const { return reportFormat_; }
  // Stores the value, then makes a writer of that kind and keeps it
  // (PreparedWriter); an error making it goes to the caller, the value
  // stored already.
  void setReportFormat(qint32 Format);
  qint32 PersistenceBehavior() const { return s().PersistenceBehavior; }
  void setPersistenceBehavior(qint32 Behavior) { s().PersistenceBehavior = Behavior; }
  QString DomainDistinguishedName() const { return s().DomainDistinguishedName; }
  void setDomainDistinguishedName(const QString& Name) { s().DomainDistinguishedName = Name; }
  qint32 ComputerData() const { return s().ComputerData; }
  void setComputerData(qint32 BitMask) { s().ComputerData = BitMask; }
  qint32 DatabaseFormat() const { return s().DatabaseFormat; }
  void setDatabaseFormat(qint32 vNewValue) { s().DatabaseFormat = vNewValue; }

  // Hands this Reporter to the progress window and arms its timer; returns
  // at once. The Reporter and its process stay until the run is over, even
  // when the client lets go of it first.
  Q_INVOKABLE void Report();
  // Adds the pair to the object list; always False.
  Q_INVOKABLE bool AddReportableObject(const QString& DirectoryPath, qint32& ObjectType);

  // The run, on the timer's event (run.cpp).
  void RunReport();
  void BindReportableObjects();
  // The directory property whose value orders objects of the type in the
  // directory modes; raises 0x80040190 for a type outside 1 to 10.
  static QString ObjectDefaultSortProperty(qint32 ObjectType);

  Engine& engineData() { return engine_; }
  const std::shared_ptr<TypeCollections>& typeCollections() const { return TypeCollections_; }
  const _IReporter* PreparedWriter() const { return preparedWriter_.get(); }

private:
  ReportSettings& s() { return engine_.settings; }
  const ReportSettings& s() const { return engine_.settings; }

  Engine engine_;
  std::shared_ptr<TypeCollections> TypeCollections_;
  std::unique_ptr<_IReporter> preparedWriter_;
  qint32 propertyDisplayMode_ = PDM_ALL_PROPS;
  qint32 reportFormat_ = ROS_HTML;
  bool armed_ = false;
};

}  // namespace reporter
