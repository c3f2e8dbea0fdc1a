// ADsPaths of the two directory providers:
//   "LDAP://[server[:port]/]DN"   a directory object ("LDAP://DC1/CN=Ann,CN=Users,DC=corp,DC=test");
//                                 "LDAP://server" or "LDAP://" alone: the server's domain object;
//                                 "LDAP://[server/]RootDSE": the server's root entry
//   "WinNT://element/element...[,class]"  a domain, computer, account, service,
//                                 share... ("WinNT://CORP/alice,user", "WinNT://CORP/PC1/Spooler,service")
//   "LDAP:" and "WinNT:"         the provider's namespace object
// In an LDAP path a '/' inside the DN is written "\/"; in a WinNT path '\'
// escapes a '/' or ',' inside an element. Provider names are case-sensitive.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>
#include <QStringList>

namespace platform::adsi {

enum class Provider { LDAP, WinNT };

struct CORVANA_PLATFORM_EXPORT AdsPath {
  Provider provider = Provider::LDAP;
  bool namespaceOnly = false;   // "LDAP:" / "WinNT:"
  // LDAP
  QString server;               // host name with an optional ":port"; empty: the default server
  QString dn;                   // canonical DN (RFC 4514 escaping, '/' unescaped); empty: the server's domain
  bool rootDse = false;
  // WinNT
  QStringList elements;         // unescaped elements after "WinNT://"
  QString className;            // the ",class" suffix, empty when none
};

// S_OK and out filled; E_ADS_BAD_PATHNAME for a malformed path (empty
// elements, a bad DN, bad escapes, a bad port); MK_E_SYNTAX for a path of
// another provider (or a provider name in the wrong case).
CORVANA_PLATFORM_EXPORT HRESULT parseAdsPath(const QString& path, AdsPath& out);

// "LDAP://server/DN" ("LDAP://DN" without a server), '/' in the DN escaped.
CORVANA_PLATFORM_EXPORT QString ldapPath(const QString& server, const QString& dn);
// "WinNT://a/b/c[,class]", '/' and ',' inside elements escaped.
CORVANA_PLATFORM_EXPORT QString winntPath(const QStringList& elements, const QString& className = QString());
// The text of an AdsPath, as the two functions above write it.
CORVANA_PLATFORM_EXPORT QString formatAdsPath(const AdsPath& path);

}  // namespace platform::adsi
