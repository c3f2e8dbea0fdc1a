// The main of a local-server executable:
//
//   int main(int argc, char** argv) {
//     QApplication app(argc, argv);   // optional: a QCoreApplication is made when none exists
//     static const platform::com::ClassFactory classes[] = {platform::com::factoryOf<Reporter>(kReporterDispatch)};
//     return platform::com::runLocalServer(argc, argv, classes);
//   }
//
// Command lines:
//   --regserver [--world FILE]     registers the classes as served by this executable
//   --unregserver [--world FILE]   removes them
//   --embedding --listen ADDRESS [--world FILE]
//                                  serves one object to the client that started
//                                  the process (the classes' dispatch tables
//                                  declared first); ends when the client
//                                  releases it, disconnects or ends, unless
//                                  the server process is still held (below).
// --world defaults to the console's world.
#pragma once

#include "platform/export.h"
#include "platform/com/factory.h"

#include <span>

namespace platform::com {

CORVANA_PLATFORM_EXPORT int runLocalServer(int argc, char** argv, std::span<const ClassFactory> classes);

// CoAddRefServerProcess / CoReleaseServerProcess: an object that still has
// work to do after its client lets go (the reporting engine's report) holds
// the server process. While a hold is taken, the client's release or end does
// not end the process; the last release ends it when the client has gone by
// then. The client is told, and leaves the process running instead of
// waiting for it. Each returns the number of holds after the call. In a
// process that is no local server they only count.
CORVANA_PLATFORM_EXPORT quint32 CoAddRefServerProcess();
CORVANA_PLATFORM_EXPORT quint32 CoReleaseServerProcess();

}  // namespace platform::com
