/*
 * Starts a computer's registry service when needed and polls until it runs, remembering the
 * computer and whether this object asked for the start, so that end() or the destructor undoes
 * just that.
 */
#include "console/computer-admin/remoteregistry.h"

#include "platform/runtime/clock.h"
#include "console/core/machine.h"

#include <QCoreApplication>

namespace {

constexpr int kPolls = 150;
constexpr int kPollMs = 50;

}  // namespace

bool RemoteRegistryUse::begin(const QString& computer, const std::function<bool()>& keepWaiting) {
  computer_ = computer;
  if (modMain::IsRemoteRegistryRunning(computer)) return true;
  modMain::StartRemoteRegistry(computer);
  startedHere_ = true;
  for (int i = 0; i < kPolls; ++i) {
    platform::runtime::sleep(kPollMs);
    if (modMain::IsRemoteRegistryRunning(computer)) return true;
    QCoreApplication::processEvents();
    if (keepWaiting && !keepWaiting()) return false;
  }
  return false;
}

void RemoteRegistryUse::end() {
  if (!startedHere_) return;
  // Cleared before the stop, so that a second end() returns at once.
  startedHere_ = false;
  modMain::StopRemoteRegistry(computer_);
}
