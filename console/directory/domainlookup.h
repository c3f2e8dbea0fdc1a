// The console's look-ups of domains and their controllers (modMain), on the
// current-domain context (console/core/domaincontext.h).
//
// Every look-up takes its answer from a fixed order of sources and swallows
// their failures, answering "" (or False, or 0) for "not found":
//   1. the domain cache, while caching is on;
//   2. the directory-services component Dirbridge, when the console's own
//      machine runs Windows 2000 or later (console().host);
//   3. otherwise the main window's Lanbridge control (console().host.NetX) or
//      the controller's remote registry.
// None of them shows a message.
//
// The domain chosen in the main window is the context's currentDomainEntry;
// SelectDomain shows the domain's mode through the context's
// domainModeShown.
#pragma once

#include "console/core/domaincontext.h"

#include "platform/com/object.h"

#include <QString>

namespace modMain {

// Full path of "domains.dat".
QString domainsFilePath();

// Reads "domains.dat" into the cache. DomainTotal 0 or UseCaching 0 turns
// caching off and leaves the collections as they were; otherwise new
// collections replace the old. A damaged file (a NetBIOS or controller name
// listed twice, a file too large) turns caching off and the total to 0.
void LoadDomainCache();

// The NetBIOS name of the domain chosen in the main window ("" when none):
// an entry "NAME (dns.name)" gives NAME.
QString GetCurrentDomainName();
// "\\" + a controller of the domain (the cached text as stored), or "".
QString GetDomainPDC(const QString& domain);
// The current domain's controller; in single-computer mode "\\" + the computer.
QString GetCurrentDomainPDC();
// A controller of the computer's domain, or "" (needs Dirbridge).
QString GetComputerDC(const QString& computer);
// The NetBIOS name of the computer's domain, or "" (needs Dirbridge).
QString GetComputerDomainName(const QString& computer);
// "WinNT://CORP/alice" gives "alice"; "WinNT://CORP/PC1/bob" gives "PC1/bob".
QString GetWinNTRelativePath(const QString& path);
// Upper case, with "\\" in front: the form of the "PDC_" keys.
QString NormalizeServerName(const QString& server);
// Not one computer, and a directory domain (type 2 or 3).
bool IsADDomainMode();
// A directory domain, ComputerEnum "2", and the OUPath setting inside the
// current domain (compared without regard to case).
bool IsSingleOUMode();
// "LDAP://" + server without "\\" + "/" + its domain's distinguished name.
QString GetDomainLDAPPath(const QString& server);
// DNS name and distinguished name of the controller's domain, or "".
QString GetPDCDomainDNSName(const QString& server);
QString GetPDCDomainDN(const QString& server);
// Sets CurrentDomainDN for the controller's domain (a cached empty DN counts).
void SetCurrentDomainDN(const QString& server);
// The same answers asked of the network alone, never of the cache: Dirbridge
// on a Windows 2000 or later console, else Lanbridge or the controller's
// registry. Controllers are named "\\NAME".
QString queryLiveDomainPDC(const QString& domain);
QString queryLiveDomainDNSName(const QString& server);
QString queryLiveDomainDN(const QString& server);

// "Page Size" and "Size Limit" of a directory command: 10000 each.
void SetADOSearchLimits(const platform::com::Object& command);

}  // namespace modMain
