// One service or driver of a computer: status, configuration, start, controls
// and dependents. State changes take effect at once (a start leaves the
// service running, a stop leaves it stopped) unless the world injects a fault
// for the call.
#pragma once

#include "platform/export.h"
#include "platform/scm/manager.h"

#include <optional>

namespace platform::scm {

// Opens a service by its name (any letter case). Generic rights map to the
// service's own. ERROR_SUCCESS, ERROR_SERVICE_DOES_NOT_EXIST, ERROR_INVALID_NAME,
// ERROR_INVALID_HANDLE.
CORVANA_PLATFORM_EXPORT Status OpenService(const ScManager& manager, const QString& serviceName, quint32 desiredAccess, ScService& out);

// Needs SERVICE_QUERY_STATUS.
CORVANA_PLATFORM_EXPORT Status QueryServiceStatus(const ScService& service, ServiceStatus& out);

// The configuration, when it fits in bufSize bytes (the platform's record of
// 36 bytes plus its texts in UTF-16 with their terminators); else
// ERROR_INSUFFICIENT_BUFFER with bytesNeeded. Needs SERVICE_QUERY_CONFIG.
CORVANA_PLATFORM_EXPORT Status QueryServiceConfig(const ScService& service, quint32 bufSize, ServiceConfig& out, quint32& bytesNeeded);

// What ChangeServiceConfig changes: numbers other than SERVICE_NO_CHANGE and
// the texts given. The password is kept protected, never in clear text.
struct CORVANA_PLATFORM_EXPORT ServiceConfigChange {
  quint32 serviceType = SERVICE_NO_CHANGE;
  quint32 startType = SERVICE_NO_CHANGE;
  quint32 errorControl = SERVICE_NO_CHANGE;
  std::optional<QString> binaryPathName{};
  std::optional<QString> loadOrderGroup{};
  std::optional<QStringList> dependencies{};
  std::optional<QString> serviceStartName{};
  std::optional<QString> password{};
  std::optional<QString> displayName{};
};

// Needs SERVICE_CHANGE_CONFIG. ERROR_INVALID_PARAMETER (an unknown type, start
// type or error control; boot and system start for a service that is no
// driver), ERROR_INVALID_SERVICE_ACCOUNT (an account the computer cannot find:
// "LocalSystem", ".\name", "DOMAIN\name" or a bare name).
CORVANA_PLATFORM_EXPORT Status ChangeServiceConfig(const ScService& service, const ServiceConfigChange& change);

// Starts the service with the arguments, starting the services it depends on
// first. Needs SERVICE_START. ERROR_SERVICE_DISABLED, ERROR_SERVICE_ALREADY_RUNNING,
// ERROR_SERVICE_DEPENDENCY_FAIL (a dependency is disabled),
// ERROR_SERVICE_DEPENDENCY_DELETED (a dependency does not exist).
CORVANA_PLATFORM_EXPORT Status StartService(const ScService& service, const QStringList& args);

// Sends a control and answers the status after it. Stop needs SERVICE_STOP,
// pause, continue, parameter and binding changes SERVICE_PAUSE_CONTINUE,
// interrogate SERVICE_INTERROGATE, user controls (128-255)
// SERVICE_USER_DEFINED_CONTROL. ERROR_SERVICE_NOT_ACTIVE (stopped),
// ERROR_SERVICE_CANNOT_ACCEPT_CTRL (pending), ERROR_INVALID_SERVICE_CONTROL
// (a control the service does not accept), ERROR_DEPENDENT_SERVICES_RUNNING
// (stop while a dependent is active), ERROR_INVALID_PARAMETER (shutdown or an
// unknown control).
CORVANA_PLATFORM_EXPORT Status ControlService(const ScService& service, quint32 control, ServiceStatus& status);

// The services that depend on this one, directly or through others, in
// serviceState, in an order safe for stopping them one by one (dependents of a
// dependent come before it). ERROR_MORE_DATA with bytesNeeded, and nothing
// written, when they do not fit in bufSize (entries sized as EnumServicesStatus).
// Needs SERVICE_ENUMERATE_DEPENDENTS.
CORVANA_PLATFORM_EXPORT Status EnumDependentServices(const ScService& service, quint32 serviceState, quint32 bufSize,
                             std::vector<EnumServiceStatus>& out, quint32& bytesNeeded);

}  // namespace platform::scm
