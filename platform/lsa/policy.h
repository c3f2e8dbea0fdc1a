// The Local Security Authority policy of a computer: opening it, its account
// and primary domain information, and the NTSTATUS results of the LSA calls.
// Rights, privileges, audit policy and trusted domains have their own headers.
#pragma once

#include "platform/export.h"
#include "platform/security/sid.h"
#include "platform/status.h"

#include <QString>

#include <memory>

namespace platform::lsa {

using NTSTATUS = quint32;

// Access to a policy (the platform's numbers).
inline constexpr quint32 POLICY_VIEW_LOCAL_INFORMATION = 0x1;
inline constexpr quint32 POLICY_VIEW_AUDIT_INFORMATION = 0x2;
inline constexpr quint32 POLICY_GET_PRIVATE_INFORMATION = 0x4;
inline constexpr quint32 POLICY_TRUST_ADMIN = 0x8;
inline constexpr quint32 POLICY_CREATE_ACCOUNT = 0x10;
inline constexpr quint32 POLICY_CREATE_SECRET = 0x20;
inline constexpr quint32 POLICY_CREATE_PRIVILEGE = 0x40;
inline constexpr quint32 POLICY_SET_DEFAULT_QUOTA_LIMITS = 0x80;
inline constexpr quint32 POLICY_SET_AUDIT_REQUIREMENTS = 0x100;
inline constexpr quint32 POLICY_AUDIT_LOG_ADMIN = 0x200;
inline constexpr quint32 POLICY_SERVER_ADMIN = 0x400;
inline constexpr quint32 POLICY_LOOKUP_NAMES = 0x800;
inline constexpr quint32 POLICY_NOTIFICATION = 0x1000;
inline constexpr quint32 POLICY_ALL_ACCESS = 0xF0FFF;

enum PolicyInformationClass : int {
  PolicyAuditEventsInformation = 2,
  PolicyPrimaryDomainInformation = 3,
  PolicyAccountDomainInformation = 5,
};

// An open policy; closing it is letting it go (LsaClose).
struct PolicyHandle;
struct CORVANA_PLATFORM_EXPORT PolicyClose {
  void operator()(PolicyHandle* handle) const;
};
using Policy = std::unique_ptr<PolicyHandle, PolicyClose>;

// Opens the policy of system ("\\NAME", "NAME", "" = this computer) with the
// desired access. STATUS_SUCCESS, STATUS_RPC_SERVER_UNAVAILABLE (unknown or
// unreachable computer), STATUS_ACCESS_DENIED, STATUS_OBJECT_NAME_INVALID.
CORVANA_PLATFORM_EXPORT NTSTATUS LsaOpenPolicy(const QString& system, quint32 desiredAccess, Policy& out);

// A domain as the policy names it; sid is empty for a workgroup.
struct CORVANA_PLATFORM_EXPORT PolicyDomainInfo {
  QString name;
  security::Sid sid;
};

// PolicyAccountDomainInformation: the database the computer's accounts live
// in (the domain on a controller, else the computer itself).
// PolicyPrimaryDomainInformation: the domain or workgroup the computer belongs to.
// Needs POLICY_VIEW_LOCAL_INFORMATION. STATUS_INVALID_PARAMETER for any other class.
CORVANA_PLATFORM_EXPORT NTSTATUS LsaQueryInformationPolicy(const Policy& policy, PolicyInformationClass infoClass, PolicyDomainInfo& out);

// The Win32 error for an NTSTATUS (ERROR_MR_MID_NOT_FOUND for an unknown one).
CORVANA_PLATFORM_EXPORT Status LsaNtStatusToWinError(NTSTATUS status);

}  // namespace platform::lsa
