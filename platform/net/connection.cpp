#include "platform/net/connection.h"

#include "platform/crypt/passwordhash.h"
#include "platform/net/computercall_p.h"
#include "platform/world/db.h"

#include <optional>

namespace platform::net {

namespace {

using world::Stmt;

constexpr quint32 kDisabled = 0x2;
constexpr quint32 kLockedOut = 0x10;

struct Unc {
  QString server;
  QString share;   // empty for the server itself
};

std::optional<Unc> parseUnc(const QString& remoteName) {
  if (!remoteName.startsWith(QLatin1String("\\\\"))) return std::nullopt;
  const QStringList parts = remoteName.mid(2).split(QLatin1Char('\\'));
  if (parts.value(0).isEmpty() || (parts.size() > 1 && parts[1].isEmpty())) return std::nullopt;
  return Unc{parts[0], parts.value(1)};
}

struct Connection {
  QString server, share, user;
};

std::vector<Connection>& connections() {
  static std::vector<Connection> list;
  return list;
}

auto findConnection(const Unc& unc) {
  return std::find_if(connections().begin(), connections().end(), [&](const Connection& c) {
    return c.server.compare(unc.server, Qt::CaseInsensitive) == 0 && c.share.compare(unc.share, Qt::CaseInsensitive) == 0;
  });
}

bool shareExists(qint64 computerId, const QString& share) {
  if (share.isEmpty() || share.compare(QLatin1String("IPC$"), Qt::CaseInsensitive) == 0) return true;
  Stmt s(world::db(), "SELECT 1 FROM shares WHERE computerId = ?1 AND name = ?2");
  s.bind(1, computerId).bind(2, share);
  return s.step();
}

// The account databases a user name is looked up in on this computer: the
// computer's own (its domain's on a controller) and the domain it belongs to;
// "DOMAIN\name" names one of them by the domain's or the computer's name.
QString databaseSql(bool qualified) {
  return qualified ? QStringLiteral(
                         "SELECT s.id FROM sams s JOIN domains d ON s.domainId = d.id JOIN computers c ON c.domain = d.netbios "
                         "  WHERE c.id = ?1 AND (d.netbios = ?2 OR ((c.serverType & 24) <> 0 AND c.name = ?2)) "
                         "UNION ALL SELECT s.id FROM sams s JOIN computers c ON s.computerId = c.id WHERE c.id = ?1 AND c.name = ?2")
                   : QStringLiteral(
                         "SELECT s.id FROM sams s WHERE s.computerId = ?1 "
                         "UNION ALL SELECT s.id FROM sams s JOIN domains d ON s.domainId = d.id "
                         "  JOIN computers c ON c.domain = d.netbios WHERE c.id = ?1");
}

Status checkCredentials(qint64 computerId, const QString& userName, const QString& password) {
  QString domain, name = userName;
  if (const qsizetype slash = userName.indexOf(QLatin1Char('\\')); slash >= 0) {
    domain = userName.left(slash);
    name = userName.mid(slash + 1);
  }
  if (name.isEmpty()) return ERROR_LOGON_FAILURE;
  const QByteArray sql = QStringLiteral("SELECT a.password, a.flags FROM accounts a WHERE a.kind = 'user' AND a.name = ?3 "
                                        "AND a.samId IN (%1) LIMIT 1").arg(databaseSql(!domain.isEmpty())).toUtf8();
  Stmt s(world::db(), sql.constData());
  s.bind(1, computerId).bind(2, domain).bind(3, name);
  if (!s.step()) return ERROR_LOGON_FAILURE;
  const QString hash = s.text(0);
  const quint32 flags = quint32(s.integer(1));
  const bool matches = hash.isEmpty() ? password.isEmpty() : crypt::passwordMatches(hash, password);
  if (!matches) return ERROR_LOGON_FAILURE;
  if (flags & kDisabled) return ERROR_ACCOUNT_DISABLED;
  if (flags & kLockedOut) return ERROR_ACCOUNT_LOCKED_OUT;
  return NO_ERROR;
}

// The logged-on user of this machine as "DOMAIN\name".
QString loggedOnUser() {
  Stmt s(world::db(), "SELECT domain, user FROM local WHERE id = 1");
  if (!s.step()) return QString();
  return s.text(0).isEmpty() ? s.text(1) : s.text(0) + QLatin1Char('\\') + s.text(1);
}

}  // namespace

Status WNetAddConnection2(const NetResource& resource, const QString& password, const QString& userName, quint32 flags) {
  const auto unc = parseUnc(resource.remoteName);
  if (!unc) return ERROR_BAD_NET_NAME;
  return onComputer(unc->server, "WNetAddConnection2", [&](const world::Target& t) -> Status {
    if (!shareExists(t.computerId, unc->share)) return ERROR_BAD_NET_NAME;
    const auto sameServer = std::find_if(connections().begin(), connections().end(), [&](const Connection& c) {
      return c.server.compare(unc->server, Qt::CaseInsensitive) == 0;
    });
    QString user;
    if (userName.isEmpty() && password.isEmpty()) {
      // The logon's own credentials, or those the server is already connected with.
      user = sameServer != connections().end() ? sameServer->user : loggedOnUser();
    } else {
      user = userName.isEmpty() ? loggedOnUser() : userName;
      if (const Status s = checkCredentials(t.computerId, user, password)) return s;
      if (sameServer != connections().end() && sameServer->user.compare(user, Qt::CaseInsensitive) != 0)
        return ERROR_SESSION_CREDENTIAL_CONFLICT;
    }
    if (findConnection(*unc) == connections().end()) connections().push_back({unc->server, unc->share, user});
    return NO_ERROR;
  });
}

Status WNetCancelConnection2(const QString& name, quint32 flags, bool force) {
  const auto unc = parseUnc(name);
  if (!unc) return ERROR_NOT_CONNECTED;
  const auto it = findConnection(*unc);
  if (it == connections().end()) return ERROR_NOT_CONNECTED;
  connections().erase(it);
  return NO_ERROR;
}

Status MultinetGetConnectionPerformance(const NetResource& resource, NetConnectInfo& out) {
  const auto unc = parseUnc(resource.remoteName);
  if (!unc || findConnection(*unc) == connections().end()) return ERROR_NOT_CONNECTED;
  return onComputer(unc->server, "MultinetGetConnectionPerformance", [&](const world::Target& t) -> Status {
    Stmt s(world::db(), "SELECT netSpeed, netDelay, netFlags FROM computers WHERE id = ?1");
    s.bind(1, t.computerId);
    if (!s.step()) return ERROR_BAD_NETPATH;
    out = NetConnectInfo{};
    out.speed = quint32(s.integer(0));
    out.delay = quint32(s.integer(1));
    out.flags = quint32(s.integer(2));
    return NO_ERROR;
  });
}

}  // namespace platform::net
