// Services and device drivers. The driver enumeration's state is
// process-wide: every control shares it.
#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "netcontrol/cursor.h"
#include "platform/scm/manager.h"
#include "platform/scm/service.h"

using lanbridge::ansi;
using namespace platform;

namespace {

constexpr quint32 kManagerFull = scm::SC_MANAGER_ALL_ACCESS;
constexpr quint32 kManagerRead = scm::GENERIC_READ;
constexpr quint32 kManagerExecute = scm::GENERIC_EXECUTE;

// The first configuration read uses a buffer of this size.
constexpr quint32 kConfigBuffer = 512;
// Extra room asked for the dependent list beyond the size of its active part.
constexpr quint32 kDependentsSlack = 200;
// A platform that keeps asking for a larger buffer is given up after this many reads.
constexpr int kMaxBufferRetries = 16;

bool openService(const QString& server, const QString& name, quint32 managerAccess, quint32 serviceAccess, scm::ScService& out) {
  scm::ScManager manager;
  return scm::OpenSCManager(ansi(server), QString(), managerAccess, manager) == ERROR_SUCCESS &&
         scm::OpenService(manager, ansi(name), serviceAccess, out) == ERROR_SUCCESS;
}

bool queryStatus(const QString& server, const QString& name, quint32 managerAccess, scm::ServiceStatus& status) {
  scm::ScService service;
  return openService(server, name, managerAccess, scm::SERVICE_QUERY_STATUS, service) &&
         scm::QueryServiceStatus(service, status) == ERROR_SUCCESS;
}

// Reads the configuration with a buffer of first bytes, then of the size the
// platform asks for while it answers that the buffer is too small.
bool readConfig(const scm::ScService& service, quint32 first, scm::ServiceConfig& config) {
  quint32 size = first, needed = 0;
  for (int i = 0; i < kMaxBufferRetries; ++i) {
    const Status s = scm::QueryServiceConfig(service, size, config, needed);
    if (s != ERROR_INSUFFICIENT_BUFFER) return s == ERROR_SUCCESS;
    size = needed;
  }
  return false;
}

// A service control that the service did not acknowledge in time still went out.
bool sent(Status s) { return s == ERROR_SUCCESS || s == ERROR_SERVICE_REQUEST_TIMEOUT; }

// ---- EnumDevices ----

struct DeviceCursor {
  std::vector<scm::EnumServiceStatus> drivers;
  size_t index = 0;
};

DeviceCursor& deviceCursor() {
  static DeviceCursor c;
  return c;
}

// Every driver of the server in every state: the size asked with an empty buffer, then the list.
bool driverList(const QString& server, std::vector<scm::EnumServiceStatus>& drivers) {
  scm::ScManager manager;
  if (scm::OpenSCManager(server, QString(), scm::SC_MANAGER_ENUMERATE_SERVICE, manager) != ERROR_SUCCESS) return false;
  quint32 needed = 0, resume = 0;
  if (scm::EnumServicesStatus(manager, scm::SERVICE_DRIVER, scm::SERVICE_STATE_ALL, 0, drivers, needed, resume) != ERROR_MORE_DATA)
    return false;
  resume = 0;
  return scm::EnumServicesStatus(manager, scm::SERVICE_DRIVER, scm::SERVICE_STATE_ALL, needed, drivers, needed, resume) == ERROR_SUCCESS;
}

}  // namespace

bool CLanbridgeCtrl::SetServiceAccountInfo(const QString& ServerName, const QString& ServiceName, const QString& UserName,
                                           const QString& Password) {
  scm::ScService service;
  scm::ServiceConfig config;
  if (!openService(ServerName, ServiceName, kManagerFull, scm::SERVICE_ALL_ACCESS, service) || !readConfig(service, kConfigBuffer, config))
    return false;
  scm::ServiceConfigChange change;
  if (!UserName.isNull()) change.serviceStartName = ansi(UserName);
  if (!Password.isNull()) change.password = ansi(Password);
  change.displayName = config.displayName;
  return scm::ChangeServiceConfig(service, change) == ERROR_SUCCESS;
}

bool CLanbridgeCtrl::GetSuppServCont(const QString& ServerName, const QString& ServiceName, qint32& ControlsSupported) {
  scm::ServiceStatus status;
  if (!queryStatus(ServerName, ServiceName, kManagerFull, status)) return false;
  ControlsSupported = qint32(status.controlsAccepted);
  return true;
}

