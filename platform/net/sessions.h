// Sessions and open files of a server: NetSessionDel, NetFileClose.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

namespace platform::net {

// Ends the sessions of user from client on server ("\\CLIENT" or "CLIENT");
// an empty client or user matches every one, but not both. The files the user
// holds open close with the user's last session.
// NERR_Success, NERR_ClientNameNotFound, ERROR_INVALID_PARAMETER; ending
// this machine's own session on another server ends it and answers
// RPC_S_CALL_FAILED, as the connection the call came over is gone.
CORVANA_PLATFORM_EXPORT Status NetSessionDel(const QString& server, const QString& client, const QString& user);

// Closes the open file with that identifier. NERR_Success, NERR_FileIdNotFound.
CORVANA_PLATFORM_EXPORT Status NetFileClose(const QString& server, quint32 fileId);

}  // namespace platform::net
