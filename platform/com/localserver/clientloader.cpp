// Reaching a local server through the transport, loaded when first needed.
#include "platform/com/error.h"
#include "platform/com/localserver/client_p.h"
#include "platform/runtime/besideplatform_p.h"

#include <atomic>

namespace platform::com {
namespace {

// Null until the transport library has been loaded.
std::atomic<LocalServerClient> client{nullptr};

}  // namespace

void installLocalServerClient(LocalServerClient c) { client.store(c); }

Object createInLocalServer(const QString& clsid, const QString& executable) {
  // Loading runs the library's static initialiser, which stores its function through
  // installLocalServerClient. That is why client is read again afterwards; once it is set, later
  // calls skip the loading.
  if (!client.load()) runtime::loadBesidePlatform("libcorvana-platform-dbus.so");
  const LocalServerClient c = client.load();
  if (!c)
    throw Error::with(CO_E_SERVER_EXEC_FAILURE,
                      QStringLiteral("%1: the local-server transport (libcorvana-platform-dbus) cannot be loaded").arg(executable));
  return c(clsid, executable);
}

}  // namespace platform::com
