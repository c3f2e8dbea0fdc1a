/*
 * Turns the name of a domain controller into its domain's DNS name and LDAP path through the
 * shared Dirbridge object. The look-ups first strip the leading backslashes and ask for the
 * domain's names; the distinguished name then needs a second call that converts the NetBIOS name.
 * CreateDirbridgeObject must have run on the same thread, or the names come back empty.
 */
#include "addons/unitscope/domainpaths.h"

#include "addons/unitscope/modmain.h"
#include "platform/com/error.h"

namespace com = platform::com;

namespace unitscope::modMain {

namespace {

constexpr qint32 kPrimaryDomain = 8;   // the controller's own domain
constexpr qint32 kNt4AccountName = 2, kDistinguishedName = 1;

// The server's name: without a leading "\\" (exactly two backslashes).
QString serverOf(const QString& domainController) {
  return domainController.startsWith(QLatin1String("\\\\")) ? domainController.mid(2) : domainController;
}

struct DomainNames {
  QString netbios, dns;
};

// The first entry of the controller's own domain; empty names when Dirbridge cannot say.
DomainNames primaryDomainOf(const QString& server) {
  // The call writes its answers into this list: slot 3 receives the NetBIOS name and slot 4 the
  // DNS name.
  QVariantList args{server, kPrimaryDomain, qint32(1), QString(), QString(), qint32(0), qint32(0)};
  try {
    shared().dirbridge.call("DsGetDomainTrustInfo", args);
  } catch (const com::Error&) {
    return {};
  }
  return {args.at(3).toString(), args.at(4).toString()};
}

}  // namespace

QString GetPDCDomainDN(const QString& domainController) {
  const QString server = serverOf(domainController);
  const DomainNames names = primaryDomainOf(server);
  try {
    // The trailing backslash makes it an account name with no account, "CORP\", which stands for
    // the domain itself.
    return shared().dirbridge.call("DsConvertNames", {server, kNt4AccountName, kDistinguishedName, names.netbios + u'\\'}).toString();
  } catch (const com::Error&) {
    return QString();
  }
}

QString GetPDCDomainDNSName(const QString& domainController) { return primaryDomainOf(serverOf(domainController)).dns; }

QString DomainToLdapPath(const QString& domainController) {
  return QStringLiteral("LDAP://") + serverOf(domainController) + u'/' + GetPDCDomainDN(domainController);
}

}  // namespace unitscope::modMain
