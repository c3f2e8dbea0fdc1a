/*
 * Drives the main window for tests: a choice sets the combo box's index and then calls the
 * window's click handler directly, while useDomain writes the domain context itself and calls no
 * handler. Results are read back from the list's model by item text.
 */
#include "console/main-window/tests/windowsteps.h"

#include "console/core/consolecontext.h"
#include "console/core/texthelpers.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "console/main-window/tests/mainwindowpeer.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace test {

void chooseDomain(frmMain& window, const QString& name) {
  QComboBox* domains = test::inside(window).lstDomains;
  for (int i = 0; i < domains->count(); ++i)
    if (modMain::StripParenSuffix(domains->itemText(i)) == name) {
      domains->setCurrentIndex(i);
      window.lstDomains_Click();
      return;
    }
  // A miss is recorded as a failure, but the caller goes on with the old selection.
  ADD_FAILURE() << "no domain entry " << name.toStdString();
}

void chooseCategory(frmMain& window, const QString& text) {
  QComboBox* categories = test::inside(window).lstCompCategories;
  const int i = categories->findText(text);
  ASSERT_GE(i, 0) << "no category " << text.toStdString();
  categories->setCurrentIndex(i);
  window.lstCompCategories_Click();
}

void useDomain(ConsoleContext& context, const QString& entry, qint32 type, const QString& dn) {
  QComboBox* domains = test::inside(MainWindow()).lstDomains;
  domains->clear();
  domains->addItem(entry);
  domains->setCurrentIndex(0);
  DomainContext& d = context.domain;
  d.IsDomainSelected = true;
  d.ConsoleDomainType = type;
  d.CurrentDomainDN = dn;
}

// The pointer leads into the model, so use it before the list changes; null means no such text.
const ListItem* listed(frmMain& window, const QString& text) {
  const ObjectListModel& items = *test::inside(window).lstViewNetItems;
  for (int row = 0; row < items.count(); ++row)
    if (items.item(row).text == text) return &items.item(row);
  return nullptr;
}

}  // namespace test
