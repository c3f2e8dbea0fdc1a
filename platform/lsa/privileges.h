// Display names of the platform's privileges.
#pragma once

#include "platform/export.h"
#include "platform/lsa/policy.h"

#include <QString>

namespace platform::lsa {

inline constexpr quint32 kEnglishLanguage = 0x409;

// The display text of a privilege ("SeShutdownPrivilege" -> "Shut down the
// system"), the name compared in any letter case. Logon rights are not
// privileges and have none. Needs POLICY_LOOKUP_NAMES.
// STATUS_SUCCESS, STATUS_NO_SUCH_PRIVILEGE.
CORVANA_PLATFORM_EXPORT NTSTATUS LsaLookupPrivilegeDisplayName(const Policy& policy, const QString& name, QString& displayName, quint32& languageId);

// The same, asked of system directly (LookupPrivilegeDisplayName).
// ERROR_SUCCESS, ERROR_NO_SUCH_PRIVILEGE and the errors of reaching system.
CORVANA_PLATFORM_EXPORT Status LookupPrivilegeDisplayName(const QString& system, const QString& name, QString& displayName, quint32& languageId);

}  // namespace platform::lsa
