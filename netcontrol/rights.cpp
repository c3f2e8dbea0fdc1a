// Account rights and their enumeration, privileges, the audit policy and
// trusted domains. The rights enumeration's state is process-wide: every
// control shares it.
#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "platform/lsa/audit.h"
#include "platform/lsa/privileges.h"
#include "platform/lsa/rights.h"
#include "platform/lsa/trusts.h"
#include "platform/net/getdc.h"
#include "platform/security/lookup.h"

#include <array>

using lanbridge::ansi;
using namespace platform;

namespace {

// The trust list holds at most this many names; later ones are dropped.
constexpr int kMaxTrustNames = 64;
constexpr quint32 kTrustBatchBytes = 32000;

void addName(QStringList& list, const QString& name) {
  if (list.size() < kMaxTrustNames) list << name;
}

// The domains the primary domain's controller trusts, added to list.
bool addTrustedDomains(const QString& controller, QStringList& list) {
  lsa::Policy policy;
  if (lsa::LsaOpenPolicy(controller, lsa::POLICY_VIEW_LOCAL_INFORMATION, policy) != STATUS_SUCCESS) return false;
  quint32 context = 0;
  for (;;) {
    std::vector<lsa::TrustInformation> batch;
    const lsa::NTSTATUS s = lsa::LsaEnumerateTrustedDomains(policy, context, kTrustBatchBytes, batch);
    if (s == STATUS_NO_MORE_ENTRIES) return true;
    if (s != STATUS_SUCCESS && s != STATUS_MORE_ENTRIES) return false;
    for (const auto& t : batch) addName(list, t.name);
  }
}

bool trustList(const QString& server, QStringList& list) {
  lsa::Policy policy;
  if (lsa::LsaOpenPolicy(server, lsa::POLICY_VIEW_LOCAL_INFORMATION, policy) != STATUS_SUCCESS) return false;
  lsa::PolicyDomainInfo account, primary;
  if (lsa::LsaQueryInformationPolicy(policy, lsa::PolicyAccountDomainInformation, account) != STATUS_SUCCESS) return false;
  addName(list, account.name);
  if (lsa::LsaQueryInformationPolicy(policy, lsa::PolicyPrimaryDomainInformation, primary) != STATUS_SUCCESS) return false;
  if (!primary.sid.isValid()) return true;   // a workgroup member
  addName(list, primary.name);
  QString controller;
  if (net::NetGetDCName(QString(), primary.name, controller) != NERR_Success) return false;
  policy.reset();
  return addTrustedDomains(controller, list);
}

struct LogonRightText {
  const char* name;
  const char* text;
};

constexpr LogonRightText kLogonRights[] = {
    {"SeInteractiveLogonRight", "Allow log on locally (allow interactive logons)"},
    {"SeDenyInteractiveLogonRight", "Deny log on locally (deny interactive logons)"},
    {"SeNetworkLogonRight", "Access this computer from the network (allow network logons)"},
    {"SeDenyNetworkLogonRight", "Deny access to this computer from the network (deny network logons)"},
    {"SeBatchLogonRight", "Log on as a batch job (allow batch job logons)"},
    {"SeDenyBatchLogonRight", "Deny log on as a batch job (deny batch job logons)"},
    {"SeServiceLogonRight", "Log on as a service (allow service logons)"},
    {"SeDenyServiceLogonRight", "Deny log on as a service (deny service logons)"},
    {"SeRemoteInteractiveLogonRight", "Allow log on through Terminal Services"},
    {"SeDenyRemoteInteractiveLogonRight", "Deny log on through Terminal Services"},
};

// Looks the account up and opens the policy, both on server.
bool accountAndPolicy(const QString& server, const QString& account, quint32 access, security::Sid& sid, lsa::Policy& policy) {
  security::AccountLookup found;
  if (security::LookupAccountName(server, account, found) != ERROR_SUCCESS) return false;
  sid = found.sid;
  return lsa::LsaOpenPolicy(server, access, policy) == STATUS_SUCCESS;
}

// Category i of the packed options is byte i % 4 of word i / 4.
constexpr int kPackedCategories = 9;
constexpr int kNt4Categories = 7;

quint32 packedByte(const std::array<qint32, 3>& words, int i) { return (quint32(words[size_t(i / 4)]) >> (8 * (i % 4))) & 0xFF; }

void setPackedByte(std::array<qint32, 3>& words, int i, quint32 value) {
  const int shift = 8 * (i % 4);
  quint32 w = quint32(words[size_t(i / 4)]);
  w = (w & ~(0xFFu << shift)) | ((value & 0xFF) << shift);
  words[size_t(i / 4)] = qint32(w);
}

// ---- EnumAccountRights ----

struct RightsCursor {
  QStringList rights;
  qsizetype position = 0;   // 1-based position of the next right; 0 when idle
};

RightsCursor& rightsCursor() {
  static RightsCursor c;
  return c;
}

bool accountRights(const QString& server, const QString& account, QStringList& rights) {
  security::AccountLookup found;
  lsa::Policy policy;
  return security::LookupAccountName(server, account, found) == ERROR_SUCCESS &&
         lsa::LsaOpenPolicy(server, lsa::POLICY_LOOKUP_NAMES, policy) == STATUS_SUCCESS &&
         lsa::LsaEnumerateAccountRights(policy, found.sid, rights) == STATUS_SUCCESS;
}

}  // namespace

