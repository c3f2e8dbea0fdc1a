/*
 * Tells who the process runs as, starting from the local logon: the user name is given as stored
 * there, and the SID is found by sending that name through the account look-up. Both calls write
 * their output only on success.
 */
#include "platform/security/token.h"

#include "platform/security/lookup.h"
#include "platform/security/securitystore_p.h"
#include "platform/world/internal.h"

namespace platform::security {

namespace {

// The logged-on user and the domain of its account ("" for a local account).
Status processUser(QString& user, QString& domain) {
  return world::guarded([&]() -> Status {
    const auto logon = localLogon();
    if (!logon) return ERROR_NO_SUCH_USER;
    user = logon->user;
    domain = logon->domain;
    return ERROR_SUCCESS;
  });
}

}  // namespace

Status GetUserName(QString& name) {
  QString user, domain;
  // Success is 0, so any non-zero status leaves here.
  if (const Status s = processUser(user, domain)) return s;
  name = user;
  return ERROR_SUCCESS;
}

Status GetTokenUser(Sid& out) {
  QString user, domain;
  if (const Status s = processUser(user, domain)) return s;
  AccountLookup found;
  // With domain "CORP" and user "alice" this gives "CORP\alice"; the prefix keeps a local account
  // of the same name from being found first.
  const QString qualified = domain.isEmpty() ? user : domain + QLatin1Char('\\') + user;
  if (const Status s = LookupAccountName(QString(), qualified, found)) return s;
  out = found.sid;
  return ERROR_SUCCESS;
}

}  // namespace platform::security
