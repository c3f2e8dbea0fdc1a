// Control of a server's logon service: I_NetLogonControl.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

namespace platform::net {

// Function codes.
inline constexpr quint32 NETLOGON_CONTROL_QUERY = 1;
inline constexpr quint32 NETLOGON_CONTROL_REPLICATE = 2;
inline constexpr quint32 NETLOGON_CONTROL_SYNCHRONIZE = 3;
inline constexpr quint32 NETLOGON_CONTROL_PDC_REPLICATE = 4;

// Query level 1.
struct CORVANA_PLATFORM_EXPORT NetlogonInfo1 {
  quint32 flags = 0;
  Status pdcConnectionStatus = NERR_Success;
};

// Runs a function of the logon service of server and answers its state.
// The replication functions need a domain controller (a primary one for
// NETLOGON_CONTROL_PDC_REPLICATE); other servers and unknown codes answer
// ERROR_NOT_SUPPORTED. queryLevel other than 1: ERROR_INVALID_LEVEL.
CORVANA_PLATFORM_EXPORT Status I_NetLogonControl(const QString& server, quint32 functionCode, quint32 queryLevel, NetlogonInfo1& out);

}  // namespace platform::net
