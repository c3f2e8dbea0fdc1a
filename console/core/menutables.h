// The tables behind the main window's Tools, add-on utility and Wizards
// menus, filled at start-up (modMain::BuildToolsMenu, LoadAddOnMenus,
// FindWizardAddOns) and edited by the add-on manager.
#pragma once

#include <QString>

#include <array>

struct ToolsMenuSlot {
  QString Caption;
  QString CommandLine;   // "%SystemRoot%" is replaced when the tool is run
};

struct AddOnUtility {
  QString DisplayName;
  QString CommandLine;   // "%1": the selected computer, "%2": the current domain
  QString Reserved;      // kept empty, copied along
};

struct WizardAddOn {
  QString MenuText;
  QString ProgID;
};

struct MenuTables {
  static constexpr int kToolsSlots = 25;   // indexes 0 to 24
  static constexpr int kAddOns = 10;       // numbered 1 to 10
  static constexpr int kWizards = 20;      // numbered 1 to 20

  std::array<ToolsMenuSlot, kToolsSlots> ToolsMenuTable;
  std::array<AddOnUtility, kAddOns + 1> AddOnUtilityTable;   // entry 0 unused
  std::array<WizardAddOn, kWizards + 1> WizardAddOnTable;    // row 0 unused
  qint32 WizardAddOnCount = 0;
};
