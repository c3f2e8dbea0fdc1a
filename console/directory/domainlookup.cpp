/*
 * Answers which controller serves a domain and what that domain is called, from a cache of
 * "domains.dat" or from the network. LoadDomainCache fills keyed collections in the shared console
 * context; while caching is on, the Get functions try those first and fall back to the queryLive
 * functions on a miss. The live functions choose their source by the console's own Windows
 * version. Answers build on each other: a domain name leads to a controller, and the controller to
 * the DNS and distinguished names. Live answers are not written back to the cache, so a miss is
 * asked again each time.
 */
#include "console/directory/domainlookup.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainsfile.h"
#include "console/directory/outsidecalls.h"

#include "common/didovov.h"
#include "platform/com/error.h"

#include <QCoreApplication>
#include <QDir>

namespace com = platform::com;

namespace {

const QString kNtdsParameters = QStringLiteral("System\\CurrentControlSet\\Services\\NTDS\\Parameters");

DomainContext& ctx() { return console().domain; }
const HostContext& host() { return console().host; }

// Normalising makes the spelling of the caller irrelevant: "dc1" and "\\dc1" both give
// "PDC_\\DC1".
QString pdcKey(const QString& server) { return QStringLiteral("PDC_") + modMain::NormalizeServerName(server); }

// A value of the controller's NTDS parameters, read through its remote
// registry; "" when the registry cannot be reached or the value is missing.
QString ntdsParameter(const QString& server, const QString& value) {
  QString name = server;
  const Didovov::Handle key = Didovov::OpenRemoteReg(name, Didovov::HKEY_LOCAL_MACHINE);
  // A zero handle means nothing was opened, so there is nothing to close; past this point the key
  // must be closed before returning.
  if (key == 0) return {};
  const QString text = Didovov::DeNullString(Didovov::GetRemoteKeyValue(kNtdsParameters, value, key));
  Didovov::CloseKeyHandle(key);
  return text;
}

// Caching turned off by a failed load: the total is 0, what was added stays.
void failLoad() {
  ctx().DomainCacheTotal = 0;
  ctx().DomainCachingOn = false;
}

}  // namespace

