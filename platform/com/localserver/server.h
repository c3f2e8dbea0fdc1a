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
//                                  releases it, disconnects or ends.
// --world defaults to the console's world.
#pragma once

#include "platform/export.h"
#include "platform/com/factory.h"

#include <span>

namespace platform::com {

CORVANA_PLATFORM_EXPORT int runLocalServer(int argc, char** argv, std::span<const ClassFactory> classes);

}  // namespace platform::com
