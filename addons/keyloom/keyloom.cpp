/*
 * Opens the add-on's dialog for the console: the three computer lists are filled from the domain
 * first, then the selected object's name is placed by view type, and the call returns once the
 * dialog has closed. The order matters, because filling ends by choosing the first computer of
 * each list, which would overwrite a computer name put in before it.
 */
#include "addons/keyloom/keyloom.h"

#include "addons/keyloom/frmkeyloom.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <memory>

namespace {

constexpr qint32 kUsersView = 1, kGroupsView = 2, kComputersView = 4;

}  // namespace

QString Keyloom::GetMenuName() { return keyloom::kTitle; }

void Keyloom::InitAddOn(qint32& ObjectTypeBeingViewed, QString& DomainName, QString& ObjectName) {
  frmKeyloom window;
  FillComputerLists(window, DomainName);
  switch (ObjectTypeBeingViewed) {
  case kUsersView:
  case kGroupsView:
    window.txtAccountName->setText(ObjectName);
    break;
  case kComputersView:
    for (QComboBox* list : window.computerLists()) list->setEditText(ObjectName);
    break;
  default:
    break;
  }
  window.tabMain->setCurrentIndex(0);
  platform::ui::exec(window);
}

void Keyloom::FillComputerLists(frmKeyloom& window, const QString& DomainName) {
  namespace com = platform::com;
  const auto lists = window.computerLists();
  try {
    const com::Object domain = com::GetObject(QStringLiteral("WinNT://") + DomainName);
    // Without the filter the WinNT provider would also enumerate the domain's users and groups,
    // and their names would land in the computer lists.
    domain.put("Filter", QVariantList{QStringLiteral("Computer")});
    for (const QVariant& child : domain.call("NewEnum").toList()) {
      const QString name = child.value<com::Object>().get("Name").toString();
      for (QComboBox* list : lists) list->addItem(name);
    }
  } catch (const com::Error&) {
    return;   // the lists keep what they got, none of them chosen
  }
  for (QComboBox* list : lists)
    if (list->count() > 0) list->setCurrentIndex(0);
}
