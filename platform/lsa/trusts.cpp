/*
 * Lists trusted domains in batches limited by an estimated size. Each call builds the full list
 * again and uses the caller's context as an index into it, so nothing is remembered between calls.
 */
#include "platform/lsa/trusts.h"

#include "platform/lsa/policyhandle_p.h"
#include "platform/lsa/lsastore_p.h"

namespace platform::lsa {

namespace {

// What one entry takes in the platform's buffer: the record, the name and the identifier.
quint32 entrySize(const TrustInformation& t) { return 16 + 2 * quint32(t.name.size() + 1) + 8 + 4 * quint32(t.sid.subAuthorityCount()); }

std::vector<TrustInformation> trustedDomains(const world::Target& computer) {
  std::vector<TrustInformation> all;
  const auto domain = security::memberDomain(computer);
  // A workgroup computer yields an empty list, which the caller reports as no more entries.
  if (!domain) return all;
  for (const store::Trust& t : store::trustsOf(*domain))
    all.push_back({t.partner, security::Sid::parse(t.sid).value_or(security::Sid())});
  return all;
}

}  // namespace

NTSTATUS LsaEnumerateTrustedDomains(const Policy& policy, quint32& context, quint32 prefMaxLen,
                                    std::vector<TrustInformation>& out) {
  if (const NTSTATUS s = beginCall(policy, POLICY_VIEW_LOCAL_INFORMATION, "LsaEnumerateTrustedDomains")) return s;
  return guarded([&]() -> NTSTATUS {
    const auto all = trustedDomains(policy->target);
    if (context >= all.size()) return STATUS_NO_MORE_ENTRIES;
    std::vector<TrustInformation> batch;
    quint32 used = 0;
    size_t i = context;
    for (; i < all.size(); ++i) {
      used += entrySize(all[i]);
      // The test on an empty batch guarantees progress. With two entries of 56 bytes and a limit
      // of 100, the first is taken, the second brings used to 112 and stops the loop at index 1.
      if (!batch.empty() && used > prefMaxLen) break;
      batch.push_back(all[i]);
    }
    context = quint32(i);
    out = std::move(batch);
    return i < all.size() ? STATUS_MORE_ENTRIES : STATUS_SUCCESS;
  });
}

}  // namespace platform::lsa
