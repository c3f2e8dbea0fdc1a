// A computer's service-control manager: opening it and listing its services
// and drivers.
#pragma once

#include "platform/export.h"
#include "platform/scm/types.h"
#include "platform/status.h"

#include <memory>
#include <vector>

namespace platform::scm {

struct ScManagerHandle;
struct ScServiceHandle;
// Closing a handle is letting it go (CloseServiceHandle).
struct CORVANA_PLATFORM_EXPORT ScClose {
  void operator()(ScManagerHandle* h) const;
  void operator()(ScServiceHandle* h) const;
};
using ScManager = std::unique_ptr<ScManagerHandle, ScClose>;
using ScService = std::unique_ptr<ScServiceHandle, ScClose>;

// Opens the manager of machine ("\\NAME", "NAME", "" = this computer); database
// is empty or "ServicesActive". Generic rights map to the manager's own.
// ERROR_SUCCESS, ERROR_DATABASE_DOES_NOT_EXIST, ERROR_BAD_NETPATH,
// ERROR_ACCESS_DENIED, ERROR_INVALID_NAME.
CORVANA_PLATFORM_EXPORT Status OpenSCManager(const QString& machine, const QString& database, quint32 desiredAccess, ScManager& out);

// Lists the services of serviceType (any of its bits) in serviceState (active,
// inactive or all), by name, from resumeHandle (0 for the start) as far as
// bufSize bytes of the platform's records take them (36 bytes each plus both
// names in UTF-16 with their terminators). When not all fit it answers
// ERROR_MORE_DATA with the entries that fit, bytesNeeded for the rest and
// resumeHandle at the first left out; an empty buffer asks the size alone.
// Needs SC_MANAGER_ENUMERATE_SERVICE. ERROR_SUCCESS (resumeHandle back to 0),
// ERROR_MORE_DATA, ERROR_INVALID_PARAMETER, ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE.
CORVANA_PLATFORM_EXPORT Status EnumServicesStatus(const ScManager& manager, quint32 serviceType, quint32 serviceState, quint32 bufSize,
                          std::vector<EnumServiceStatus>& out, quint32& bytesNeeded, quint32& resumeHandle);

}  // namespace platform::scm
