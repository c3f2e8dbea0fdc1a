/*
 * Opens policies and answers domain queries on them, with failures carried as NTSTATUS values.
 * LsaOpenPolicy keeps the reached computer and the requested access in a handle, and calls on that
 * handle pass through beginCall before they read the world. One table serves both directions of
 * status translation.
 */
#include "platform/lsa/policy.h"

#include "platform/lsa/lsastore_p.h"
#include "platform/lsa/policyhandle_p.h"
#include "platform/security/securitystore_p.h"
#include "platform/world/internal.h"

namespace platform::lsa {

namespace {

struct StatusPair {
  NTSTATUS nt;
  Status win;
};

// Searched in both directions, first match wins. A second row with an existing win value would
// never be chosen by ntStatusFromWin, so both columns hold distinct values.
constexpr StatusPair kStatuses[] = {
    {STATUS_SUCCESS, ERROR_SUCCESS},
    {STATUS_MORE_ENTRIES, ERROR_MORE_DATA},
    {STATUS_NO_MORE_ENTRIES, ERROR_NO_MORE_ITEMS},
    {STATUS_UNSUCCESSFUL, ERROR_GEN_FAILURE},
    {STATUS_INVALID_HANDLE, ERROR_INVALID_HANDLE},
    {STATUS_INVALID_PARAMETER, ERROR_INVALID_PARAMETER},
    {STATUS_ACCESS_DENIED, ERROR_ACCESS_DENIED},
    {STATUS_OBJECT_NAME_INVALID, ERROR_INVALID_NAME},
    {STATUS_OBJECT_NAME_NOT_FOUND, ERROR_FILE_NOT_FOUND},
    {STATUS_NO_SUCH_PRIVILEGE, ERROR_NO_SUCH_PRIVILEGE},
    {STATUS_NONE_MAPPED, ERROR_NONE_MAPPED},
    {STATUS_INVALID_SID, ERROR_INVALID_SID},
    {STATUS_INSUFFICIENT_RESOURCES, ERROR_NO_SYSTEM_RESOURCES},
    {STATUS_NO_SUCH_DOMAIN, ERROR_NO_SUCH_DOMAIN},
    {STATUS_INTERNAL_DB_ERROR, ERROR_INTERNAL_DB_ERROR},
    {STATUS_DEVICE_BUSY, ERROR_BUSY},
    {STATUS_RPC_SERVER_UNAVAILABLE, RPC_S_SERVER_UNAVAILABLE},
};

}  // namespace

void PolicyClose::operator()(PolicyHandle* handle) const { delete handle; }

Status LsaNtStatusToWinError(NTSTATUS status) {
  for (const auto& p : kStatuses)
    if (p.nt == status) return p.win;
  return ERROR_MR_MID_NOT_FOUND;
}

NTSTATUS ntStatusFromWin(Status error) {
  if (error >= 0x80000000u) return error;
  // The table pairs this status with RPC_S_SERVER_UNAVAILABLE, so translating it back does not
  // give ERROR_BAD_NETPATH again.
  if (error == ERROR_BAD_NETPATH) return STATUS_RPC_SERVER_UNAVAILABLE;
  for (const auto& p : kStatuses)
    if (p.win == error) return p.nt;
  return STATUS_UNSUCCESSFUL;
}

NTSTATUS beginCall(const Policy& policy, quint32 needed, const char* call) {
  // Has to come first, since the steps below dereference the policy; a null policy leaves no
  // record.
  if (!policy) return STATUS_INVALID_HANDLE;
  world::recordCall(call, policy->computer);
  // All needed bits must be present: needed 0x801 against access 0x800 leaves 0x800 and is
  // refused. The call is recorded by then, and a refusal takes precedence over an injected fault.
  if ((policy->access & needed) != needed) return STATUS_ACCESS_DENIED;
  if (const Status fault = world::injectedFault(call, policy->computer)) return ntStatusFromWin(fault);
  return STATUS_SUCCESS;
}

NTSTATUS LsaOpenPolicy(const QString& system, quint32 desiredAccess, Policy& out) {
  world::Target target;
  if (const Status s = world::reach(system, "LsaOpenPolicy", target)) return ntStatusFromWin(s);
  out.reset(new PolicyHandle{target, target.name, desiredAccess});
  return STATUS_SUCCESS;
}

NTSTATUS LsaQueryInformationPolicy(const Policy& policy, PolicyInformationClass infoClass, PolicyDomainInfo& out) {
  // Tested ahead of beginCall, so an unsupported class gets this answer even with a null policy,
  // and the call is not recorded.
  if (infoClass != PolicyAccountDomainInformation && infoClass != PolicyPrimaryDomainInformation) return STATUS_INVALID_PARAMETER;
  if (const NTSTATUS s = beginCall(policy, POLICY_VIEW_LOCAL_INFORMATION, "LsaQueryInformationPolicy")) return s;
  return guarded([&]() -> NTSTATUS {
    const auto domain = infoClass == PolicyAccountDomainInformation ? security::ownDatabase(policy->target)
                                                                    : security::memberDomain(policy->target);
    if (domain) {
      out = {domain->name, domain->sid};
      return STATUS_SUCCESS;
    }
    // A computer without an account database is an error, while one without a member domain is
    // simply in a workgroup.
    if (infoClass == PolicyAccountDomainInformation) return STATUS_INTERNAL_DB_ERROR;
    // A workgroup member: the workgroup's name and no identifier.
    out = {store::workgroupOf(policy->target), security::Sid()};
    return STATUS_SUCCESS;
  });
}

}  // namespace platform::lsa
