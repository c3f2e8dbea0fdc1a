// The domain of the picker's domain controller, asked of Dirbridge: the LDAP
// path of its root object and its DNS name. The controller's name may carry
// a leading "\\". Nothing here fails: what cannot be found is empty.
#pragma once

#include <QString>

namespace unitscope::modMain {

// "LDAP://" + server + "/" + the domain's distinguished name.
QString DomainToLdapPath(const QString& domainController);
// The distinguished name of the controller's own domain.
QString GetPDCDomainDN(const QString& domainController);
// The DNS name of the controller's own domain.
QString GetPDCDomainDNSName(const QString& domainController);

}  // namespace unitscope::modMain