namespace modMain {

QString domainsFilePath() {
  const QString folder =
      ctx().ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ctx().ProgramFolder;
  return QDir(folder).filePath(QStringLiteral("domains.dat"));
}

void LoadDomainCache() {
  DomainContext& c = ctx();
  const DomainsFileContent file = readDomainsFile(domainsFilePath());
  // Provisional: the total the file states is replaced by the number of rows really read once the
  // load succeeds.
  c.DomainCacheTotal = file.DomainTotal;
  // Leaves before the collections are cleared. The old entries stay in memory, but the look-ups
  // pass them by while DomainCachingOn is false.
  if (file.DomainTotal == 0 || file.UseCaching == 0) {
    c.DomainCachingOn = false;
    return;
  }
  c.DomainCachingOn = true;
  c.CachedDomainNames.clear();
  c.DomainPDCCache = {};
  c.PDCDnsNameCache = {};
  c.PDCDistinguishedNameCache = {};
  c.PDCModeCache.emplace();
  for (const DomainRow& row : file.rows) {
    c.CachedDomainNames.append(row.NetBIOSName);
    const QString key = QStringLiteral("PDC_") + row.PDCName;
    // The first refused key ends the load. If CORP and SALES both name "\\DC1", "DOMAIN_SALES"
    // still goes in, but the second "PDC_\\DC1" is refused and caching goes off.
    if (!c.DomainPDCCache.Add(QStringLiteral("DOMAIN_") + row.NetBIOSName, row.PDCName) ||
        !c.PDCDnsNameCache.Add(key, row.DNSName) || !c.PDCDistinguishedNameCache.Add(key, row.DistinguishedName) ||
        !c.PDCModeCache->Add(key, QString::number(row.Mode)))
      return failLoad();
  }
  // Tested after the rows, so those read before the error are already in the collections when
  // caching is turned off.
  if (!file.error.isEmpty()) return failLoad();
  c.DomainCacheTotal = qint32(file.rows.size());
}

QString GetCurrentDomainName() {
  const QString& entry = ctx().currentDomainEntry();
  const qsizetype paren = entry.indexOf(QLatin1Char('('));
  // Drops the space before the parenthesis as well: in "CORP (corp.example)" it is at 5, so 4
  // characters remain. The max guards an entry that starts with "(", since left(-1) would return
  // the whole text.
  return paren < 0 ? entry : entry.left(std::max<qsizetype>(0, paren - 1));
}

QString queryLiveDomainPDC(const QString& domain) {
  QString server;
  if (host().HostIsWin2000OrLater)
    server = dirbridge::DsGetFlatDCName(host().DirbridgeObject, QString(), domain);
  else
    lanbridge::EnumServers(domain, server, 8, 1);
  // An empty answer stays empty instead of becoming a bare "\\", because callers test isEmpty to
  // learn that no controller was found.
  if (server.isEmpty() || server.startsWith(QLatin1String("\\\\"))) return server;
  return QStringLiteral("\\\\") + server;
}

QString queryLiveDomainDNSName(const QString& server) {
  if (host().HostIsWin2000OrLater) {
    QString netbios, dns;
    dirbridge::DsGetDomainTrustInfo(host().DirbridgeObject, server, dirbridge::DS_DOMAIN_PRIMARY, 1, netbios, dns);
    return dns;
  }
  return ntdsParameter(server, QStringLiteral("RootDomainDNSName"));
}

QString queryLiveDomainDN(const QString& server) {
  if (host().HostIsWin2000OrLater) {
    QString netbios, dns;
    if (!dirbridge::DsGetDomainTrustInfo(host().DirbridgeObject, server, dirbridge::DS_DOMAIN_PRIMARY, 1, netbios, dns))
      return {};
    // The trailing backslash makes the name an account-style domain name, so "CORP\" is converted
    // to the distinguished name of the domain itself, such as "DC=corp,DC=example".
    return dirbridge::DsConvertNames(host().DirbridgeObject, server, dirbridge::DS_NT4_ACCOUNT_NAME,
                                     dirbridge::DS_FQDN_1779_NAME, netbios + QLatin1Char('\\'));
  }
  return ntdsParameter(server, QStringLiteral("Root Domain"));
}

QString GetDomainPDC(const QString& domain) {
  // A cached entry wins even when its text is empty; only a missing key leads to the network.
  if (ctx().DomainCachingOn)
    if (const auto cached = ctx().DomainPDCCache.Item(QStringLiteral("DOMAIN_") + domain)) return *cached;
  return queryLiveDomainPDC(domain);
}

QString GetCurrentDomainPDC() {
  if (!ctx().SingleComputerDomain.isEmpty()) {
    const QString name = GetCurrentDomainName();
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    // The chosen entry may carry a domain in front: "CORP/PC1" and "PC1" both give "\\PC1".
    return QStringLiteral("\\\\") + (slash < 0 ? name : name.mid(slash + 1));
  }
  return GetDomainPDC(GetCurrentDomainName());
}

QString GetComputerDC(const QString& computer) {
  return dirbridge::DsGetFlatDCName(host().DirbridgeObject, computer, QString());
}

QString GetComputerDomainName(const QString& computer) {
  const QString dc = GetComputerDC(computer);
  // Without a controller there is no server to ask for the domain's name.
  if (dc.isEmpty()) return {};
  QString netbios, dns;
  dirbridge::DsGetDomainTrustInfo(host().DirbridgeObject, dc, dirbridge::DS_DOMAIN_PRIMARY, 1, netbios, dns);
  return netbios;
}

QString GetWinNTRelativePath(const QString& path) {
  const QString rest = path.mid(8);
  const qsizetype slash = rest.indexOf(QLatin1Char('/'));
  return slash < 0 ? rest : rest.mid(slash + 1);
}

// Applying it twice changes nothing, so callers may pass names that are already normalised.
QString NormalizeServerName(const QString& server) {
  const QString upper = server.toUpper();
  return upper.startsWith(QLatin1String("\\\\")) ? upper : QStringLiteral("\\\\") + upper;
}

bool IsADDomainMode() {
  if (ctx().SingleComputerMode) return false;
  return ctx().ConsoleDomainType == DomainType::Mixed || ctx().ConsoleDomainType == DomainType::Native;
}

bool IsSingleOUMode() {
  const qint32 type = ctx().ConsoleDomainType;
  // toInt gives 0 for an empty or non-numeric setting, so such a ComputerEnum answers False.
  return (type == DomainType::Mixed || type == DomainType::Native) && console().settings.ComputerEnum.toInt() == 2 &&
         console().settings.OUPath.contains(ctx().CurrentDomainDN, Qt::CaseInsensitive);
}

QString GetDomainLDAPPath(const QString& server) {
  const QString bare = server.startsWith(QLatin1String("\\\\")) ? server.mid(2) : server;
  return QStringLiteral("LDAP://") + bare + QLatin1Char('/') + GetPDCDomainDN(server);
}

QString GetPDCDomainDNSName(const QString& server) {
  if (ctx().DomainCachingOn)
    if (const auto cached = ctx().PDCDnsNameCache.Item(pdcKey(server))) return *cached;
  return queryLiveDomainDNSName(server);
}

QString GetPDCDomainDN(const QString& server) {
  // Unlike the DNS name above, an empty cached value does not count here, and the controller is
  // asked instead.
  if (ctx().DomainCachingOn)
    if (const auto cached = ctx().PDCDistinguishedNameCache.Item(pdcKey(server)); cached && !cached->isEmpty())
      return *cached;
  return queryLiveDomainDN(server);
}

void SetCurrentDomainDN(const QString& server) {
  // Here an empty cached value is taken as the answer, which spares a network query for a domain
  // stored without a distinguished name.
  if (ctx().DomainCachingOn)
    if (const auto cached = ctx().PDCDistinguishedNameCache.Item(pdcKey(server))) {
      ctx().CurrentDomainDN = *cached;
      return;
    }
  ctx().CurrentDomainDN = queryLiveDomainDN(server);
}

void SetADOSearchLimits(const com::Object& command) {
  try {
    const com::Object properties = command.call(QStringLiteral("Properties")).value<com::Object>();
    // With a page size set, ADSI fetches results in pages instead of stopping at the server's own
    // limit for one answer. An error on the first property skips the second too.
    for (const char* name : {"Page Size", "Size Limit"})
      properties.call(QStringLiteral("Item"), {QString::fromLatin1(name)}).value<com::Object>().put(QStringLiteral("Value"), 10000);
  } catch (const com::Error&) {
    // A command without these properties searches with the provider's own limits.
  }
}

}  // namespace modMain
