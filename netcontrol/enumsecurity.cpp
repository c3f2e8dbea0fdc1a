// The snapshot enumerations of share permissions, account rights and device
// drivers. Their state is process-wide: every control instance shares it.
#include "netcontrol/lanbridge.h"

#include "netcontrol/accounttext.h"
#include "netcontrol/conventions.h"
#include "platform/lsa/rights.h"
#include "platform/scm/manager.h"
#include "platform/security/acl.h"
#include "platform/security/lookup.h"

using lanbridge::ansi;
using namespace platform;

namespace {

// Restarts the permission and driver enumerations; another value continues them. EnumAccountRights
// restarts on any nonzero value instead.
constexpr qint32 kNewQuery = 1;

// ---- GetAccessControlEntries ----

struct AceCursor {
  // Set once a query has succeeded; a call that finds it false ends without an item.
  bool held = false;
  bool everyone = false;   // the share has no access list: one "Everyone" item
  std::vector<security::Ace> aces;
  size_t index = 0;
};

AceCursor& aceCursor() {
  static AceCursor c;
  return c;
}

struct PermissionWord {
  quint32 mask;
  const char* word;
};

// Masks are compared whole, not bit by bit: 0x1200A9 is "Read", but the same mask with one more
// bit set is not. "Full Control" has two rows because it can be stored as specific rights or as
// the generic right.
constexpr PermissionWord kPermissionWords[] = {
    {0x1200A9, "Read"},
    {0x1301BF, "Change"},
    {0x1F01FF, "Full Control"},
    {security::GENERIC_ALL, "Full Control"},
};

// ---- EnumAccountRights ----

struct RightsCursor {
  QStringList rights;
  qsizetype position = 0;   // 1-based position of the next right; 0 when idle
};

RightsCursor& rightsCursor() {
  static RightsCursor c;
  return c;
}

// The steps run in order and stop at the first failure: the name gives the SID, the policy handle
// opens the server's account database, and both are needed to list the rights.
bool accountRights(const QString& server, const QString& account, QStringList& rights) {
  security::AccountLookup found;
  lsa::Policy policy;
  return security::LookupAccountName(server, account, found) == ERROR_SUCCESS &&
         lsa::LsaOpenPolicy(server, lsa::POLICY_LOOKUP_NAMES, policy) == STATUS_SUCCESS &&
         lsa::LsaEnumerateAccountRights(policy, found.sid, rights) == STATUS_SUCCESS;
}

// ---- EnumDevices ----

struct DeviceCursor {
  std::vector<scm::EnumServiceStatus> drivers;
  size_t index = 0;
};

DeviceCursor& deviceCursor() {
  static DeviceCursor c;
  return c;
}

// Every driver of the server in every state: the size asked with an empty buffer, then the list.
bool driverList(const QString& server, std::vector<scm::EnumServiceStatus>& drivers) {
  scm::ScManager manager;
  if (scm::OpenSCManager(server, QString(), scm::SC_MANAGER_ENUMERATE_SERVICE, manager) != ERROR_SUCCESS) return false;
  quint32 needed = 0, resume = 0;
  // ERROR_MORE_DATA is the expected answer to a zero-sized buffer and leaves the size in needed.
  // Any other status, success included, ends the query.
  if (scm::EnumServicesStatus(manager, scm::SERVICE_DRIVER, scm::SERVICE_STATE_ALL, 0, drivers, needed, resume) != ERROR_MORE_DATA)
    return false;
  // The second call must start again from the first driver.
  resume = 0;
  return scm::EnumServicesStatus(manager, scm::SERVICE_DRIVER, scm::SERVICE_STATE_ALL, needed, drivers, needed, resume) == ERROR_SUCCESS;
}

}  // namespace

// ShareName alone selects the access list; ServerName only says where its SIDs are looked up. Each
// item comes with TRUE and the end is a separate FALSE without an item: two entries give TRUE,
// TRUE, FALSE.
bool CLanbridgeCtrl::GetAccessControlEntries(const QString& ServerName, const QString& ShareName, QString& AccountName,
                                             QString& AccountPermissions, qint32 StartResume) {
  AceCursor& c = aceCursor();
  if (StartResume == kNewQuery) {
    c = AceCursor();
    std::optional<security::Acl> dacl;
    if (security::GetNamedSecurityInfo(ansi(ShareName), security::SE_LMSHARE, security::DACL_SECURITY_INFORMATION, dacl) != ERROR_SUCCESS)
      return false;
    // On Windows a missing DACL grants everyone full access, while an empty one grants nobody
    // anything, so the first yields an item and the second ends the enumeration at once.
    if (!dacl) {
      c.held = true;
      c.everyone = true;
      AccountName = QStringLiteral("Everyone");
      AccountPermissions = QStringLiteral("Full Control");
      return true;
    }
    if (dacl->aces.empty()) return false;
    c.held = true;
    c.aces = std::move(dacl->aces);
  }
  // The "Everyone" item was handed out by the starting call, so the next call only ends the
  // enumeration.
  if (!c.held || c.everyone || c.index >= c.aces.size()) {
    c = AceCursor();
    return false;
  }
  const security::Ace& ace = c.aces[c.index++];
  AccountName = lanbridge::AccountTextFromSid(ansi(ServerName), ace.sid).value_or(QStringLiteral("Account Unknown"));
  for (const auto& p : kPermissionWords)
    if (ace.mask == p.mask) {
      AccountPermissions = QString::fromLatin1(p.word);
      break;
    }
  return true;
}

// Unlike the other two enumerations here, the last right comes with FALSE: three rights answer
// TRUE, TRUE, FALSE, each with text. A failed or idle call also answers FALSE but leaves RightHeld
// alone.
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
  // Resetting here makes a further call without a restart find position 0 and stop.
  if (c.position == c.rights.size()) {
    c = RightsCursor();
    return false;
  }
  ++c.position;
  return true;
}

bool CLanbridgeCtrl::EnumDevices(const QString& ServerName, QString& InternalName, QString& DisplayName, qint32& CurrentState,
                                 qint32 StartResume) {
  DeviceCursor& c = deviceCursor();
  if (StartResume == kNewQuery) {
    c = DeviceCursor();
    if (!driverList(ansi(ServerName), c.drivers)) {
      // Drops whatever a failed query may have left in the list, so a later call cannot continue
      // from it.
      c = DeviceCursor();
      return false;
    }
  }
  // Also covers a call before any query, as a fresh cursor has index 0 and no drivers.
  if (c.index >= c.drivers.size()) {
    c = DeviceCursor();
    return false;
  }
  const scm::EnumServiceStatus& d = c.drivers[c.index++];
  InternalName = ansi(d.serviceName);
  DisplayName = ansi(d.displayName);
  CurrentState = qint32(d.status.currentState);
  return true;
}
