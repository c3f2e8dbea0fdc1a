// Private to platform/adsi: the WinNT provider's objects over the world's
// domains, computers, accounts, services, shares, sessions, open resources
// and print queues.
#pragma once

#include "platform/private.h"
#include "platform/adsi/adspath.h"
#include "platform/adsi/node_p.h"

namespace platform::adsi {

// Binds a WinNT path (already parsed).
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT bindWinNT(const AdsPath& path, std::unique_ptr<Node>& out);

}  // namespace platform::adsi
