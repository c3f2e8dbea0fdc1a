// The world's rows behind the ping probe: a computer's address, link delay
// and hops.
#pragma once

#include "platform/private.h"

#include <QString>

#include <optional>

namespace platform::outside::pingstore {

struct Host {
  QString name;
  QString address;
  qint32 delayMs = 0;
  qint32 hops = 1;
};

// The computer of that name (or DNS name), or of that address.
std::optional<Host> hostNamed(const QString& name);
std::optional<Host> hostAt(const QString& address);

}  // namespace platform::outside::pingstore
