/*
 * Queries, starts and stops one service through the service control manager, and brackets the
 * computer sections with a start and a matching stop. The two bracketing functions share the
 * engine's RemoteRegistryStarted flag: the first sets it when it found the service not running,
 * and the second acts only when it is set. They must therefore be called in that order with the
 * same computer name, or a service would be left running or the wrong one stopped.
 */
#include "reporter/modmain/remoteregistry.h"

#include "reporter/engine.h"

#include "platform/scm/manager.h"
#include "platform/scm/service.h"
#include "platform/scm/types.h"
#include "platform/runtime/clock.h"

#include <QCoreApplication>

namespace reporter::modMain {

namespace scm = platform::scm;

namespace {

// The computer's "RemoteRegistry" service opened with access; null when it cannot be.
scm::ScService openRemoteRegistry(const QString& computerName, quint32 access) {
  // Each caller asks for just the right its one call needs, so a state query does not depend on
  // the right to start or stop the service.
  scm::ScManager manager;
  scm::ScService service;
  if (scm::OpenSCManager(computerName, QString(), scm::SC_MANAGER_CONNECT, manager) != platform::ERROR_SUCCESS) return {};
  if (scm::OpenService(manager, QStringLiteral("RemoteRegistry"), access, service) != platform::ERROR_SUCCESS) return {};
  return service;
}

}  // namespace

bool IsRemoteRegistryRunning(const QString& computerName) {
  const scm::ScService service = openRemoteRegistry(computerName, scm::SERVICE_QUERY_STATUS);
  scm::ServiceStatus status;
  // A state such as start pending already counts as running, so the wait loop below can end before
  // the service is fully up.
  return service && scm::QueryServiceStatus(service, status) == platform::ERROR_SUCCESS &&
         status.currentState != scm::SERVICE_STOPPED;
}

bool StartRemoteRegistry(const QString& computerName) {
  const scm::ScService service = openRemoteRegistry(computerName, scm::SERVICE_START);
  return service && scm::StartService(service, {}) == platform::ERROR_SUCCESS;
}

bool StopRemoteRegistry(const QString& computerName) {
  const scm::ScService service = openRemoteRegistry(computerName, scm::SERVICE_STOP);
  scm::ServiceStatus status;
  return service && scm::ControlService(service, scm::SERVICE_CONTROL_STOP, status) == platform::ERROR_SUCCESS;
}

void StartRemoteRegistryForSections(Engine& engine, const QString& computerName) {
  // Leaving here without setting the flag is what keeps a service that was already running from
  // being stopped afterwards.
  if (IsRemoteRegistryRunning(computerName)) return;
  StartRemoteRegistry(computerName);
  // Set before the wait, so the service is still stopped later when it comes up only after the
  // loop has given up.
  engine.RemoteRegistryStarted = true;
  // The sleeps add up to at most 150 * 50 = 7500 ms; the queries and the event handlers come on
  // top.
  for (int i = 1; i <= 150; ++i) {
    platform::runtime::sleep(50);
    if (IsRemoteRegistryRunning(computerName)) break;
    // Handlers of waiting events run inside this loop, before the frame has begun its sections.
    QCoreApplication::processEvents();
  }
}

void StopRemoteRegistryAfterSections(Engine& engine, const QString& computerName) {
  if (!engine.RemoteRegistryStarted) return;
  StopRemoteRegistry(computerName);
  // Cleared whatever the stop answered, so a second call sends no further stop.
  engine.RemoteRegistryStarted = false;
}

}  // namespace reporter::modMain
