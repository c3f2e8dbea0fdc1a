// The console's settings: one field per value under the product key
// HKEY_LOCAL_MACHINE "Software\BrightmoorSoft\Corvana", of the same name.
// modMain::LoadSettings reads them once at start-up; the rest of the console
// reads these fields, not the registry (ObjectViewMask alone is read afresh
// by modMain::IsViewBitSet). Dialogs that store a value set the field too.
//
// A value that is missing, of the wrong registry type or out of range reads
// as the default given here, which is also what a new installation writes.
#pragma once

#include <QString>

inline const QString kProductKey = QStringLiteral("Software\\BrightmoorSoft\\Corvana");

struct Settings {
  qint32 ObjectViewMask = 0xFFFFF;        // every category of the chooser
  bool NagMode = true;                    // confirm deletions, synchronisation, moves
  QString DefaultPassword;                // clear text, in memory only; stored protected
  qint32 UserStatusBarInfo = 1;           // 0 description, else full name
  QString StartupDomain;
  bool ManagingADomain = true;
  bool ViewOnlyTrusted = false;
  QString ComputerEnum = QStringLiteral("1");   // "1" whole domain, "2" one organizational unit
  QString OUName;
  QString OUPath;
  qint16 NumAddOns = 0;                   // 0 to 10
  bool VerifyIP = true;
  bool CheckForAdmin = false;
  bool UseBigButtons = false;
  bool HideInactiveButtons = true;
  bool ViewServiceAccounts = false;
  bool CreateExchangeAccounts = false;
  bool DeleteExchangeAccounts = false;
  QString ExchangeServer;
  QString ExchangeSite;
  QString ExchangeOrganization;
  QString ExchangeEmailDomain;
  qint32 IPTTL = 128;                     // 0 to 255
  qint32 ShareClickBehavior = 0;          // 0 browse, else edit
  qint32 UserDefaults = 1;                // bits 1 to 512 of new accounts; 1: enabled
  bool HomeDir = false;
  QString CatalogHyperlink = QStringLiteral("https://www.brightmoorsoft.example/products/");
  QString UpgradeHyperlink = QStringLiteral("https://www.brightmoorsoft.example/upgrade/");
  // The log viewer's link to the maker's event log product, and the product
  // page the filtered event log report links to.
  QString EventLogProductHyperlink = QStringLiteral("https://www.brightmoorsoft.example/products/eventlogs/");
  QString ProductHyperlink = QStringLiteral("https://www.brightmoorsoft.example/corvana/");
};
