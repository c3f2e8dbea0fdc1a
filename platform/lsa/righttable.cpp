/*
 * Holds the fixed list of privileges and logon rights and finds an entry by name with a linear,
 * case-insensitive search. The entry found supplies both the canonical spelling and, for
 * privileges, the display text.
 */
#include "platform/lsa/righttable_p.h"

namespace platform::lsa {

namespace {

// A null display is what marks a logon right, and the display name lookup relies on it to refuse
// such names. The spelling in the first column is what gets stored when a right is granted, so
// changing it would change what later listings return. Row order has no effect on the result as
// long as no two names differ only in case.
constexpr RightName kRights[] = {
    {"SeCreateTokenPrivilege", "Create a token object"},
    {"SeAssignPrimaryTokenPrivilege", "Replace a process level token"},
    {"SeLockMemoryPrivilege", "Lock pages in memory"},
    {"SeIncreaseQuotaPrivilege", "Adjust memory quotas for a process"},
    {"SeMachineAccountPrivilege", "Add workstations to domain"},
    {"SeTcbPrivilege", "Act as part of the operating system"},
    {"SeSecurityPrivilege", "Manage auditing and security log"},
    {"SeTakeOwnershipPrivilege", "Take ownership of files or other objects"},
    {"SeLoadDriverPrivilege", "Load and unload device drivers"},
    {"SeSystemProfilePrivilege", "Profile system performance"},
    {"SeSystemtimePrivilege", "Change the system time"},
    {"SeProfileSingleProcessPrivilege", "Profile single process"},
    {"SeIncreaseBasePriorityPrivilege", "Increase scheduling priority"},
    {"SeCreatePagefilePrivilege", "Create a pagefile"},
    {"SeCreatePermanentPrivilege", "Create permanent shared objects"},
    {"SeBackupPrivilege", "Back up files and directories"},
    {"SeRestorePrivilege", "Restore files and directories"},
    {"SeShutdownPrivilege", "Shut down the system"},
    {"SeDebugPrivilege", "Debug programs"},
    {"SeAuditPrivilege", "Generate security audits"},
    {"SeSystemEnvironmentPrivilege", "Modify firmware environment values"},
    {"SeChangeNotifyPrivilege", "Bypass traverse checking"},
    {"SeRemoteShutdownPrivilege", "Force shutdown from a remote system"},
    {"SeUndockPrivilege", "Remove computer from docking station"},
    {"SeSyncAgentPrivilege", "Synchronize directory service data"},
    {"SeEnableDelegationPrivilege", "Enable computer and user accounts to be trusted for delegation"},
    {"SeManageVolumePrivilege", "Perform volume maintenance tasks"},
    {"SeImpersonatePrivilege", "Impersonate a client after authentication"},
    {"SeCreateGlobalPrivilege", "Create global objects"},
    {"SeInteractiveLogonRight", nullptr},
    {"SeDenyInteractiveLogonRight", nullptr},
    {"SeNetworkLogonRight", nullptr},
    {"SeDenyNetworkLogonRight", nullptr},
    {"SeBatchLogonRight", nullptr},
    {"SeDenyBatchLogonRight", nullptr},
    {"SeServiceLogonRight", nullptr},
    {"SeDenyServiceLogonRight", nullptr},
    {"SeRemoteInteractiveLogonRight", nullptr},
    {"SeDenyRemoteInteractiveLogonRight", nullptr},
};

}  // namespace

// The result points into the static table: it stays valid for the life of the program and must not
// be deleted. For example, "seshutdownprivilege" yields the row spelled "SeShutdownPrivilege".
const RightName* findRight(const QString& name) {
  // The loop variable has to be a reference, because its address is returned; a copy would be gone
  // by then.
  for (const auto& r : kRights)
    if (name.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0) return &r;
  return nullptr;
}

}  // namespace platform::lsa
