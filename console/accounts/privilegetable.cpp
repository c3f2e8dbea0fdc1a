/*
 * Filters a fixed table of privileges and logon rights by what a server runs. VersionOf collects
 * the answers about the server in a ServerVersion, and AvailableRows tests each table row against
 * them and copies the matching rows in table order. The two steps are separate, so the filter
 * itself needs no server and works on a ServerVersion filled in by hand.
 */
#include "console/accounts/privilegetable.h"

#include "console/core/machine.h"
#include "console/core/ostests.h"

namespace privileges {

namespace {

// Which servers support a row.
enum class Needs {
  Always,
  Win2000,              // Windows 2000 or later
  Win2000Sp4Or2003,     // Windows 2000 with service pack 4 or more, or Server 2003
  XpOr2003,
};

// One line of the table in plain constant form; AvailableRows turns it into a Row with QString
// texts.
struct TableRow {
  const char* name;
  const char* fixedText;   // nullptr: the server's display name
  Needs needs;
};

// The order here is the order of the result, so a new row goes where it should be listed. The
// texts are read as Latin-1, so other characters would come out wrong.
constexpr TableRow kTable[] = {
    {"SeCreateTokenPrivilege", nullptr, Needs::Always},
    {"SeAssignPrimaryTokenPrivilege", nullptr, Needs::Always},
    {"SeLockMemoryPrivilege", nullptr, Needs::Always},
    {"SeIncreaseQuotaPrivilege", nullptr, Needs::Always},
    {"SeMachineAccountPrivilege", nullptr, Needs::Always},
    {"SeTcbPrivilege", nullptr, Needs::Always},
    {"SeSecurityPrivilege", nullptr, Needs::Always},
    {"SeTakeOwnershipPrivilege", nullptr, Needs::Always},
    {"SeLoadDriverPrivilege", nullptr, Needs::Always},
    {"SeSystemProfilePrivilege", nullptr, Needs::Always},
    {"SeSystemtimePrivilege", nullptr, Needs::Always},
    {"SeProfileSingleProcessPrivilege", nullptr, Needs::Always},
    {"SeIncreaseBasePriorityPrivilege", nullptr, Needs::Always},
    {"SeCreatePagefilePrivilege", nullptr, Needs::Always},
    {"SeCreatePermanentPrivilege", nullptr, Needs::Always},
    {"SeBackupPrivilege", nullptr, Needs::Always},
    {"SeRestorePrivilege", nullptr, Needs::Always},
    {"SeShutdownPrivilege", nullptr, Needs::Always},
    {"SeDebugPrivilege", nullptr, Needs::Always},
    {"SeAuditPrivilege", nullptr, Needs::Always},
    {"SeSystemEnvironmentPrivilege", nullptr, Needs::Always},
    {"SeChangeNotifyPrivilege", nullptr, Needs::Always},
    {"SeRemoteShutdownPrivilege", nullptr, Needs::Always},
    {"SeInteractiveLogonRight", "Allow log on locally (allow interactive logons)", Needs::Always},
    {"SeNetworkLogonRight", "Access this computer from the network (allow network logons)", Needs::Always},
    {"SeBatchLogonRight", "Log on as a batch job (allow batch job logons)", Needs::Always},
    {"SeServiceLogonRight", "Log on as a service (allow service logons)", Needs::Always},
    {"SeUndockPrivilege", nullptr, Needs::Win2000},
    {"SeSyncAgentPrivilege", nullptr, Needs::Win2000},
    {"SeEnableDelegationPrivilege", nullptr, Needs::Win2000},
    {"SeManageVolumePrivilege", nullptr, Needs::Win2000},
    {"SeDenyInteractiveLogonRight", "Deny log on locally (deny interactive logons)", Needs::Win2000},
    {"SeDenyNetworkLogonRight", "Deny access to this computer from the network (deny network logons)", Needs::Win2000},
    {"SeDenyBatchLogonRight", "Deny log on as a batch job (deny batch job logons)", Needs::Win2000},
    {"SeDenyServiceLogonRight", "Deny log on as a service (deny service logons)", Needs::Win2000},
    {"SeCreateGlobalPrivilege", nullptr, Needs::Win2000Sp4Or2003},
    {"SeImpersonatePrivilege", nullptr, Needs::Win2000Sp4Or2003},
    {"SeRemoteInteractiveLogonRight", nullptr, Needs::XpOr2003},
    {"SeDenyRemoteInteractiveLogonRight", nullptr, Needs::XpOr2003},
};

// Tests one row's need. The flags of a version can be true together: Server 2003 also counts as
// Windows 2000 or later, so it gets those rows as well.
bool supports(const ServerVersion& v, Needs needs) {
  // Version 6 and later systems have every right of the table.
  if (v.vistaOrLater) return true;
  switch (needs) {
    case Needs::Always: return true;
    case Needs::Win2000: return v.win2000OrLater;
    // The service pack counts only along with win2000OrLater: pack 3 fails and pack 4 passes,
    // while Server 2003 passes even with pack 0.
    case Needs::Win2000Sp4Or2003: return (v.win2000OrLater && v.servicePack > 3) || v.server2003;
    case Needs::XpOr2003: return v.xp || v.server2003;
  }
  // Reached only by a value outside the enumeration; each named need returns above.
  return false;
}

}  // namespace

// With win2000OrLater alone and service pack 3 the result has 35 rows, the 27 for all servers and
// 8 more; service pack 4 makes it 37. Server 2003 gets all 39, and a default ServerVersion just
// the 27.
std::vector<Row> AvailableRows(const ServerVersion& version) {
  std::vector<Row> out;
  // A row without fixed text gets an empty fixedText, which the rights page takes as the sign to
  // look up the display name.
  for (const TableRow& r : kTable)
    if (supports(version, r.needs))
      out.push_back({QString::fromLatin1(r.name), r.fixedText ? QString::fromLatin1(r.fixedText) : QString()});
  return out;
}

// Puts five separate questions about the server on each call, so a caller with several uses for
// the answer should keep it.
ServerVersion VersionOf(const QString& server) {
  ServerVersion v;
  v.win2000OrLater = modMain::IsRemoteMachineWin2000OrLater(server);
  v.servicePack = modMain::GetRemoteServicePack(server);
  v.server2003 = modMain::IsRemoteMachine2003(server);
  v.xp = modMain::IsRemoteMachineXP(server);
  v.vistaOrLater = modMain::IsRemoteMachineVista(server);
  return v;
}

}  // namespace privileges
