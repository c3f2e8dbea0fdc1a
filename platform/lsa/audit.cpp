#include "platform/lsa/audit.h"

#include "platform/lsa/policyhandle.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform::lsa {

namespace {

using world::Stmt;

constexpr int kCategories = 9;
constexpr int kNt4Categories = 7;

struct StoredPolicy {
  bool enabled = false;
  std::vector<quint32> options;   // all nine, as stored
  int categories = kCategories;   // how many the computer's system has
};

StoredPolicy readPolicy(qint64 computerId) {
  Stmt s(world::db(), "SELECT auditingEnabled, auditPolicy, os FROM computers WHERE id = ?1");
  s.bind(1, computerId);
  if (!s.step()) throw world::DbError{QStringLiteral("computer gone")};
  StoredPolicy p;
  p.enabled = s.integer(0) != 0;
  const QJsonArray stored = QJsonDocument::fromJson(s.text(1).toUtf8()).array();
  for (int i = 0; i < kCategories; ++i) p.options.push_back(quint32(stored.at(i).toInteger(0)));
  p.categories = s.text(2).section(QLatin1Char('.'), 0, 0).toInt() < 5 ? kNt4Categories : kCategories;
  return p;
}

}  // namespace

NTSTATUS LsaQueryInformationPolicy(const Policy& policy, AuditEventsInfo& out) {
  if (const NTSTATUS s = beginCall(policy, POLICY_VIEW_AUDIT_INFORMATION, "LsaQueryInformationPolicy")) return s;
  return guarded([&]() -> NTSTATUS {
    const StoredPolicy p = readPolicy(policy->computerId);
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
    world::Transaction tx(world::db());
    StoredPolicy p = readPolicy(policy->computerId);
    if (info.options.size() > size_t(p.categories)) return STATUS_INVALID_PARAMETER;
    QJsonArray stored;
    for (size_t i = 0; i < p.options.size(); ++i) {
      quint32 v = p.options[i];
      if (i < info.options.size()) {
        const quint32 o = info.options[i];
        v = ((o & POLICY_AUDIT_EVENT_NONE) ? 0 : v) | (o & (POLICY_AUDIT_EVENT_SUCCESS | POLICY_AUDIT_EVENT_FAILURE));
      }
      stored.append(qint64(v));
    }
    Stmt u(world::db(), "UPDATE computers SET auditingEnabled = ?2, auditPolicy = ?3 WHERE id = ?1");
    u.bind(1, policy->computerId).bind(2, int(info.auditingMode))
        .bind(3, QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact))).exec();
    tx.commit();
    return STATUS_SUCCESS;
  });
}

}  // namespace platform::lsa
