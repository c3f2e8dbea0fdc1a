// The desktop's opener, installed by the windowed part of the platform
// (libcorvana-platform-gui) when it is loaded.
#pragma once

#include "platform/private.h"

#include <QUrl>

namespace platform::shell {

using DesktopOpen = bool (*)(const QUrl& url);
CORVANA_PLATFORM_EXPORT void installDesktop(DesktopOpen open);

}  // namespace platform::shell
