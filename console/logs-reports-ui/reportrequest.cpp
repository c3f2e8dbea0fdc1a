/*
 * Translates list items and console state into the values a report request carries. Both functions
 * work only from their arguments; the domain controller is reached through the function pointers
 * the caller passes in.
 */
#include "console/logs-reports-ui/reportrequest.h"

#include "console/main-window/imagelists.h"

namespace reportrequest {

namespace {

// The computer path rule.
QString computerPath(const QString& text, const QString& key, const ConsoleState& state) {
  if (state.adDomainMode && state.category == kComputerAccounts) return key;
  if (state.category == kCustomComputerList || state.consoleDomainType == 0) return QStringLiteral("WinNT://") + text + QStringLiteral(",computer");
  return QStringLiteral("WinNT://") + state.domainName + QLatin1Char('/') + text + QStringLiteral(",computer");
}

}  // namespace

std::optional<ReportableEntry> mapListItem(const QString& text, const QString& key, int smallIcon, const ConsoleState& state) {
  namespace icon = ObjectKind;
  switch (smallIcon) {
    case icon::contact: return ReportableEntry{key, rotContact};
    case icon::fileshare: return ReportableEntry{key, rotFileShare};
    case icon::local: return ReportableEntry{key, state.singleComputerMode ? rotMachineLocalGroup : rotDomainLocalGroup};
    case icon::global: return ReportableEntry{key, rotDomainGlobalGroup};
    case icon::universal: return ReportableEntry{key, rotDomainUniversalGroup};
    case icon::printer: return ReportableEntry{key, rotPrinter};
    case icon::user: return ReportableEntry{key, state.singleComputerMode ? rotMachineUser : rotDomainUser};
    case icon::computer:
    case icon::compaccount:
    case icon::compviewou:   // a computer listed under an organizational unit
      return ReportableEntry{computerPath(text, key, state), rotComputer};
    default: return std::nullopt;
  }
}

DomainProperties domainPropertiesOf(const ConsoleState& state, const QString& pdc, QString (*domainDN)(const QString&),
                                    qint32 (*modeCode)(const QString&)) {
  DomainProperties p;
  if (state.category == kCustomComputerList) {
    p.DomainMode = 2;
    p.FunctionalityModeName = QStringLiteral("Custom Computer Output - Domain Mode Unknown");
    // An empty string still counts as set, so the name is sent as blank; leaving the member alone
    // would not send it.
    p.DomainName = QString();
    p.MachineName = QString();
    return p;
  }
  if (state.singleComputerMode) {
    p.DomainMode = 0;
    p.MachineName = pdc;
    return p;
  }
  // Shifts the type up by one, so workgroup 0 becomes 1 and native 3 becomes 4. The value 0 is
  // left to single-computer mode, and a type outside 0 to 3 leaves the mode unset.
  if (state.consoleDomainType >= 0 && state.consoleDomainType <= 3) p.DomainMode = state.consoleDomainType + 1;
  if (state.consoleDomainType == 2 || state.consoleDomainType == 3) {
    p.DomainDistinguishedName = domainDN(pdc);
    switch (modeCode(pdc)) {
      case 2: p.FunctionalityModeName = QStringLiteral("Windows 2000 Mixed Mode"); break;
      case 4: p.FunctionalityModeName = QStringLiteral("Windows 2000 Native Mode"); break;
      case 8: p.FunctionalityModeName = QStringLiteral("Windows 2003 Interim Mode"); break;
      case 16: p.FunctionalityModeName = QStringLiteral("Windows 2003 Full Mode"); break;
      // Another code leaves the mode name unset, while the rest of the properties are still filled
      // in.
      default: break;
    }
  }
  p.DomainName = state.domainName;
  p.MachineName = pdc;
  return p;
}

}  // namespace reportrequest