bool CLanbridgeCtrl::EnumTrustedDomains(const QString& PDCName, qint32& NumDomains, QString& DomainList) {
  QStringList list;
  if (!trustList(ansi(PDCName), list)) return false;
  NumDomains = qint32(list.size());
  DomainList.clear();
  for (const QString& name : list) DomainList += name + QLatin1Char(',');
  return true;
}

bool CLanbridgeCtrl::GetPrivDisplayName(const QString& ServerName, const QString& PrivName, QString& PrivDisplayName) {
  const QString name = ansi(PrivName);
  for (const auto& r : kLogonRights)
    if (name == QLatin1String(r.name)) {
      PrivDisplayName = QString::fromLatin1(r.text);
      return true;
    }
  QString display;
  quint32 language = 0;
  if (lsa::LookupPrivilegeDisplayName(ansi(ServerName), name, display, language) != ERROR_SUCCESS) return false;
  PrivDisplayName = ansi(display);
  return true;
}

bool CLanbridgeCtrl::AddAccountRight(const QString& ServerName, const QString& AccountName, const QString& RightName) {
  security::Sid sid;
  lsa::Policy policy;
  return accountAndPolicy(ansi(ServerName), ansi(AccountName), lsa::POLICY_LOOKUP_NAMES | lsa::POLICY_CREATE_ACCOUNT, sid, policy) &&
         lsa::LsaAddAccountRights(policy, sid, {ansi(RightName)}) == STATUS_SUCCESS;
}

bool CLanbridgeCtrl::DeleteAccountRight(const QString& ServerName, const QString& AccountName, const QString& RightName) {
  security::Sid sid;
  lsa::Policy policy;
  return accountAndPolicy(ansi(ServerName), ansi(AccountName), lsa::POLICY_LOOKUP_NAMES, sid, policy) &&
         lsa::LsaRemoveAccountRights(policy, sid, false, {ansi(RightName)}) == STATUS_SUCCESS;
}

bool CLanbridgeCtrl::SetAuditPolicy(const QString& ServerName, qint32 AuditingEnabled, qint32 PolicyEnum1, qint32 PolicyEnum2,
                                    qint32 PolicyEnum3, qint32 IsWin2K) {
  const std::array<qint32, 3> words = {PolicyEnum1, PolicyEnum2, PolicyEnum3};
  lsa::AuditEventsInfo info;
  info.auditingMode = lanbridge::truth(AuditingEnabled);
  const int categories = lanbridge::truth(IsWin2K) ? kPackedCategories : kNt4Categories;
  for (int i = 0; i < categories; ++i) info.options.push_back(packedByte(words, i));
  lsa::Policy policy;
  return lsa::LsaOpenPolicy(ansi(ServerName), lsa::POLICY_SET_AUDIT_REQUIREMENTS, policy) == STATUS_SUCCESS &&
         lsa::LsaSetInformationPolicy(policy, info) == STATUS_SUCCESS;
}

bool CLanbridgeCtrl::GetAuditPolicy(const QString& ServerName, qint16& AuditingEnabled, qint32& PolicyEnum1, qint32& PolicyEnum2,
                                    qint32& PolicyEnum3) {
  lsa::Policy policy;
  lsa::AuditEventsInfo info;
  if (lsa::LsaOpenPolicy(ansi(ServerName), lsa::POLICY_VIEW_AUDIT_INFORMATION, policy) != STATUS_SUCCESS ||
      lsa::LsaQueryInformationPolicy(policy, info) != STATUS_SUCCESS)
    return false;
  // Each category the policy reports fills its byte; the bytes of categories
  // it does not report keep the caller's values.
  std::array<qint32, 3> words = {PolicyEnum1, PolicyEnum2, PolicyEnum3};
  const int reported = std::min(int(info.options.size()), kPackedCategories);
  for (int i = 0; i < reported; ++i) setPackedByte(words, i, info.options[size_t(i)]);
  AuditingEnabled = lanbridge::boolOut(info.auditingMode);
  PolicyEnum1 = words[0];
  PolicyEnum2 = words[1];
  PolicyEnum3 = words[2];
  return true;
}

bool CLanbridgeCtrl::EnumAccountRights(const QString& ServerName, const QString& AccountName, QString& RightHeld, qint32 StartResume) {
  RightsCursor& c = rightsCursor();
  if (lanbridge::truth(StartResume)) {
    c = RightsCursor();
    QStringList rights;
    if (!accountRights(ansi(ServerName), ansi(AccountName), rights) || rights.isEmpty()) return false;
    c.rights = rights;
    c.position = 1;
  }
  if (c.position == 0) return false;
  RightHeld = c.rights[c.position - 1];
  if (c.position == c.rights.size()) {
    c = RightsCursor();
    return false;
  }
  ++c.position;
  return true;
}
