// The client side of a local server: starts the server executable, connects
// to it over a private peer-to-peer D-Bus connection and creates the object.
#pragma once

#include "platform/private.h"
#include "platform/com/object.h"

namespace platform::com {

// Raises CO_E_SERVER_EXEC_FAILURE when the server cannot be started or does
// not answer, and the server's own error when it refuses the class. The
// transport (libcorvana-platform-dbus) is loaded the first time it is needed,
// so a process that starts no server loads no D-Bus.
CORVANA_PLATFORM_INTERNAL_EXPORT Object createInLocalServer(const QString& clsid, const QString& executable);

// The transport's client, installed by libcorvana-platform-dbus as it loads.
using LocalServerClient = Object (*)(const QString& clsid, const QString& executable);
CORVANA_PLATFORM_EXPORT void installLocalServerClient(LocalServerClient client);

// How the client starts a server: these arguments follow the executable.
CORVANA_PLATFORM_INTERNAL_EXPORT QStringList localServerArguments(const QString& listenAddress, const QString& worldPath);

}  // namespace platform::com
