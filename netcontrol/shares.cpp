// Shares and their permissions. The permission enumeration's state is
// process-wide: every control shares it.
#include "netcontrol/lanbridge.h"

#include "netcontrol/accounttext.h"
#include "netcontrol/conventions.h"
#include "netcontrol/cursor.h"
#include "platform/net/shares.h"
#include "platform/security/acl.h"

using lanbridge::ansi;
using namespace platform;

namespace {

// Reads a share's level 2 record; false when the platform fails.
bool readShare(const QString& server, const QString& share, net::ShareInfo2& info) {
  return net::NetShareGetInfo(ansi(server), ansi(share), info) == NERR_Success;
}

// ---- GetAccessControlEntries ----

struct AceCursor {
  // Set while a query is under way; a continuing call that finds it unset answers false.
  bool held = false;
  bool everyone = false;   // the share has no access list: one "Everyone" item
  std::vector<security::Ace> aces;
  // Position in aces of the entry the next call delivers.
  size_t index = 0;
};

// One cursor, built on first use, serves the whole process: a new query from one control replaces
// the walk another has begun, so two walks must not be interleaved.
AceCursor& aceCursor() {
  static AceCursor c;
  return c;
}

struct PermissionWord {
  quint32 mask;
  const char* word;
};

// Masks are compared as whole values, not bit by bit: 0x1200A9 reads as "Read", but the same mask
// with one more bit set does not. Two different masks share the words "Full Control".
constexpr PermissionWord kPermissionWords[] = {
    {0x1200A9, "Read"},
    {0x1301BF, "Change"},
    {0x1F01FF, "Full Control"},
    {security::GENERIC_ALL, "Full Control"},
};

}  // namespace

// The share's type comes back with the check and is dropped. False covers a failed call as well as
// a share that is not there.
bool CLanbridgeCtrl::CheckForShare(const QString& ServerName, const QString& ShareName) {
  quint32 type = 0;
  return net::NetShareCheck(ansi(ServerName), ansi(ShareName), type) == NERR_Success;
}

bool CLanbridgeCtrl::GetSharePath(const QString& ServerName, const QString& ShareName, QString& ReceivesSharePath) {
  net::ShareInfo2 info;
  if (!readShare(ServerName, ShareName, info)) return false;
  ReceivesSharePath = info.path;
  return true;
}

bool CLanbridgeCtrl::DeleteShare(const QString& ServerName, const QString& ShareName) {
  return net::NetShareDel(ansi(ServerName), ansi(ShareName)) == NERR_Success;
}

// The write sends a whole level 2 record, so the current one is read first: only path is replaced
// and the other fields go back as they were read.
bool CLanbridgeCtrl::SetSharePath(const QString& ServerName, const QString& ShareName, const QString& Path) {
  net::ShareInfo2 info;
  if (!readShare(ServerName, ShareName, info)) return false;
  info.path = ansi(Path);
  return net::NetShareSetInfo(ansi(ServerName), ansi(ShareName), info) == NERR_Success;
}

bool CLanbridgeCtrl::GetShareComment(const QString& ServerName, const QString& ShareName, QString& ReceivesShareComment) {
  net::ShareInfo2 info;
  if (!readShare(ServerName, ShareName, info)) return false;
  ReceivesShareComment = info.remark;
  return true;
}

// The remark has a platform call of its own, so no record needs to be read first.
bool CLanbridgeCtrl::SetShareComment(const QString& ServerName, const QString& ShareName, const QString& Comment) {
  return net::NetShareSetRemark(ansi(ServerName), ansi(ShareName), ansi(Comment)) == NERR_Success;
}

bool CLanbridgeCtrl::GetShareUserLimit(const QString& ServerName, const QString& ShareName, qint32& UserLimit) {
  net::ShareInfo2 info;
  if (!readShare(ServerName, ShareName, info)) return false;
  UserLimit = qint32(info.maxUses);
  return true;
}

// The limit is unsigned on the platform's side: -1 goes out as 4294967295, and GetShareUserLimit
// casts that value back to -1.
bool CLanbridgeCtrl::SetShareUserLimit(const QString& ServerName, const QString& ShareName, qint32 UserLimit) {
  return net::NetShareSetMaxUses(ansi(ServerName), ansi(ShareName), quint32(UserLimit)) == NERR_Success;
}

// A new query reads the access list and delivers its first entry in the same call; each continuing
// call delivers the next. The list is found by ShareName alone, while ServerName serves to turn
// identifiers into account names.
bool CLanbridgeCtrl::GetAccessControlEntries(const QString& ServerName, const QString& ShareName, QString& AccountName,
                                             QString& AccountPermissions, qint32 StartResume) {
  AceCursor& c = aceCursor();
  if (StartResume == lanbridge::kNewQuery) {
    c = AceCursor();
    std::optional<security::Acl> dacl;
    if (security::GetNamedSecurityInfo(ansi(ShareName), security::SE_LMSHARE, security::DACL_SECURITY_INFORMATION, dacl) != ERROR_SUCCESS)
      return false;
    // No list at all means unrestricted access, told as one made-up item. The everyone flag makes
    // the next continuing call end the walk.
    if (!dacl) {
      c.held = true;
      c.everyone = true;
      AccountName = QStringLiteral("Everyone");
      AccountPermissions = QStringLiteral("Full Control");
      return true;
    }
    // A list that exists but has no entries grants nobody access, the opposite of a missing one,
    // so there is nothing to deliver.
    if (dacl->aces.empty()) return false;
    c.held = true;
    c.aces = std::move(dacl->aces);
  }
  // Resetting the cursor at the end keeps further continuing calls answering false until a new
  // query starts.
  if (!c.held || c.everyone || c.index >= c.aces.size()) {
    c = AceCursor();
    return false;
  }
  // The index moves on before the lookup, so an identifier without a name still counts as
  // delivered and cannot stall the walk.
  const security::Ace& ace = c.aces[c.index++];
  AccountName = lanbridge::AccountTextFromSid(ansi(ServerName), ace.sid).value_or(QStringLiteral("Account Unknown"));
  for (const auto& p : kPermissionWords)
    if (ace.mask == p.mask) {
      AccountPermissions = QString::fromLatin1(p.word);
      break;
    }
  return true;
}
