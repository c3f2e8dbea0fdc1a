// Domain controller look-up: NetGetDCName, NetGetAnyDCName.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

namespace platform::net {

// "\\NAME" of the primary domain controller of domain ("" = the primary domain
// of server, which is "" for this machine). NERR_Success, NERR_DCNotFound (a
// workgroup, an unknown domain, or its controller cannot be reached), and the
// errors of reaching server.
CORVANA_PLATFORM_EXPORT Status NetGetDCName(const QString& server, const QString& domain, QString& dcName);
// "\\NAME" of a reachable controller of the domain, primary or backup.
CORVANA_PLATFORM_EXPORT Status NetGetAnyDCName(const QString& server, const QString& domain, QString& dcName);

}  // namespace platform::net
