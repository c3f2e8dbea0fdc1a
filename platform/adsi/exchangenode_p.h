// Private to platform/adsi: the LDAP provider's objects of an Exchange 5.5
// directory (exchange.h).
#pragma once

#include "platform/private.h"
#include "platform/adsi/adspath.h"
#include "platform/adsi/node_p.h"

namespace platform::adsi {

// Binds an LDAP path on a server that is no directory controller: the
// recipients container of an Exchange server's site, or one recipient.
// HRESULT_SERVER_NOT_OPERATIONAL when the server runs no Exchange directory.
HRESULT bindExchange(const AdsPath& path, std::unique_ptr<Node>& out);

}  // namespace platform::adsi
