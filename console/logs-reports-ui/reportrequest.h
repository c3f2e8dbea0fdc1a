// What the report front-end hands the reporting engine, worked out from the
// console's state: each list item's object type and directory path, the
// domain properties of the request, and the computer-data mask of the
// ticked category boxes.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace reportrequest {

// The engine's object types (REPORTABLE_OBJECT_TYPE) the console sends.
inline constexpr qint32 rotMachineUser = 1, rotDomainUser = 2, rotComputer = 3, rotMachineLocalGroup = 4, rotDomainLocalGroup = 5,
                        rotDomainGlobalGroup = 6, rotDomainUniversalGroup = 7, rotContact = 8, rotFileShare = 9, rotPrinter = 10;

inline const QString kCustomComputerList = QStringLiteral("Custom Computer List");
inline const QString kComputerAccounts = QStringLiteral("Computer Accounts");

// The console's state the mapping reads.
struct ConsoleState {
  QString category;              // the main window's category chooser text
  bool singleComputerMode = false;
  bool adDomainMode = false;     // modMain::IsADDomainMode
  qint32 consoleDomainType = 0;  // 0 workgroup or none, 1 NT 4, 2 mixed, 3 native
  QString domainName;            // modMain::GetCurrentDomainName
};

struct ReportableEntry {
  QString path;
  qint32 type = 0;
  bool operator==(const ReportableEntry&) const = default;
};

// The object type and path of a list item by its icon (its position in the
// small image list); nothing for an icon the engine does not report.
std::optional<ReportableEntry> mapListItem(const QString& text, const QString& key, int smallIcon, const ConsoleState& state);

// The domain properties of a request; an unset one is not sent.
struct DomainProperties {
  std::optional<qint32> DomainMode;
  std::optional<QString> FunctionalityModeName;
  std::optional<QString> DomainDistinguishedName;
  std::optional<QString> DomainName;
  std::optional<QString> MachineName;
};
// pdc: modMain::GetCurrentDomainPDC. The two functions ask the domain
// controller for its domain's distinguished name and level code; they are
// called only for directory domains.
DomainProperties domainPropertiesOf(const ConsoleState& state, const QString& pdc, QString (*domainDN)(const QString& pdc),
                                    qint32 (*modeCode)(const QString& pdc));

// The COMPUTER_DATA bit of each category box (chkCategories 0 to 10).
inline constexpr std::array<qint32, 11> kCategoryBits = {0x1, 0x80, 0x100, 0x40, 0x200, 0x20, 0x8, 0x10, 0x2, 0x4, 0x400};

}  // namespace reportrequest
