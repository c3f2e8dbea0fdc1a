// The Tools, add-on utility and Wizards menus of the main window, built from
// the tables of console().menus, and the main toolbar's button size.
//
// The main window's menu arrays are named by index: "mnuTool(0)" to
// "mnuTool(9)", "mnuFileAddOn(1)" to "mnuFileAddOn(10)", "mnuAddOn(1)" to
// "mnuAddOn(10)" and "mnuInstalledWizard(1)" and the ones added beside it;
// the window shows and hides them (frmMain::showMenuArrayItem).
#pragma once

#include <QString>

namespace modMain {

// Fills the Tools table (four tools) and shows them in the Tools menu.
void BuildToolsMenu();
// Reads the add-on utilities AO1 to AO<NumAddOns> of the product key into the
// add-on table and shows them in both add-on menus with their Ctrl+F keys;
// with none, the first item offers "&Add a New Utility".
void LoadAddOnMenus();
// Large or normal main toolbar buttons, by the UseBigButtons setting.
void SetToolbarButtonSize();
// Lists the wizard add-ons: every subkey of HKEY_CLASSES_ROOT whose name
// holds "CorvanaAddOn" (exact case) is a ProgID, created once to ask its
// GetMenuName. At most 20; one that cannot be created or named is left out.
void FindWizardAddOns();

}  // namespace modMain
