/*
 * Opens handles on a computer's service manager and lists its services in pages. Opening resolves
 * the machine to a target and stores it in the handle with the granted rights. Listing checks
 * those rights, filters all the target's rows and returns the run of entries that fits the
 * caller's buffer.
 */
#include "platform/scm/manager.h"

#include "platform/scm/scmworld_p.h"
#include "platform/world/internal.h"

namespace platform::scm {

namespace {

// SC_MANAGER_CONNECT is granted whatever was asked, so even a desired access of 0 gives a handle
// that OpenService accepts.
quint32 managerAccess(quint32 desired) {
  quint32 access = desired & SC_MANAGER_ALL_ACCESS;
  if (desired & GENERIC_READ) access |= 0x20000 | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS;
  if (desired & GENERIC_WRITE) access |= 0x20000 | SC_MANAGER_CREATE_SERVICE | SC_MANAGER_MODIFY_BOOT_CONFIG;
  if (desired & GENERIC_EXECUTE) access |= 0x20000 | SC_MANAGER_CONNECT | SC_MANAGER_LOCK;
  if (desired & GENERIC_ALL) access |= SC_MANAGER_ALL_ACCESS;
  return access | SC_MANAGER_CONNECT;
}

}  // namespace

Status OpenSCManager(const QString& machine, const QString& database, quint32 desiredAccess, ScManager& out) {
  if (!database.isEmpty() && database.compare(QLatin1String("ServicesActive"), Qt::CaseInsensitive) != 0)
    return ERROR_DATABASE_DOES_NOT_EXIST;
  world::Target target;
  if (const Status s = world::reach(machine, "OpenSCManager", target)) return s;
  out.reset(new ScManagerHandle{target, target.name, managerAccess(desiredAccess)});
  return ERROR_SUCCESS;
}

Status EnumServicesStatus(const ScManager& manager, quint32 serviceType, quint32 serviceState, quint32 bufSize,
                          std::vector<EnumServiceStatus>& out, quint32& bytesNeeded, quint32& resumeHandle) {
  if (const Status s = beginCall(manager, SC_MANAGER_ENUMERATE_SERVICE, "EnumServicesStatus")) return s;
  if (!(serviceType & (SERVICE_DRIVER | SERVICE_ADAPTER | SERVICE_WIN32)) || serviceState < SERVICE_ACTIVE ||
      serviceState > SERVICE_STATE_ALL)
    return ERROR_INVALID_PARAMETER;
  return world::guarded([&]() -> Status {
    std::vector<EnumServiceStatus> all;
    for (const ServiceRow& r : servicesOf(manager->target))
      if ((r.type & serviceType) && inState(r, serviceState)) all.push_back(enumEntryOf(r));
    std::vector<EnumServiceStatus> fitted;
    quint32 used = 0, rest = 0;
    // The resume handle is an index into the filtered list in name order, not a row id, so a
    // caller must keep the same type and state filter from page to page.
    size_t i = resumeHandle;
    for (; i < all.size(); ++i) {
      const quint32 size = enumEntrySize(all[i]);
      // Stops at the first entry that does not fit, even if a later one would, so that one index
      // can describe the rest. With three entries of 44 bytes and a buffer of 100, two are
      // returned, bytesNeeded is 44 and resumeHandle is 2.
      if (used + size > bufSize) break;
      used += size;
      fitted.push_back(all[i]);
    }
    for (size_t j = i; j < all.size(); ++j) rest += enumEntrySize(all[j]);
    out = std::move(fitted);
    bytesNeeded = rest;
    resumeHandle = i < all.size() ? quint32(i) : 0;
    return i < all.size() ? ERROR_MORE_DATA : ERROR_SUCCESS;
  });
}

}  // namespace platform::scm
