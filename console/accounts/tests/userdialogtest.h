// The user dialog on a small world: the main window of a fresh console
// context (its Lanbridge control the control itself), the domain and
// category chosen as the user does, and the dialog opened on the list's
// selection.
#pragma once

#include "console/accounts/frmuser.h"
#include "console/accounts/tests/accountstest.h"
#include "console/core/consolecontext.h"
#include "console/main-window/frmmain.h"

#include "console/main-window/mainwindow.h"
#include "console/main-window/tests/windowsteps.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <memory>

class QTreeWidget;

namespace accountstest {

// Makes the row of that text the list's only selected row and its current one.
void selectText(QTreeWidget& list, const QString& text);
// Moves one right of the dialog's available list into its held list.
void addRight(frmUser& d, const QString& right);

class UserDialogTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { test::ensureApplication(); }
  void TearDown() override;

  // The world from a fixture of this folder and a console on it; the
  // directory query classes registered for directory domains.
  void open(const char* fixtureName) { openPath(fixture(fixtureName)); }
  void openPath(const QString& fixturePath);
  ConsoleContext& context() { return *context_; }
  // The world file, for another program to open.
  QString worldPath() const { return world_->path(); }
  frmMain& main() { return MainWindow(); }
  void chooseDomain(const QString& name) { test::chooseDomain(main(), name); }
  // Makes the directory domain CORP (DC=corp,DC=test) current and lists its users.
  void openDirectoryDomain();
  void chooseCategory(const QString& text) { test::chooseCategory(main(), text); }
  // Selects the list item of that text as the only selected item.
  void select(const QString& text);
  // A dialog after InitForm; nullptr (and a test failure) when InitForm failed.
  std::unique_ptr<frmUser> dialog(bool creating);
  // The list item of that text, or nullptr.
  const ListItem* listed(const QString& text) { return test::listed(main(), text); }

private:
  std::unique_ptr<test::World> world_;
  std::unique_ptr<ConsoleContext> context_;
};

}  // namespace accountstest