bool CLanbridgeCtrl::GetDependentServices(const QString& ServerName, const QString& ServiceName, QString& DependentServiceList,
                                          qint32& ListCount) {
  scm::ScService service;
  if (!openService(ServerName, ServiceName, kManagerRead, scm::SERVICE_ENUMERATE_DEPENDENTS, service)) return false;
  std::vector<scm::EnumServiceStatus> list;
  quint32 needed = 0;
  const Status probe = scm::EnumDependentServices(service, scm::SERVICE_ACTIVE, 0, list, needed);
  if (probe != ERROR_SUCCESS && probe != ERROR_MORE_DATA) return false;
  if (needed == 0) {
    ListCount = 0;   // no active dependent: the list is not read
    return false;
  }
  // Every state is listed: inactive dependents may need more room than the
  // active part's size and the slack, so a larger size asked for is given.
  quint32 size = needed + kDependentsSlack;
  Status s = ERROR_MORE_DATA;
  for (int i = 0; i < kMaxBufferRetries && s == ERROR_MORE_DATA; ++i) {
    s = scm::EnumDependentServices(service, scm::SERVICE_STATE_ALL, size, list, needed);
    size = needed;
  }
  if (s != ERROR_SUCCESS) return false;
  QString text;
  for (const auto& d : list) text += ansi(d.displayName) + QStringLiteral(", ");
  DependentServiceList = text;
  ListCount = qint32(list.size());
  return true;
}

bool CLanbridgeCtrl::StartServiceWithArgs(const QString& ServerName, const QString& ServiceName, const QString& ArgList) {
  scm::ScService service;
  if (!openService(ServerName, ServiceName, kManagerExecute, scm::SERVICE_ALL_ACCESS, service)) return false;
  // Every space ends a word: consecutive spaces give empty words, no text one empty word.
  const QStringList words = ansi(ArgList).split(QLatin1Char(' '));
  return scm::StartService(service, words) == ERROR_SUCCESS;
}

bool CLanbridgeCtrl::GetDeviceStartup(const QString& ComputerName, const QString& DeviceName, qint32& StartupSetting) {
  scm::ScService service;
  if (!openService(ComputerName, DeviceName, kManagerRead, scm::SERVICE_QUERY_CONFIG, service)) return false;
  scm::ServiceConfig config;
  quint32 needed = 0;
  if (scm::QueryServiceConfig(service, 0, config, needed) != ERROR_INSUFFICIENT_BUFFER) return false;
  if (scm::QueryServiceConfig(service, needed, config, needed) != ERROR_SUCCESS) return false;
  StartupSetting = qint32(config.startType);
  return true;
}

bool CLanbridgeCtrl::GetDeviceState(const QString& ComputerName, const QString& DeviceName, qint32& CurrentState) {
  scm::ServiceStatus status;
  if (!queryStatus(ComputerName, DeviceName, kManagerRead, status)) return false;
  CurrentState = qint32(status.currentState);
  return true;
}

bool CLanbridgeCtrl::GetDeviceAcceptedControls(const QString& ComputerName, const QString& DeviceName, qint32& AcceptsMask) {
  scm::ServiceStatus status;
  if (!queryStatus(ComputerName, DeviceName, kManagerRead, status)) return false;
  AcceptsMask = qint32(status.controlsAccepted);
  return true;
}

bool CLanbridgeCtrl::SetDeviceStartup(const QString& ComputerName, const QString& DeviceName, qint32 StartupSetting) {
  // A negative setting would read as the platform's "no change" and succeed.
  if (StartupSetting < 0) return false;
  scm::ScService service;
  if (!openService(ComputerName, DeviceName, kManagerFull, scm::SERVICE_CHANGE_CONFIG, service)) return false;
  scm::ServiceConfigChange change;
  change.startType = quint32(StartupSetting);
  return scm::ChangeServiceConfig(service, change) == ERROR_SUCCESS;
}

bool CLanbridgeCtrl::StartService(const QString& ComputerName, const QString& ServiceName) {
  scm::ScService service;
  return openService(ComputerName, ServiceName, kManagerFull, scm::SERVICE_START, service) && sent(scm::StartService(service, {}));
}

bool CLanbridgeCtrl::StopService(const QString& ComputerName, const QString& ServiceName) {
  scm::ScService service;
  scm::ServiceStatus status;
  return openService(ComputerName, ServiceName, kManagerFull, scm::SERVICE_STOP, service) &&
         sent(scm::ControlService(service, scm::SERVICE_CONTROL_STOP, status));
}

bool CLanbridgeCtrl::EnumDevices(const QString& ServerName, QString& InternalName, QString& DisplayName, qint32& CurrentState,
                                 qint32 StartResume) {
  DeviceCursor& c = deviceCursor();
  if (StartResume == lanbridge::kNewQuery) {
    c = DeviceCursor();
    if (!driverList(ansi(ServerName), c.drivers)) {
      c = DeviceCursor();
      return false;
    }
  }
  if (c.index >= c.drivers.size()) {
    c = DeviceCursor();
    return false;
  }
  const scm::EnumServiceStatus& d = c.drivers[c.index++];
  InternalName = ansi(d.serviceName);
  DisplayName = ansi(d.displayName);
  CurrentState = qint32(d.status.currentState);
  return true;
}
