/*
 * Keeps a process-wide list of connected servers and shares, and decides under which user each new
 * connection is made. A remote name is split into server and share, the server is reached, the
 * share and then any given credentials are checked, and the entry is added. Cancelling and the
 * performance query split the name and search the list in the same way, so they succeed only for a
 * resource connected before.
 */
#include "platform/net/connection.h"

#include "platform/crypt/passwordhash_p.h"
#include "platform/net/computercall_p.h"
#include "platform/net/netstore_p.h"

#include <optional>

namespace platform::net {

namespace {

constexpr quint32 kDisabled = 0x2;
constexpr quint32 kLockedOut = 0x10;

struct Unc {
  QString server;
  QString share;   // empty for the server itself
};

// "\\SRV\data\sub" gives server SRV and share data, with deeper parts ignored. "\\SRV" is accepted
// with an empty share, but "\\SRV\" is refused because the split leaves an empty second part.
std::optional<Unc> parseUnc(const QString& remoteName) {
  if (!remoteName.startsWith(QLatin1String("\\\\"))) return std::nullopt;
  const QStringList parts = remoteName.mid(2).split(QLatin1Char('\\'));
  if (parts.value(0).isEmpty() || (parts.size() > 1 && parts[1].isEmpty())) return std::nullopt;
  return Unc{parts[0], parts.value(1)};
}

struct Connection {
  QString server, share, user;
};

// Built on first use and shared by all calls here. Adding or erasing an entry can invalidate
// iterators into it, so use a found position before changing the list.
std::vector<Connection>& connections() {
  static std::vector<Connection> list;
  return list;
}

// Server and share must both match, so "\\SRV" and "\\SRV\data" are separate entries.
auto findConnection(const Unc& unc) {
  return std::find_if(connections().begin(), connections().end(), [&](const Connection& c) {
    return c.server.compare(unc.server, Qt::CaseInsensitive) == 0 && c.share.compare(unc.share, Qt::CaseInsensitive) == 0;
  });
}

bool shareExists(const world::Target& t, const QString& share) {
  if (share.isEmpty() || share.compare(QLatin1String("IPC$"), Qt::CaseInsensitive) == 0) return true;
  return store::share(t, share).has_value();
}

// The password is compared before the flags, so a disabled or locked-out account is reported as
// such only when the password was right.
Status checkCredentials(const world::Target& t, const QString& userName, const QString& password) {
  QString domain, name = userName;
  if (const qsizetype slash = userName.indexOf(QLatin1Char('\\')); slash >= 0) {
    domain = userName.left(slash);
    name = userName.mid(slash + 1);
  }
  // Also reached when no user was named and nobody is logged on, since loggedOnUser then answers
  // an empty string.
  if (name.isEmpty()) return ERROR_LOGON_FAILURE;
  const auto account = store::logonAccount(t, domain, name);
  if (!account) return ERROR_LOGON_FAILURE;
  const QString& hash = account->passwordHash;
  const quint32 flags = account->flags;
  const bool matches = hash.isEmpty() ? password.isEmpty() : crypt::passwordMatches(hash, password);
  if (!matches) return ERROR_LOGON_FAILURE;
  if (flags & kDisabled) return ERROR_ACCOUNT_DISABLED;
  if (flags & kLockedOut) return ERROR_ACCOUNT_LOCKED_OUT;
  return NO_ERROR;
}

// The logged-on user of this machine as "DOMAIN\name".
QString loggedOnUser() {
  const auto u = store::loggedOnUser();
  if (!u) return QString();
  return u->domain.isEmpty() ? u->user : u->domain + QLatin1Char('\\') + u->user;
}

}  // namespace

Status WNetAddConnection2(const NetResource& resource, const QString& password, const QString& userName, quint32 flags) {
  const auto unc = parseUnc(resource.remoteName);
  if (!unc) return ERROR_BAD_NET_NAME;
  return onComputer(unc->server, "WNetAddConnection2", [&](const world::Target& t) -> Status {
    if (!shareExists(t, unc->share)) return ERROR_BAD_NET_NAME;
    // Looks for the server under any share. Its first entry is enough, because the checks below
    // keep all connections to one server under the same user.
    const auto sameServer = std::find_if(connections().begin(), connections().end(), [&](const Connection& c) {
      return c.server.compare(unc->server, Qt::CaseInsensitive) == 0;
    });
    QString user;
    if (userName.isEmpty() && password.isEmpty()) {
      // The logon's own credentials, or those the server is already connected with.
      user = sameServer != connections().end() ? sameServer->user : loggedOnUser();
    } else {
      user = userName.isEmpty() ? loggedOnUser() : userName;
      if (const Status s = checkCredentials(t, user, password)) return s;
      if (sameServer != connections().end() && sameServer->user.compare(user, Qt::CaseInsensitive) != 0)
        return ERROR_SESSION_CREDENTIAL_CONFLICT;
    }
    // Connecting again to the same resource succeeds without a second entry, so one cancel is
    // enough to end it.
    if (findConnection(*unc) == connections().end()) connections().push_back({unc->server, unc->share, user});
    return NO_ERROR;
  });
}

Status WNetCancelConnection2(const QString& name, quint32 flags, bool force) {
  const auto unc = parseUnc(name);
  if (!unc) return ERROR_NOT_CONNECTED;
  const auto it = findConnection(*unc);
  // The server is not contacted, so a connection can be ended even when its computer is no longer
  // reachable.
  if (it == connections().end()) return ERROR_NOT_CONNECTED;
  connections().erase(it);
  return NO_ERROR;
}

Status MultinetGetConnectionPerformance(const NetResource& resource, NetConnectInfo& out) {
  const auto unc = parseUnc(resource.remoteName);
  if (!unc || findConnection(*unc) == connections().end()) return ERROR_NOT_CONNECTED;
  return onComputer(unc->server, "MultinetGetConnectionPerformance", [&](const world::Target& t) -> Status {
    const auto c = store::computer(t);
    if (!c) return ERROR_BAD_NETPATH;
    // Starts from the defaults, which keeps structureSize at 20; an earlier error leaves the
    // caller's structure untouched.
    out = NetConnectInfo{};
    out.speed = quint32(c->netSpeed);
    out.delay = quint32(c->netDelay);
    out.flags = quint32(c->netFlags);
    return NO_ERROR;
  });
}

}  // namespace platform::net
