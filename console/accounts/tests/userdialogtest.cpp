/*
 * Builds a console context on a world read from a fixture, then drives the main window's list and
 * the user dialog's rights lists as a user would. openPath has to run first, because the domain,
 * list and dialog steps all work on the context it makes. The selection made in the main list is
 * what dialog then opens on.
 */
#include "console/accounts/tests/userdialogtest.h"

#include "console/accounts/tests/accountstest.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/rightspage.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/tests/mainwindowpeer.h"
#include "netcontrol/dispatchtable.h"
#include "platform/outside/dirbridge.h"

#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

namespace accountstest {

void selectText(QTreeWidget& list, const QString& text) {
  list.clearSelection();
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    if (list.topLevelItem(i)->text(0) == text) {
      list.topLevelItem(i)->setSelected(true);
      // NoUpdate moves just the current item, so the selection made above stays as it is.
      list.setCurrentItem(list.topLevelItem(i), 0, QItemSelectionModel::NoUpdate);
    }
}

void addRight(frmUser& d, const QString& right) {
  d.Rights->lvwRightsAvailable->clearSelection();
  d.Rights->lvwRightsAvailable->FindKey(right)->setSelected(true);
  d.Rights->cmdAddPriv->click();
}

void UserDialogTest::openPath(const QString& fixturePath) {
  world_ = test::worldFrom(fixturePath);
  test::registerModule(QStringLiteral(MSADO_MODULE));
  context_ = std::make_unique<ConsoleContext>();
  context_->host.NetX = lanbridge::newControlObject();
  context_->host.HostIsWin2000OrLater = true;
  context_->host.DirbridgeObject = platform::outside::CreateDirbridge();
  context_->settings.VerifyIP = false;
  context_->settings.DefaultPassword = QStringLiteral("Default#1");
}

// The context is destroyed before the world because it was created on top of it.
void UserDialogTest::TearDown() {
  context_.reset();
  world_.reset();
}

void UserDialogTest::openDirectoryDomain() {
  test::useDomain(context(), QStringLiteral("CORP"), DomainType::Native, QStringLiteral("DC=corp,DC=test"));
  test::inside(main()).ViewType = 1;
  main().ListUserAccounts(QStringLiteral("CORP"));
}

void UserDialogTest::select(const QString& text) {
  ObjectListModel& items = *test::inside(main()).lstViewNetItems;
  main().clearSelection();
  for (int row = 0; row < items.count(); ++row)
    if (items.item(row).text == text) {
      main().selectItem(row);
      return;
    }
  // This failure does not end the test: the caller goes on with nothing selected.
  ADD_FAILURE() << "no list item " << text.toStdString();
}

// The main window's request for the User window is handed over before InitForm runs, so InitForm
// can work from it. Callers have to check for nullptr themselves, as the failure recorded here
// does not stop them.
std::unique_ptr<frmUser> UserDialogTest::dialog(bool creating) {
  auto d = std::make_unique<frmUser>();
  d->listHandBack = main().windowRequest(ObjectWindow::User);
  if (!d->InitForm(creating)) {
    ADD_FAILURE() << "InitForm failed";
    return nullptr;
  }
  return d;
}

}  // namespace accountstest
