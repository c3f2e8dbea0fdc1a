// The account this process runs under (the user of this machine's world).
#pragma once

#include "platform/export.h"
#include "platform/security/sid.h"
#include "platform/status.h"

#include <QString>

namespace platform::security {

// The user name of the calling process, as GetUserName gives it.
CORVANA_PLATFORM_EXPORT Status GetUserName(QString& name);
// The identifier of the process's user, as its access token holds it
// (the token user). ERROR_NONE_MAPPED when the user has no account in the world.
CORVANA_PLATFORM_EXPORT Status GetTokenUser(Sid& user);

}  // namespace platform::security
