// The toggle between managing a domain and managing one computer.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/core/contextids.h"
#include "console/core/texthelpers.h"
#include "console/core/viewflags.h"
#include "console/directory/domainlookup.h"
#include "console/directory/domainmode.h"
#include "console/main-window/busyanimation.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/viewchooser.h"
#include "platform/com/automation.h"
#include "platform/ui/ui.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace com = platform::com;
namespace ui = platform::ui;

// Works in two halves chosen by SingleComputerMode. Going to one computer saves the domain, the
// category and the selected item's text before the boxes are refilled; coming back uses these
// three to restore the earlier view.
void frmMain::cmdToggleDomain_Click() {
  DomainContext& domain = console().domain;
  // Disabled before DoEvents, which could otherwise deliver a second click and start a toggle
  // inside this one.
  cmdToggleDomain->setEnabled(false);
  ShowMainHourglass();
  DoEvents();
  // Has to run on each way out from here on, or the button stays disabled and the hourglass stays
  // up.
  const auto done = [this] {
    cmdToggleDomain->setEnabled(true);
    IgnoreDomainClick = false;
    HideMainHourglass();
  };

  if (!domain.SingleComputerMode) {
    if (GetSelectedItemText().isEmpty()) {
      done();  // leaving domain management needs a selected item
      return;
    }
    if (lstViewNetItems->count() > 0 && ViewType == 8 && GetSelectedItemIcon() == ObjectKind::compview95) {
      ui::MsgBox(QStringLiteral("You cannot manage user or group accounts on a non-NT machine.  Please select a NT machine to continue."),
                 ui::vbExclamation);
      done();
      return;
    }
    cmdToggleDomain->setIcon(imglstSmall().icon(9));
    domain.SingleComputerDomain = modMain::GetCurrentDomainName();
    SavedCategoryText = lstCompCategories->currentText();
    SavedSelectedItemText = GetSelectedItemText();

    // Marks the changes to lstDomains below as the program's own and not a choice by the user.
    IgnoreDomainClick = true;
    FillMachineModeDomainList();
    if (lstDomains->count() == 0) lstDomains->addItem(SavedSelectedItemText);
    viewchooser::FillAccountTypeCombo(*lstCompCategories);
    // Without a match the first entry is chosen. One exists by now, because an empty box has just
    // been given the saved item.
    int current = 0;
    for (int i = 0; i < lstDomains->count(); ++i)
      if (lstDomains->itemText(i).compare(SavedSelectedItemText, Qt::CaseInsensitive) == 0) {
        current = i;
        break;
      }
    lstDomains->setCurrentIndex(current);
    IgnoreDomainClick = false;
    lstCompCategories->setCurrentIndex(0);
    lstCompCategories_Click();

    domain.SingleComputerMode = true;
    lblDomain->setText(QStringLiteral("Computer:"));
    statusPanel(3)->setPixmap({});
    statusPanel(3)->setVisible(false);
    AdjustToolbar();
    done();
    return;
  }

  cmdToggleDomain->setIcon(imglstSmall().icon(8));
  RefreshDomainList();
  viewchooser::FillCategoryCombo(*lstCompCategories, console().ViewFlags, domain.IsDomainSelected,
                                 domain.ConsoleDomainType);
  IgnoreCategoryClick = true;
  for (int i = 0; i < lstCompCategories->count(); ++i)
    if (lstCompCategories->itemText(i) == SavedCategoryText) lstCompCategories->setCurrentIndex(i);
  IgnoreCategoryClick = false;

  IgnoreDomainClick = true;
  // Copied before SingleComputerDomain is cleared below. Both sides of the comparison go through
  // StripParenSuffix, so a differing suffix does not prevent a match.
  const QString wanted = modMain::StripParenSuffix(domain.SingleComputerDomain);
  int current = -1;
  for (int i = 0; i < lstDomains->count(); ++i)
    if (modMain::StripParenSuffix(lstDomains->itemText(i)) == wanted) {
      current = i;
      break;
    }
  // Falls back to the first entry; -1 remains only for an empty box and means no selection.
  if (current < 0 && lstDomains->count() > 0) current = 0;
  lstDomains->setCurrentIndex(current);
  IgnoreDomainClick = false;

  // The mode ends before SelectDomain and the category handler run, so that both already find the
  // console managing a domain.
  domain.SingleComputerMode = false;
  domain.SingleComputerDomain.clear();
  statusPanel(3)->setVisible(true);
  domain.IsDomainSelected = modMain::SelectDomain(modMain::GetCurrentDomainName());
  lblDomain->setText(domain.IsDomainSelected ? QStringLiteral("Domain:") : QStringLiteral("Workgroup:"));
  lstCompCategories_Click();
  AdjustToolbar();

  // Looks for the item the user left from by its exact text, deselecting the rows passed on the
  // way. The search ends at the first match, and without one no row stays selected.
  if (ViewType == 4 || ViewType == 8 || ViewType == 16) {
    for (int row = 0; row < lstViewNetItems->count(); ++row) {
      if (lstViewNetItems->item(row).text == SavedSelectedItemText) {
        selectItem(row);
        break;
      }
      selectItem(row, false);
    }
  }
  done();
}
