#include "platform/adsi/ldapnode_p.h"

#include "platform/adsi/dn.h"
#include "platform/adsi/exchangenode_p.h"
#include "platform/security/sid.h"
#include "platform/world/accountobject_p.h"
#include "platform/world/internal.h"

namespace platform::adsi {

namespace {

// The root entry of a directory server: what it serves.
class RootDseNode final : public Node {
public:
  RootDseNode(QString server, dirstore::Server directory, dirstore::Domain domain)
      : server_(std::move(server)), directory_(std::move(directory)), domain_(std::move(domain)) {}

  Kind kind() const override { return Kind::Object; }
  QString name() const override { return QStringLiteral("RootDSE"); }
  QString className() const override { return QString(); }
  QString adsPath() const override { return ldapPath(server_, QStringLiteral("RootDSE")); }
  QString parentPath() const override { return QStringLiteral("LDAP:"); }
  QString schemaPath() const override { return QString(); }
  HRESULT commit(const std::vector<Change>&) override { return HRESULT_UNWILLING_TO_PERFORM; }

  HRESULT load(const QStringList& names, AttrMap& out) override {
    if (const HRESULT hr = reachDirectory(directory_); hr != S_OK) return hr;
    const qint64 m = domain_.mode;
    const qint32 level = m >= 64 ? 4 : m >= 32 ? 3 : m >= 16 ? 2 : m >= 8 ? 1 : 0;
    AttrMap all;
    const QString forestDn = dnOfDnsName(domain_.forest.isEmpty() ? domain_.dns : domain_.forest);
    all.set(QStringLiteral("defaultNamingContext"), {domain_.dn});
    all.set(QStringLiteral("rootDomainNamingContext"), {forestDn});
    all.set(QStringLiteral("configurationNamingContext"), {QStringLiteral("CN=Configuration,") + forestDn});
    all.set(QStringLiteral("schemaNamingContext"), {QStringLiteral("CN=Schema,CN=Configuration,") + forestDn});
    all.set(QStringLiteral("namingContexts"), {domain_.dn});
    all.set(QStringLiteral("dnsHostName"), {domain_.dns.isEmpty() ? directory_.computer : directory_.computer.toLower() + QLatin1Char('.') + domain_.dns});
    all.set(QStringLiteral("domainFunctionality"), {level});
    all.set(QStringLiteral("forestFunctionality"), {level});
    all.set(QStringLiteral("domainControllerFunctionality"), {level});
    all.set(QStringLiteral("supportedLDAPVersion"), {qint32(3), qint32(2)});
    all.set(QStringLiteral("isGlobalCatalogReady"), {true});
    std::move(all).select(names, out);
    return S_OK;
  }

private:
  QString server_;
  dirstore::Server directory_;
  dirstore::Domain domain_;
};

// The directory server a path's server text names, and its domain. Kept while
// the world is unchanged: binds by the thousand name the same few servers.
bool directoryOf(const QString& serverText, dirstore::Server& server, dirstore::Domain& domain) {
  struct Cache {
    quint64 counter = 0;
    QHash<QString, std::pair<dirstore::Server, dirstore::Domain>> byServer;
  };
  thread_local Cache cache;
  const quint64 now = world::changeCounter();
  if (cache.counter != now) {
    cache.byServer.clear();
    cache.counter = now;
  }
  const QString key = serverText.toLower();
  if (const auto it = cache.byServer.constFind(key); it != cache.byServer.constEnd()) {
    server = it->first;
    domain = it->second;
    return true;
  }
  if (!dirstore::resolveServer(serverText, server) || !dirstore::domain(server.domainId, domain)) return false;
  cache.byServer.insert(key, {server, domain});
  return true;
}

// A principal of another domain that a group of this one holds: the groups
// name it by its SID below CN=ForeignSecurityPrincipals, and the directory
// answers for that name though it keeps no entry of its own.
bool foreignPrincipal(const QString& dn, const dirstore::Domain& domain, dirstore::Entry& out) {
  QList<Rdn> parsed;
  if (!parseDn(dn, parsed) || parsed.size() < 2 || parsed.first().size() != 1) return false;
  const Ava& first = parsed.first().first();
  if (first.type.compare(QLatin1String("CN"), Qt::CaseInsensitive) != 0 || !security::Sid::parse(first.value)) return false;
  if (formatDn(parsed.mid(1)).compare(QStringLiteral("CN=ForeignSecurityPrincipals,") + domain.dn, Qt::CaseInsensitive) != 0)
    return false;
  out = dirstore::Entry();
  out.domainId = domain.id;
  out.dn = dn;
  out.objectClass = QStringLiteral("foreignSecurityPrincipal");
  out.guid = world::directoryGuid(dn);
  return true;
}

}  // namespace

HRESULT bindLdap(const AdsPath& path, std::unique_ptr<Node>& out) {
  if (path.namespaceOnly) return E_ADS_BAD_PATHNAME;
  return guarded([&]() -> HRESULT {
    world::Snapshot read;   // one round of file locking for the whole bind
    dirstore::Server server;
    dirstore::Domain domain;
    // A server that is no directory controller may hold an Exchange directory.
    if (!directoryOf(path.server, server, domain)) return bindExchange(path, out);
    if (const HRESULT hr = reachDirectory(server); hr != S_OK) return hr;
    if (path.rootDse) {
      out = std::make_unique<RootDseNode>(path.server, server, domain);
      return S_OK;
    }
    const QString dn = path.dn.isEmpty() ? domain.dn : path.dn;
    dirstore::Entry entry;
    if (!dirstore::find(dn, entry) && !foreignPrincipal(dn, domain, entry)) return HRESULT_NO_SUCH_OBJECT;
    // A server answers for its own domain; the others are referred elsewhere.
    if (entry.domainId != server.domainId) return HRESULT_REFERRAL;
    auto node = std::make_unique<LdapNode>(path.server, server, std::move(entry));
    node->noteEntryRead();
    out = std::move(node);
    return S_OK;
  }, HRESULT_SERVER_NOT_OPERATIONAL);
}

}  // namespace platform::adsi
