// A computer's "RemoteRegistry" service, which the computer frame starts for
// its sections when it is stopped and stops again afterwards. None of these
// waits; each answers false when the service cannot be reached.
#pragma once

#include <QString>

namespace reporter {
class Engine;
}

namespace reporter::modMain {

// True when the service is in any state but stopped.
bool IsRemoteRegistryRunning(const QString& computerName);
// True when the start request was accepted.
bool StartRemoteRegistry(const QString& computerName);
// True when the stop control was accepted.
bool StopRemoteRegistry(const QString& computerName);

// What a computer frame does around its sections: when the service is not
// running, asks for its start, sets RemoteRegistryStarted and waits for it
// up to 150 times 50 ms, letting window events run between the tests (the
// frame goes on whether it runs then or not).
void StartRemoteRegistryForSections(Engine& engine, const QString& computerName);
// Stops the service again when the frame started it, and clears the flag.
void StopRemoteRegistryAfterSections(Engine& engine, const QString& computerName);

}  // namespace reporter::modMain
