// Whether a computer of the world answers an echo request now: it exists and
// is reachable and up (a computer that refuses administration still
// answers). The ping stand-ins share it.
#pragma once

#include "platform/private.h"

#include <QString>

namespace platform::outside {

bool answersEcho(const QString& host);

}  // namespace platform::outside
