// The WinNT provider's objects of one computer beyond its accounts: services
// (IADsService with its operations), the file service "LanmanServer" with its
// shares, sessions and open resources, and print queues (IADsPrintQueue with
// its operations). Failures raise com::Error as described in objects.h; the
// operations raise the number of the service or printer call
// (HRESULT_FROM_WIN32 of ERROR_SERVICE_ALREADY_RUNNING and the like).
#pragma once

#include "platform/export.h"
#include "platform/adsi/objects.h"

#include <functional>

namespace platform::adsi {

// Service and print-queue Status values.
inline constexpr qint32 ADS_SERVICE_STOPPED = 1;
inline constexpr qint32 ADS_SERVICE_RUNNING = 4;
inline constexpr qint32 ADS_SERVICE_PAUSED = 7;
inline constexpr qint32 ADS_PRINTER_PAUSED = 1;

// IADsService and IADsServiceOperations.
class CORVANA_PLATFORM_EXPORT AdsService : public AdsObject {
  Q_OBJECT
  Q_PROPERTY(QVariant DisplayName READ DisplayName WRITE setDisplayName)
  Q_PROPERTY(QVariant HostComputer READ HostComputer)
  Q_PROPERTY(QVariant ServiceType READ ServiceType WRITE setServiceType)
  Q_PROPERTY(QVariant StartType READ StartType WRITE setStartType)
  Q_PROPERTY(QVariant Path READ Path WRITE setPath)
  Q_PROPERTY(QVariant ServiceAccountName READ ServiceAccountName WRITE setServiceAccountName)
  Q_PROPERTY(QVariant Dependencies READ Dependencies WRITE setDependencies)
  Q_PROPERTY(qint32 Status READ Status)
public:
  using AdsObject::AdsObject;
  QVariant DisplayName() { return typedGet("DisplayName"); }
  void setDisplayName(const QVariant& v) { typedPut("DisplayName", v); }
  QVariant HostComputer() { return typedGet("HostComputer"); }
  QVariant ServiceType() { return typedGet("ServiceType"); }
  void setServiceType(const QVariant& v) { typedPut("ServiceType", v); }
  QVariant StartType() { return typedGet("StartType"); }
  void setStartType(const QVariant& v) { typedPut("StartType", v); }
  QVariant Path() { return typedGet("Path"); }
  void setPath(const QVariant& v) { typedPut("Path", v); }
  QVariant ServiceAccountName() { return typedGet("ServiceAccountName"); }
  void setServiceAccountName(const QVariant& v) { typedPut("ServiceAccountName", v); }
  QVariant Dependencies() { return typedGet("Dependencies"); }
  void setDependencies(const QVariant& v) { typedPut("Dependencies", v); }
  qint32 Status();
  Q_INVOKABLE void Start();
  Q_INVOKABLE void Stop();
  Q_INVOKABLE void Pause();
  Q_INVOKABLE void Continue();
  Q_INVOKABLE void SetPassword(const QString& password);
};

// IADsFileService and IADsFileServiceOperations: a container of file shares.
class CORVANA_PLATFORM_EXPORT AdsFileService : public AdsContainer {
  Q_OBJECT
public:
  using AdsContainer::AdsContainer;
  // The sessions and the open resources of the computer (IADsCollection:
  // Count and NewEnum).
  Q_INVOKABLE QObject* Sessions();
  Q_INVOKABLE QObject* Resources();
};

// IADsFileShare.
class CORVANA_PLATFORM_EXPORT AdsFileShare : public AdsObject {
  Q_OBJECT
  Q_PROPERTY(QVariant CurrentUserCount READ CurrentUserCount)
  Q_PROPERTY(QVariant Description READ Description WRITE setDescription)
  Q_PROPERTY(QVariant HostComputer READ HostComputer)
  Q_PROPERTY(QVariant Path READ Path WRITE setPath)
  Q_PROPERTY(QVariant MaxUserCount READ MaxUserCount WRITE setMaxUserCount)
public:
  using AdsObject::AdsObject;
  QVariant CurrentUserCount() { return typedGet("CurrentUserCount"); }
  QVariant Description() { return typedGet("Description"); }
  void setDescription(const QVariant& v) { typedPut("Description", v); }
  QVariant HostComputer() { return typedGet("HostComputer"); }
  QVariant Path() { return typedGet("Path"); }
  void setPath(const QVariant& v) { typedPut("Path", v); }
  QVariant MaxUserCount() { return typedGet("MaxUserCount"); }
  void setMaxUserCount(const QVariant& v) { typedPut("MaxUserCount", v); }
};

// IADsSession and IADsResource (read only).
class CORVANA_PLATFORM_EXPORT AdsSession : public AdsObject {
  Q_OBJECT
  Q_PROPERTY(QVariant User READ User)
  Q_PROPERTY(QVariant Computer READ Computer)
  Q_PROPERTY(QVariant ConnectTime READ ConnectTime)
  Q_PROPERTY(QVariant IdleTime READ IdleTime)
public:
  using AdsObject::AdsObject;
  QVariant User() { return typedGet("User"); }
  QVariant Computer() { return typedGet("Computer"); }
  QVariant ConnectTime() { return typedGet("ConnectTime"); }
  QVariant IdleTime() { return typedGet("IdleTime"); }
};

class CORVANA_PLATFORM_EXPORT AdsResource : public AdsObject {
  Q_OBJECT
  Q_PROPERTY(QVariant User READ User)
  Q_PROPERTY(QVariant Path READ Path)
  Q_PROPERTY(QVariant LockCount READ LockCount)
public:
  using AdsObject::AdsObject;
  QVariant User() { return typedGet("User"); }
  QVariant Path() { return typedGet("Path"); }
  QVariant LockCount() { return typedGet("LockCount"); }
};

// IADsPrintQueue and IADsPrintQueueOperations.
class CORVANA_PLATFORM_EXPORT AdsPrintQueue : public AdsObject {
  Q_OBJECT
  Q_PROPERTY(QVariant PrinterName READ PrinterName)
  Q_PROPERTY(QVariant Model READ Model WRITE setModel)
  Q_PROPERTY(QVariant Location READ Location WRITE setLocation)
  Q_PROPERTY(QVariant Description READ Description WRITE setDescription)
  Q_PROPERTY(QVariant Priority READ Priority WRITE setPriority)
  Q_PROPERTY(QVariant PrintDevices READ PrintDevices)
  Q_PROPERTY(QVariant HostComputer READ HostComputer)
  Q_PROPERTY(QVariant Datatype READ Datatype WRITE setDatatype)
  Q_PROPERTY(QVariant PrintProcessor READ PrintProcessor WRITE setPrintProcessor)
  Q_PROPERTY(QVariant StartTime READ StartTime WRITE setStartTime)
  Q_PROPERTY(QVariant UntilTime READ UntilTime WRITE setUntilTime)
  Q_PROPERTY(qint32 Status READ Status)
public:
  using AdsObject::AdsObject;
  QVariant PrinterName() { return typedGet("PrinterName"); }
  QVariant Model() { return typedGet("Model"); }
  void setModel(const QVariant& v) { typedPut("Model", v); }
  QVariant Datatype() { return typedGet("Datatype"); }
  void setDatatype(const QVariant& v) { typedPut("Datatype", v); }
  // The processor's name; SetInfo refuses one the computer does not have
  // (HRESULT_FROM_WIN32(ERROR_UNKNOWN_PRINTPROCESSOR), 0x80070706).
  QVariant PrintProcessor() { return typedGet("PrintProcessor"); }
  void setPrintProcessor(const QVariant& v) { typedPut("PrintProcessor", v); }
  // The hours the queue prints: times of day on the zero date.
  QVariant StartTime() { return typedGet("StartTime"); }
  void setStartTime(const QVariant& v) { typedPut("StartTime", v); }
  QVariant UntilTime() { return typedGet("UntilTime"); }
  void setUntilTime(const QVariant& v) { typedPut("UntilTime", v); }
  QVariant Location() { return typedGet("Location"); }
  void setLocation(const QVariant& v) { typedPut("Location", v); }
  QVariant Description() { return typedGet("Description"); }
  void setDescription(const QVariant& v) { typedPut("Description", v); }
  QVariant Priority() { return typedGet("Priority"); }
  void setPriority(const QVariant& v) { typedPut("Priority", v); }
  QVariant PrintDevices() { return typedGet("PrintDevices"); }
  QVariant HostComputer() { return typedGet("HostComputer"); }
  qint32 Status();
  Q_INVOKABLE void Pause();
  Q_INVOKABLE void Resume();
  Q_INVOKABLE void Purge();
  // The jobs in the queue (IADsCollection of IADsPrintJob: Description,
  // User, Status, Size, TotalPages, Priority, TimeSubmitted).
  Q_INVOKABLE QObject* PrintJobs();
};

// IADsCollection: the sessions or resources of a file service. Remove ends
// the session of that Name ("user\client") on the computer; a collection of
// resources does not support it.
class CORVANA_PLATFORM_EXPORT AdsCollection : public QObject {
  Q_OBJECT
  Q_PROPERTY(qint32 Count READ Count)
public:
  using Remover = std::function<HRESULT(const QString& name)>;
  explicit AdsCollection(QVariantList objects, Remover remover = {})
      : objects_(std::move(objects)), remover_(std::move(remover)) {}
  qint32 Count() const { return qint32(objects_.size()); }
  Q_INVOKABLE QVariantList NewEnum() { return objects_; }
  Q_INVOKABLE void Remove(const QString& name);

private:
  QVariantList objects_;
  Remover remover_;
};

}  // namespace platform::adsi
