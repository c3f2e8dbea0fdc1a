// The audit policy of a computer (the audit-events information of its policy).
#pragma once

#include "platform/export.h"
#include "platform/lsa/policy.h"

#include <vector>

namespace platform::lsa {

// Categories in the platform's order.
enum AuditCategory : int {
  AuditCategorySystem = 0,
  AuditCategoryLogon,
  AuditCategoryObjectAccess,
  AuditCategoryPrivilegeUse,
  AuditCategoryDetailedTracking,
  AuditCategoryPolicyChange,
  AuditCategoryAccountManagement,
  AuditCategoryDirectoryServiceAccess,
  AuditCategoryAccountLogon,
};

// Option bits of one category.
inline constexpr quint32 POLICY_AUDIT_EVENT_UNCHANGED = 0x0;
inline constexpr quint32 POLICY_AUDIT_EVENT_SUCCESS = 0x1;
inline constexpr quint32 POLICY_AUDIT_EVENT_FAILURE = 0x2;
inline constexpr quint32 POLICY_AUDIT_EVENT_NONE = 0x4;

struct CORVANA_PLATFORM_EXPORT AuditEventsInfo {
  bool auditingMode = false;
  std::vector<quint32> options;   // one per category: seven on NT 4, nine from Windows 2000
};

// Reads the audit policy. Needs POLICY_VIEW_AUDIT_INFORMATION.
CORVANA_PLATFORM_EXPORT NTSTATUS LsaQueryInformationPolicy(const Policy& policy, AuditEventsInfo& out);

// Writes the audit policy: the auditing mode, and for each category given
// (the first ones, as many as given) POLICY_AUDIT_EVENT_NONE clears what is
// audited and the success and failure bits are added; 0 leaves it unchanged.
// Needs POLICY_SET_AUDIT_REQUIREMENTS. STATUS_INVALID_PARAMETER for more
// categories than the computer has or an option with other bits.
CORVANA_PLATFORM_EXPORT NTSTATUS LsaSetInformationPolicy(const Policy& policy, const AuditEventsInfo& info);

}  // namespace platform::lsa
