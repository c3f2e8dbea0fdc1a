// The console's current-domain context: the domain cache read from
// "domains.dat" and the current domain with its controller, names and kind.
// It is the `domain` field of the console context (console().domain); the
// look-ups every window uses to find domains and controllers are modMain's,
// in console/directory/domainlookup.h.
//
// The chosen domain is a value here, not a widget: the main window's domain
// chooser sets it and shows what is set; a window that follows it connects
// to currentDomainChanged and domainModeShown.
#pragma once

#include "console/core/keyedtexts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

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

class DomainContext : public QObject {
  Q_OBJECT

public:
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

  // The entry chosen in the domain chooser ("CORP (corp.example.test)";
  // "" when none): what modMain::GetCurrentDomainName reads.
  const QString& currentDomainEntry() const { return currentDomainEntry_; }
  // Sets it, with currentDomainChanged when it is another.
  void setCurrentDomainEntry(const QString& entry);

  // The domain's level as modMain::SelectDomain last showed it.
  const DomainModePresentation& presentation() const { return presentation_; }
  // Keeps it and sends domainModeShown, every time.
  void showDomainMode(const DomainModePresentation& presentation);

  // Folder of "domains.dat"; empty: the console program's own folder.
  QString ProgramFolder;

signals:
  void currentDomainChanged(const QString& entry);
  void domainModeShown(const DomainModePresentation& presentation);

private:
  QString currentDomainEntry_;
  DomainModePresentation presentation_;
};
