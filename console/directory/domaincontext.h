// The console's directory and domain context: the domain cache read from
// "domains.dat", the current domain with its controller, names and kind, and
// the look-ups every window uses to find them. The context is the `domain`
// field of the console context (console().domain); the procedures are those
// of modMain.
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
// What the main window gives the context: its domain chooser (lstDomains,
// read by GetCurrentDomainName) and the status-bar panel that shows the
// domain's mode (ShowDomainMode, called by SelectDomain).
#pragma once

#include "directory/keyedtexts.h"

#include "platform/com/object.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;

// ConsoleDomainType: what kind of domain the console manages now.
namespace DomainType {
inline constexpr qint32 None = 0;       // a workgroup, or a name without a controller
inline constexpr qint32 NT4 = 1;
inline constexpr qint32 Mixed = 2;      // directory domain that may have NT 4 controllers (2000 mixed, 2003 interim)
inline constexpr qint32 Native = 3;     // directory domain without NT 4 controllers (2000 native, 2003 and later)
}  // namespace DomainType

// The picture and tooltip of the status-bar panel that shows the domain's
// level (bitmap 0 and hidden for no domain).
struct DomainModePresentation {
  bool visible = false;
  int bitmap = 0;     // 102 NT 4, 103 2000 mixed, 104 2000 native, 107 2003 interim, 108 2003 and later
  QString tooltip;    // "NT 4.0 Legacy", "2000 Mixed Mode", "2000 Native Mode", "2003 Interim Mode", "2003 Mode"
  bool operator==(const DomainModePresentation&) const = default;
};

struct DomainContext {
  // ---- The domain cache (modMain::LoadDomainCache) ----
  bool DomainCachingOn = false;
  qint32 DomainCacheTotal = 0;
  QStringList CachedDomainNames;            // the NetBIOS names in file order ([0] is the first section)
  KeyedTexts DomainPDCCache;                // "DOMAIN_" + NetBIOS name -> PDCName as stored
  KeyedTexts PDCDnsNameCache;               // "PDC_" + PDCName -> DNS name
  KeyedTexts PDCDistinguishedNameCache;     // "PDC_" + PDCName -> distinguished name
  std::optional<KeyedTexts> PDCModeCache;   // "PDC_" + PDCName -> mode code (decimal; "0": none);
                                            // present only after a load with caching on

  // ---- The current domain ----
  QString CurrentDomainDN;                  // set by modMain::SetCurrentDomainDN; empty for NT 4 and workgroups
  qint32 ConsoleDomainType = DomainType::None;   // set by modMain::SelectDomain
  bool IsDomainSelected = false;            // the main window keeps SelectDomain's answer here
  bool SingleComputerMode = false;          // the main window manages one computer ...
  QString SingleComputerDomain;             // ... and this is not empty exactly then

  // ---- What the main window plugs in ----
  QPointer<QComboBox> lstDomains;           // the domain chooser
  std::function<void(const DomainModePresentation&)> ShowDomainMode;
  DomainModePresentation Presentation;      // the last one shown

  // Folder of "domains.dat"; empty: the console program's own folder.
  QString ProgramFolder;
};

namespace modMain {

// Full path of "domains.dat".
QString DomainsFilePath();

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
QString QueryLiveDomainPDC(const QString& domain);
QString QueryLiveDomainDNSName(const QString& server);
QString QueryLiveDomainDN(const QString& server);

// "Page Size" and "Size Limit" of a directory command: 10000 each.
void SetADOSearchLimits(const platform::com::Object& command);

}  // namespace modMain
