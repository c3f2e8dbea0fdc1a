// Private to the service-control family: open handles, the services table of
// the world, and the steps every call takes.
#pragma once

#include "platform/private.h"
#include "platform/scm/manager.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"

#include <optional>
#include <vector>

namespace platform::scm {

struct CORVANA_PLATFORM_INTERNAL_EXPORT ScManagerHandle {
  world::Target target;   // the computer the handle was opened on
  QString computer;
  quint32 access = 0;
};

struct CORVANA_PLATFORM_INTERNAL_EXPORT ScServiceHandle {
  world::Target target;   // the computer the handle was opened on
  QString computer;
  qint64 serviceId = 0;
  quint32 access = 0;
};

// One row of the services table.
struct CORVANA_PLATFORM_INTERNAL_EXPORT ServiceRow {
  qint64 id = 0;
  QString name, display, binaryPath, loadOrderGroup, account;
  quint32 type = 0, state = 0, start = 0, controls = 0, errorControl = 0, exitCode = 0;
  QStringList dependencies;
};

CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<ServiceRow> serviceById(qint64 id);
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<ServiceRow> serviceByName(const world::Target& computer, const QString& name);
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<ServiceRow> servicesOf(const world::Target& computer);   // by name

// A service started (with its arguments) or put in another state.
CORVANA_PLATFORM_INTERNAL_EXPORT void setStarted(qint64 serviceId, quint32 state, const QStringList& args);
CORVANA_PLATFORM_INTERNAL_EXPORT void setState(qint64 serviceId, quint32 state);
// The service's stored password hash ("" for none).
CORVANA_PLATFORM_INTERNAL_EXPORT QString passwordOf(qint64 serviceId);
// Writes the configuration fields of row (type, start, error control, binary
// path, load order group, dependencies, account, display name) and the password hash.
CORVANA_PLATFORM_INTERNAL_EXPORT void writeConfig(const ServiceRow& row, const QString& passwordHash);

CORVANA_PLATFORM_INTERNAL_EXPORT ServiceStatus statusOf(const ServiceRow& row);
// The platform's record of one enumerated service and its size in bytes.
CORVANA_PLATFORM_INTERNAL_EXPORT EnumServiceStatus enumEntryOf(const ServiceRow& row);
CORVANA_PLATFORM_INTERNAL_EXPORT quint32 enumEntrySize(const EnumServiceStatus& e);
CORVANA_PLATFORM_INTERNAL_EXPORT bool inState(const ServiceRow& row, quint32 serviceState);

// Records the call on the handle's computer, then answers ERROR_INVALID_HANDLE
// for a closed handle, ERROR_ACCESS_DENIED without every bit of needed, or the
// fault the world injects for the call.
CORVANA_PLATFORM_INTERNAL_EXPORT Status beginCall(const ScManager& manager, quint32 needed, const char* call);
CORVANA_PLATFORM_INTERNAL_EXPORT Status beginCall(const ScService& service, quint32 needed, const char* call);

}  // namespace platform::scm
