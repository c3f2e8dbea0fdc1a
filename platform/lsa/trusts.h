// Domains trusted by the domain a computer belongs to.
#pragma once

#include "platform/export.h"
#include "platform/lsa/policy.h"

#include <vector>

namespace platform::lsa {

struct CORVANA_PLATFORM_EXPORT TrustInformation {
  QString name;        // NetBIOS name
  security::Sid sid;   // empty when the world does not know it
};

// The next batch of the domains the policy's domain trusts (outbound trusts),
// as many as fit in about prefMaxLen bytes (at least one), from context on.
// context starts at 0 and is advanced. Needs POLICY_VIEW_LOCAL_INFORMATION.
// STATUS_MORE_ENTRIES while more follow the batch, STATUS_SUCCESS with the
// last batch, STATUS_NO_MORE_ENTRIES when none is left (a workgroup computer,
// a domain without trusts, or a context past the end).
CORVANA_PLATFORM_EXPORT NTSTATUS LsaEnumerateTrustedDomains(const Policy& policy, quint32& context, quint32 prefMaxLen,
                                    std::vector<TrustInformation>& out);

}  // namespace platform::lsa
