/*
 * Checks a logon service function against the server type of the reached computer and answers a
 * level-1 state for those it supports.
 */
#include "platform/net/logoncontrol.h"

#include "platform/net/computercall_p.h"
#include "platform/net/servers.h"
#include "platform/net/netstore_p.h"

namespace platform::net {

Status I_NetLogonControl(const QString& server, quint32 functionCode, quint32 queryLevel, NetlogonInfo1& out) {
  return onComputer(server, "I_NetLogonControl", [&](const world::Target& t) -> Status {
    if (queryLevel != 1) return ERROR_INVALID_LEVEL;
    const auto c = store::computer(t);
    // A computer without a record counts as type 0, so only the query function succeeds for it.
    const quint32 type = c ? c->serverType : 0;
    const bool controller = type & (SV_TYPE_DOMAIN_CTRL | SV_TYPE_DOMAIN_BAKCTRL);
    switch (functionCode) {
      case NETLOGON_CONTROL_QUERY: break;
      case NETLOGON_CONTROL_REPLICATE:
      case NETLOGON_CONTROL_SYNCHRONIZE:
        if (!controller) return ERROR_NOT_SUPPORTED;
        break;
      case NETLOGON_CONTROL_PDC_REPLICATE:
        // A backup controller passes the two cases above but is refused here.
        if (!(type & SV_TYPE_DOMAIN_CTRL)) return ERROR_NOT_SUPPORTED;
        break;
      default: return ERROR_NOT_SUPPORTED;
    }
    out = NetlogonInfo1{};
    return NERR_Success;
  });
}

}  // namespace platform::net
