// InitiateSystemShutdown: asks a computer of the world to shut down, and to
// restart when asked, after a delay. The computer answers as a computer that
// is off from the end of the delay (ERROR_BAD_NETPATH for every call that
// reaches it), until it is back from its restart, kRestartSeconds later; a
// computer shut down without restart stays off. Times go by the installed
// runtime clock.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

namespace platform::system {

// How long a restart keeps a computer off, after the delay.
inline constexpr quint32 kRestartSeconds = 90;
// The longest delay the call accepts (ten years, as the platform allows).
inline constexpr quint32 kMaxShutdownTimeout = 315360000;

// ERROR_SUCCESS (the request is accepted), ERROR_SHUTDOWN_IN_PROGRESS (one is
// already scheduled), ERROR_NOT_SUPPORTED (a Windows 95/98/ME computer),
// ERROR_INVALID_PARAMETER (a delay above kMaxShutdownTimeout), and the errors
// of reaching the computer (this machine itself cannot be named).
CORVANA_PLATFORM_EXPORT Status InitiateSystemShutdown(const QString& machine, const QString& message, quint32 timeoutSeconds,
                                                      bool forceAppsClosed, bool rebootAfterShutdown);

}  // namespace platform::system
