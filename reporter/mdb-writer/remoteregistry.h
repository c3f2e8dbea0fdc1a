// A computer's "RemoteRegistry" service, which the computer frame starts for
// its sections when it is stopped and stops again afterwards. None of these
// waits; each answers false when the service cannot be reached.
#pragma once

#include <QString>

namespace reporter::mdb {

// True when the service is in any state but stopped.
bool IsRemoteRegistryRunning(const QString& computerName);
// True when the start request was accepted.
bool StartRemoteRegistry(const QString& computerName);
// True when the stop control was accepted.
bool StopRemoteRegistry(const QString& computerName);

}  // namespace reporter::mdb
