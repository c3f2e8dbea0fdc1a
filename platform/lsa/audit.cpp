/*
 * Reads and writes a computer's audit policy, kept as a JSON array of option bits beside an on/off
 * flag. Both calls check access with beginCall, then load the stored policy through readPolicy
 * inside guarded. Storage has nine categories whatever the system; the computer's version decides
 * how many a caller sees or may set.
 */
#include "platform/lsa/audit.h"

#include "platform/lsa/lsastore_p.h"
#include "platform/lsa/policyhandle_p.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform::lsa {

namespace {

constexpr int kCategories = 9;
constexpr int kNt4Categories = 7;

struct StoredPolicy {
  bool enabled = false;
  std::vector<quint32> options;   // all nine, as stored
  int categories = kCategories;   // how many the computer's system has
};

StoredPolicy readPolicy(const world::Target& computer) {
  const auto a = store::audit(computer);
  if (!a) throw world::DbError{QStringLiteral("computer gone")};
  StoredPolicy p;
  p.enabled = a->enabled;
  const QJsonArray stored = QJsonDocument::fromJson(a->options.toUtf8()).array();
  // Entries that are missing or not numbers, or text that is not JSON, become 0, so options has
  // nine values.
  for (int i = 0; i < kCategories; ++i) p.options.push_back(quint32(stored.at(i).toInteger(0)));
  // "4.0" gives seven categories and "5.0" nine; a version that does not start with a number
  // counts as 0, so seven.
  p.categories = a->os.section(QLatin1Char('.'), 0, 0).toInt() < 5 ? kNt4Categories : kCategories;
  return p;
}

}  // namespace

NTSTATUS LsaQueryInformationPolicy(const Policy& policy, AuditEventsInfo& out) {
  if (const NTSTATUS s = beginCall(policy, POLICY_VIEW_AUDIT_INFORMATION, "LsaQueryInformationPolicy")) return s;
  return guarded([&]() -> NTSTATUS {
    const StoredPolicy p = readPolicy(policy->target);
    out.auditingMode = p.enabled;
    out.options.assign(p.options.begin(), p.options.begin() + p.categories);
    return STATUS_SUCCESS;
  });
}

NTSTATUS LsaSetInformationPolicy(const Policy& policy, const AuditEventsInfo& info) {
  if (const NTSTATUS s = beginCall(policy, POLICY_SET_AUDIT_REQUIREMENTS, "LsaSetInformationPolicy")) return s;
  for (quint32 o : info.options)
    if (o & ~(POLICY_AUDIT_EVENT_SUCCESS | POLICY_AUDIT_EVENT_FAILURE | POLICY_AUDIT_EVENT_NONE)) return STATUS_INVALID_PARAMETER;
  return guarded([&]() -> NTSTATUS {
    // Opened before the read, so that reading, merging and writing belong to one change.
    world::Change tx;
    StoredPolicy p = readPolicy(policy->target);
    if (info.options.size() > size_t(p.categories)) return STATUS_INVALID_PARAMETER;
    QJsonArray stored;
    for (size_t i = 0; i < p.options.size(); ++i) {
      quint32 v = p.options[i];
      if (i < info.options.size()) {
        const quint32 o = info.options[i];
        // With 1 stored, option 2 gives 3, NONE with 2 gives 2, and 0 keeps 1. Categories beyond
        // those given keep their stored value.
        v = ((o & POLICY_AUDIT_EVENT_NONE) ? 0 : v) | (o & (POLICY_AUDIT_EVENT_SUCCESS | POLICY_AUDIT_EVENT_FAILURE));
      }
      stored.append(qint64(v));
    }
    store::setAudit(policy->target, info.auditingMode, QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
    tx.commit();
    return STATUS_SUCCESS;
  });
}

}  // namespace platform::lsa
