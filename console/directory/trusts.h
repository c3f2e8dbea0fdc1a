// Trusts and forest domains: the trust record of a domain, the forest test,
// the domain lists of the group dialog and the share dialog, and the domain
// the console starts in.
#pragma once

#include <QString>

#include <vector>

class QComboBox;

struct TrustInfo {
  QString DomainName;          // NetBIOS name, upper-case
  QString DistinguishedName;
  qint32 TrustType = 0;        // trustType: 1 downlevel, 2 uplevel
  qint32 TrustAttributes = 0;  // trustAttributes
};

namespace modMain {

// Fills info from the current domain's trust object for domain (a NetBIOS
// name, upper-case): True when one was found.
bool GetDomainTrustInfo(const QString& domain, TrustInfo& info);

// The first record named domain (compared in upper case) decides: an
// uplevel trust (type 2) with attribute 0x400000 or 0x800000 is a domain of
// the same forest. No such record: False.
bool IsForestTrustDomain(const QString& domain, const std::vector<TrustInfo>& trusts);

// Adds (never clears) the other domains of the forest of the controller's
// ("\\NAME") domain dn: "FLAT" or "FLAT (cn)".
void FillForestDomainsCombo(QComboBox& combo, const QString& controller, const QString& dn);

// Replaces the entries with the server's own domain and the domains it
// trusts, each "NAME (dns.name)" or "NAME"; with includeFirst the server's
// account domain (the first name the control lists) as well.
void FillTrustedDomainsCombo(const QString& server, QComboBox& combo, bool includeFirst);

// The StartupDomain setting, or else this machine's primary domain ("" in a
// workgroup).
QString GetStartupDomain();

}  // namespace modMain
