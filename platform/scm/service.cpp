/*
 * Opens, queries, configures, starts and controls single services and lists their dependents. Each
 * public call passes beginCall before its work runs inside world::guarded, and calls on an open
 * service read its row afresh because the handle keeps only the id. Calls that write hold a
 * world::Change and commit it last, so an error return leaves before the commit. Starting a
 * service follows its dependencies downwards, while stopping and listing search upwards for the
 * services that depend on it.
 */
#include "platform/scm/service.h"

#include "platform/crypt/passwordhash_p.h"
#include "platform/scm/scmworld_p.h"
#include "platform/security/lookup.h"
#include "platform/world/internal.h"

#include <QSet>

namespace platform::scm {

namespace {

// Unlike the manager's mapping, this adds no right of its own: a desired access of 0 opens a
// handle that every later call here refuses.
quint32 serviceAccess(quint32 desired) {
  quint32 access = desired & SERVICE_ALL_ACCESS;
  if (desired & GENERIC_READ)
    access |= 0x20000 | SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS | SERVICE_INTERROGATE | SERVICE_ENUMERATE_DEPENDENTS;
  if (desired & GENERIC_WRITE) access |= 0x20000 | SERVICE_CHANGE_CONFIG;
  if (desired & GENERIC_EXECUTE) access |= 0x20000 | SERVICE_START | SERVICE_STOP | SERVICE_PAUSE_CONTINUE | SERVICE_USER_DEFINED_CONTROL;
  if (desired & GENERIC_ALL) access |= SERVICE_ALL_ACCESS;
  return access;
}

quint32 textSize(const QString& s) { return 2 * quint32(s.size() + 1); }

// Each dependency carries its own terminator and the list one more: "A" and "BC" take 4 + 6 + 2 =
// 12 bytes. With the four other texts empty at 2 bytes each, the total is 36 + 12 + 8 = 56.
quint32 configSize(const ServiceConfig& c) {
  quint32 deps = 2;   // the list's final terminator
  for (const QString& d : c.dependencies) deps += textSize(d);
  return 36 + textSize(c.binaryPathName) + textSize(c.loadOrderGroup) + deps + textSize(c.serviceStartName) + textSize(c.displayName);
}

// The service's row; a service deleted since it was opened answers nothing.
ServiceRow rowOf(const ScService& service) {
  // Reports a missing row by throwing, so call it only inside world::guarded, and after beginCall
  // has ruled out a null handle.
  auto row = serviceById(service->serviceId);
  if (!row) throw world::DbError{QStringLiteral("service gone")};
  return *row;
}

bool isDriver(quint32 type) { return (type & (SERVICE_DRIVER | SERVICE_ADAPTER)) != 0; }

// The type without the interactive flag must equal exactly one kind, so own-process and
// share-process together are refused. The interactive flag is accepted with the two Win32 kinds
// alone.
bool validType(quint32 type) {
  const quint32 base = type & ~SERVICE_INTERACTIVE_PROCESS;
  const bool win32 = base == SERVICE_WIN32_OWN_PROCESS || base == SERVICE_WIN32_SHARE_PROCESS;
  if (type & SERVICE_INTERACTIVE_PROCESS) return win32;
  return win32 || base == SERVICE_KERNEL_DRIVER || base == SERVICE_FILE_SYSTEM_DRIVER || base == SERVICE_RECOGNIZER_DRIVER;
}

bool isLocalSystem(const QString& account) { return account.compare(QLatin1String("LocalSystem"), Qt::CaseInsensitive) == 0; }

// A logon account the service's computer knows.
bool knownAccount(const QString& computer, const QString& account) {
  // LocalSystem is accepted by name, without a lookup.
  if (isLocalSystem(account)) return true;
  QString name = account;
  // The prefix ".\" stands for the service's own computer, which is where the lookup runs anyway,
  // so the bare name is enough.
  if (name.startsWith(QLatin1String(".\\"))) name = name.mid(2);
  security::AccountLookup found;
  if (security::LookupAccountName(QStringLiteral("\\\\") + computer, name, found) != ERROR_SUCCESS) return false;
  // A name can resolve and still be refused, for example when it belongs to an ordinary group.
  return found.use == security::SidTypeUser || found.use == security::SidTypeWellKnownGroup;
}

// Starts a stopped service after the services it depends on; running ones stay as they are.
Status startWithDependencies(const world::Target& computer, const ServiceRow& row, const QStringList& args, QSet<qint64>& visiting) {
  if (row.start == SERVICE_DISABLED) return ERROR_SERVICE_DISABLED;
  // Holds the ids on the current path from the requested service down; meeting one of them again
  // means a cycle.
  visiting.insert(row.id);
  for (const QString& dep : row.dependencies) {
    if (dep.startsWith(QLatin1Char('+'))) continue;   // load-order groups start with the system
    // Read from the table at each step, so a dependency started earlier in this same walk is seen
    // as running.
    const auto d = serviceByName(computer, dep);
    if (!d) return ERROR_SERVICE_DEPENDENCY_DELETED;
    if (visiting.contains(d->id)) return ERROR_CIRCULAR_DEPENDENCY;
    if (d->state != SERVICE_STOPPED) continue;
    // The arguments belong to the requested service, so dependencies start with none. A disabled
    // dependency is reported as a dependency failure, which then passes unchanged through the
    // levels above.
    if (const Status s = startWithDependencies(computer, *d, {}, visiting))
      return s == ERROR_SERVICE_DISABLED ? ERROR_SERVICE_DEPENDENCY_FAIL : s;
  }
  // Leaving the path matters when two services share a dependency. If A needs B and C, and both
  // need D, D is met again through C; still listed here, it would be taken for a cycle before its
  // running state was looked at.
  visiting.remove(row.id);
  setStarted(row.id, SERVICE_RUNNING, args);
  return ERROR_SUCCESS;
}

// Dependents of name, deepest first, each once.
void collectDependents(const std::vector<ServiceRow>& all, const QString& name, std::vector<ServiceRow>& out, QSet<qint64>& seen) {
  for (const ServiceRow& r : all) {
    if (seen.contains(r.id) || !r.dependencies.contains(name, Qt::CaseInsensitive)) continue;
    // Marked before the recursion, so services that depend on each other in a ring do not recurse
    // forever.
    seen.insert(r.id);
    collectDependents(all, r.name, out, seen);
    // Added after its own dependents: if B depends on A and C on B, the list for A is C, B, an
    // order in which they can be stopped one by one.
    out.push_back(r);
  }
}

std::vector<ServiceRow> dependentsOf(const world::Target& computer, const ServiceRow& row) {
  std::vector<ServiceRow> out;
  // Starting with the service itself keeps it out of its own list when the dependencies form a
  // ring.
  QSet<qint64> seen{row.id};
  collectDependents(servicesOf(computer), row.name, out, seen);
  return out;
}

// What one control code demands: a right on the handle and, where accepted is not 0, a control the
// service has declared.
struct ControlRule {
  quint32 access;
  quint32 accepted;   // accepted-control bit the service must show; 0 for none
};

// Gives nothing for a code that callers may not send. Interrogate and the user-defined codes 128
// to 255 depend on the handle's access alone, whatever controls the service accepts.
std::optional<ControlRule> ruleFor(quint32 control) {
  switch (control) {
    case SERVICE_CONTROL_STOP: return ControlRule{SERVICE_STOP, SERVICE_ACCEPT_STOP};
    case SERVICE_CONTROL_PAUSE:
    case SERVICE_CONTROL_CONTINUE: return ControlRule{SERVICE_PAUSE_CONTINUE, SERVICE_ACCEPT_PAUSE_CONTINUE};
    case SERVICE_CONTROL_INTERROGATE: return ControlRule{SERVICE_INTERROGATE, 0};
    case SERVICE_CONTROL_PARAMCHANGE: return ControlRule{SERVICE_PAUSE_CONTINUE, SERVICE_ACCEPT_PARAMCHANGE};
    default: break;
  }
  // The net-bind codes are consecutive, so one range covers them.
  if (control >= SERVICE_CONTROL_NETBINDADD && control <= SERVICE_CONTROL_NETBINDDISABLE)
    return ControlRule{SERVICE_PAUSE_CONTINUE, SERVICE_ACCEPT_NETBINDCHANGE};
  if (control >= 128 && control <= 255) return ControlRule{SERVICE_USER_DEFINED_CONTROL, 0};
  return std::nullopt;
}

bool pending(quint32 state) {
  return state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING || state == SERVICE_CONTINUE_PENDING ||
         state == SERVICE_PAUSE_PENDING;
}

}  // namespace

Status OpenService(const ScManager& manager, const QString& serviceName, quint32 desiredAccess, ScService& out) {
  // Asks for no particular right, since every manager handle carries SC_MANAGER_CONNECT.
  if (const Status s = beginCall(manager, 0, "OpenService")) return s;
  if (serviceName.isEmpty() || serviceName.size() > 256 || serviceName.contains(QLatin1Char('/')) ||
      serviceName.contains(QLatin1Char('\\')))
    return ERROR_INVALID_NAME;
  return world::guarded([&]() -> Status {
    const auto row = serviceByName(manager->target, serviceName);
    if (!row) return ERROR_SERVICE_DOES_NOT_EXIST;
    out.reset(new ScServiceHandle{manager->target, manager->computer, row->id, serviceAccess(desiredAccess)});
    return ERROR_SUCCESS;
  });
}

Status QueryServiceStatus(const ScService& service, ServiceStatus& out) {
  if (const Status s = beginCall(service, SERVICE_QUERY_STATUS, "QueryServiceStatus")) return s;
  return world::guarded([&]() -> Status {
    out = statusOf(rowOf(service));
    return ERROR_SUCCESS;
  });
}

Status QueryServiceConfig(const ScService& service, quint32 bufSize, ServiceConfig& out, quint32& bytesNeeded) {
  if (const Status s = beginCall(service, SERVICE_QUERY_CONFIG, "QueryServiceConfig")) return s;
  return world::guarded([&]() -> Status {
    const ServiceRow r = rowOf(service);
    const ServiceConfig c{r.type, r.start, r.errorControl, r.binaryPath, r.loadOrderGroup, 0, r.dependencies, r.account, r.display};
    // Set before the size test, so a call with a buffer of 0 learns the size needed; out stays
    // untouched until the buffer is large enough.
    bytesNeeded = configSize(c);
    if (bufSize < bytesNeeded) return ERROR_INSUFFICIENT_BUFFER;
    out = c;
    return ERROR_SUCCESS;
  });
}

Status ChangeServiceConfig(const ScService& service, const ServiceConfigChange& change) {
  if (const Status s = beginCall(service, SERVICE_CHANGE_CONFIG, "ChangeServiceConfig")) return s;
  return world::guarded([&]() -> Status {
    world::Change tx;
    // Changes collect in this copy and reach the table in one writeConfig at the end. The type is
    // settled first because the start type and account checks depend on it: one call can turn a
    // service into a kernel driver and give it boot start.
    ServiceRow r = rowOf(service);
    if (change.serviceType != SERVICE_NO_CHANGE) {
      if (!validType(change.serviceType)) return ERROR_INVALID_PARAMETER;
      r.type = change.serviceType;
    }
    if (change.startType != SERVICE_NO_CHANGE) {
      if (change.startType > SERVICE_DISABLED) return ERROR_INVALID_PARAMETER;
      // Boot and system start are the two lowest start types and are reserved for drivers.
      if (change.startType <= SERVICE_SYSTEM_START && !isDriver(r.type)) return ERROR_INVALID_PARAMETER;
      r.start = change.startType;
    }
    if (change.errorControl != SERVICE_NO_CHANGE) {
      if (change.errorControl > 3) return ERROR_INVALID_PARAMETER;
      r.errorControl = change.errorControl;
    }
    // writeConfig always writes the password column, so the stored hash is carried along in case
    // the caller changes nothing about it.
    QString password = passwordOf(r.id);
    if (change.serviceStartName) {
      // For a driver the name is stored without an account lookup.
      if (!isDriver(r.type) && !knownAccount(service->computer, *change.serviceStartName)) return ERROR_INVALID_SERVICE_ACCOUNT;
      r.account = *change.serviceStartName;
      if (isLocalSystem(r.account)) password.clear();
    }
    // Comes after the account step, so a password given in the same call decides what is stored.
    // An empty one stores no hash.
    if (change.password) password = change.password->isEmpty() ? QString() : crypt::passwordHash(*change.password);
    // A field that is not given keeps its stored value, while one given as empty replaces it.
    r.binaryPath = change.binaryPathName.value_or(r.binaryPath);
    r.loadOrderGroup = change.loadOrderGroup.value_or(r.loadOrderGroup);
    r.dependencies = change.dependencies.value_or(r.dependencies);
    r.display = change.displayName.value_or(r.display);
    writeConfig(r, password);
    tx.commit();
    return ERROR_SUCCESS;
  });
}

Status StartService(const ScService& service, const QStringList& args) {
  if (const Status s = beginCall(service, SERVICE_START, "StartService")) return s;
  return world::guarded([&]() -> Status {
    world::Change tx;
    const ServiceRow r = rowOf(service);
    // Tested before the state, so a service disabled while running answers ERROR_SERVICE_DISABLED.
    if (r.start == SERVICE_DISABLED) return ERROR_SERVICE_DISABLED;
    if (r.state != SERVICE_STOPPED) return ERROR_SERVICE_ALREADY_RUNNING;
    QSet<qint64> visiting;
    // If a later dependency fails, this returns before the commit that would keep the dependencies
    // already started.
    if (const Status s = startWithDependencies(service->target, r, args, visiting)) return s;
    tx.commit();
    return ERROR_SUCCESS;
  });
}

Status ControlService(const ScService& service, quint32 control, ServiceStatus& status) {
  // The rule supplies the right that beginCall checks, so it is looked up first; an unknown
  // control is therefore refused without being recorded.
  const auto rule = ruleFor(control);
  if (!rule) return ERROR_INVALID_PARAMETER;
  if (const Status s = beginCall(service, rule->access, "ControlService")) return s;
  return world::guarded([&]() -> Status {
    world::Change tx;
    ServiceRow r = rowOf(service);
    // Filled before the checks below, so the caller also gets the current status when the control
    // is refused.
    status = statusOf(r);
    if (r.state == SERVICE_STOPPED) return ERROR_SERVICE_NOT_ACTIVE;
    if (pending(r.state)) return ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
    if (rule->accepted && !(r.controls & rule->accepted)) return ERROR_INVALID_SERVICE_CONTROL;
    // Controls other than stop, pause and continue leave this as it is, and the row is then not
    // written.
    quint32 next = r.state;
    if (control == SERVICE_CONTROL_STOP) {
      // Indirect dependents count as well, and a paused or pending one blocks the stop just like a
      // running one.
      for (const ServiceRow& d : dependentsOf(service->target, r))
        if (d.state != SERVICE_STOPPED) return ERROR_DEPENDENT_SERVICES_RUNNING;
      next = SERVICE_STOPPED;
    } else if (control == SERVICE_CONTROL_PAUSE) {
      next = SERVICE_PAUSED;
    } else if (control == SERVICE_CONTROL_CONTINUE) {
      next = SERVICE_RUNNING;
    }
    if (next != r.state) {
      setState(r.id, next);
      r.state = next;
    }
    tx.commit();
    // Computed again because the new state changes more than one field: a stopped service shows no
    // accepted controls.
    status = statusOf(r);
    return ERROR_SUCCESS;
  });
}

Status EnumDependentServices(const ScService& service, quint32 serviceState, quint32 bufSize,
                             std::vector<EnumServiceStatus>& out, quint32& bytesNeeded) {
  if (const Status s = beginCall(service, SERVICE_ENUMERATE_DEPENDENTS, "EnumDependentServices")) return s;
  if (serviceState < SERVICE_ACTIVE || serviceState > SERVICE_STATE_ALL) return ERROR_INVALID_PARAMETER;
  return world::guarded([&]() -> Status {
    std::vector<EnumServiceStatus> found;
    quint32 size = 0;
    for (const ServiceRow& d : dependentsOf(service->target, rowOf(service))) {
      if (!inState(d, serviceState)) continue;
      found.push_back(enumEntryOf(d));
      size += enumEntrySize(found.back());
    }
    bytesNeeded = size;
    // All or nothing, as there is no resume handle: two entries of 80 bytes with a buffer of 100
    // set bytesNeeded to 160 and leave out untouched. With no matching dependents, a buffer of 0
    // succeeds.
    if (size > bufSize) return ERROR_MORE_DATA;
    out = std::move(found);
    return ERROR_SUCCESS;
  });
}

}  // namespace platform::scm
