/*
 * Ends sessions and closes open files on a server. Both calls run inside onComputer and turn what
 * the store reports, the sessions ended or whether a file was closed, into a status.
 */
#include "platform/net/sessions.h"

#include "platform/net/computercall_p.h"
#include "platform/net/netstore_p.h"

namespace platform::net {

Status NetSessionDel(const QString& server, const QString& client, const QString& user) {
  const QString clientName = world::bareName(client);
  return onComputer(server, "NetSessionDel", [&](const world::Target& t) -> Status {
    if (clientName.isEmpty() && user.isEmpty()) return ERROR_INVALID_PARAMETER;
    if (store::endSessions(t, clientName, user).isEmpty()) return NERR_ClientNameNotFound;
    // Ending this machine's own session drops the connection the call came over.
    const bool ownSession = !t.local && clientName.compare(world::localTarget().name, Qt::CaseInsensitive) == 0;
    // The sessions are already ended here, so RPC_S_CALL_FAILED does not mean that nothing
    // changed.
    return ownSession ? RPC_S_CALL_FAILED : NERR_Success;
  });
}

Status NetFileClose(const QString& server, quint32 fileId) {
  return onComputer(server, "NetFileClose", [&](const world::Target& t) -> Status {
    return store::closeFile(t, fileId) ? NERR_Success : NERR_FileIdNotFound;
  });
}

}  // namespace platform::net
