#include "platform/lsa/trusts.h"

#include "platform/lsa/policyhandle.h"
#include "platform/security/securitystore.h"

namespace platform::lsa {

namespace {

// What one entry takes in the platform's buffer: the record, the name and the identifier.
quint32 entrySize(const TrustInformation& t) { return 16 + 2 * quint32(t.name.size() + 1) + 8 + 4 * quint32(t.sid.subAuthorityCount()); }

std::vector<TrustInformation> trustedDomains(qint64 computerId) {
  std::vector<TrustInformation> all;
  const auto domain = security::memberDomain(computerId);
  if (!domain) return all;
  world::Stmt s(world::db(),
                "SELECT t.partner, CASE WHEN t.partnerSid != '' THEN t.partnerSid ELSE ifnull(d.sid, '') END "
                "FROM trusts t LEFT JOIN domains d ON d.netbios = t.partner "
                "WHERE t.domainId = ?1 AND (t.direction & 2) != 0 ORDER BY t.rowid");
  s.bind(1, domain->domainId);
  while (s.step()) all.push_back({s.text(0), security::Sid::parse(s.text(1)).value_or(security::Sid())});
  return all;
}

}  // namespace

NTSTATUS LsaEnumerateTrustedDomains(const Policy& policy, quint32& context, quint32 prefMaxLen,
                                    std::vector<TrustInformation>& out) {
  if (const NTSTATUS s = beginCall(policy, POLICY_VIEW_LOCAL_INFORMATION, "LsaEnumerateTrustedDomains")) return s;
  return guarded([&]() -> NTSTATUS {
    const auto all = trustedDomains(policy->computerId);
    if (context >= all.size()) return STATUS_NO_MORE_ENTRIES;
    std::vector<TrustInformation> batch;
    quint32 used = 0;
    size_t i = context;
    for (; i < all.size(); ++i) {
      used += entrySize(all[i]);
      if (!batch.empty() && used > prefMaxLen) break;
      batch.push_back(all[i]);
    }
    context = quint32(i);
    out = std::move(batch);
    return i < all.size() ? STATUS_MORE_ENTRIES : STATUS_SUCCESS;
  });
}

}  // namespace platform::lsa
