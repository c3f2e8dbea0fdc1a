// Rights and privileges held by accounts in a policy (the account database's
// rights: a controller's are its domain's).
#pragma once

#include "platform/export.h"
#include "platform/lsa/policy.h"

#include <QStringList>

namespace platform::lsa {

// The rights account holds, in the order they were granted. Needs
// POLICY_LOOKUP_NAMES. STATUS_OBJECT_NAME_NOT_FOUND when it holds none.
CORVANA_PLATFORM_EXPORT NTSTATUS LsaEnumerateAccountRights(const Policy& policy, const security::Sid& account, QStringList& rights);

// Grants rights (privilege or logon-right names, any letter case). Needs
// POLICY_LOOKUP_NAMES, and POLICY_CREATE_ACCOUNT too when the account holds no
// right yet. STATUS_NO_SUCH_PRIVILEGE for an unknown name (nothing is granted).
CORVANA_PLATFORM_EXPORT NTSTATUS LsaAddAccountRights(const Policy& policy, const security::Sid& account, const QStringList& rights);

// Revokes rights, or every right when allRights. Needs POLICY_LOOKUP_NAMES.
// STATUS_OBJECT_NAME_NOT_FOUND when the account holds none, STATUS_NO_SUCH_PRIVILEGE
// for an unknown name; revoking a right not held is no error.
CORVANA_PLATFORM_EXPORT NTSTATUS LsaRemoveAccountRights(const Policy& policy, const security::Sid& account, bool allRights, const QStringList& rights);

}  // namespace platform::lsa
