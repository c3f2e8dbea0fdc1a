// Creating, renaming and deleting organizational units, the group policy
// object browser on a container, and the group policy links window. The
// commands act on the tree's selected node or on the list's selected item,
// by where the popup was opened (OrgUnitPopupOnTreeview), and refresh the
// container they changed.
#include "console/main-window/frmmain.h"

#include "console/core/machine.h"
#include "console/core/ostests.h"
#include "console/core/shellhelpers.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/objectwindows.h"
#include "console/main-window/outree.h"
#include "platform/adsi/dn.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QTreeWidget>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// The relative name of a unit; the name is escaped so that "," "=" "+" and
// quotes stay part of it.
QString unitName(const QString& name) { return QStringLiteral("OU=") + platform::adsi::escapeDnValue(name); }

// Takes the object out of an automation call's result, which may hold either a com::Object or a
// plain QObject pointer. Anything else, a null pointer included, throws E_FAIL, so the calling
// command's catch block reports it like a refused directory call.
com::Object asObject(const QVariant& value) {
  if (value.canConvert<com::Object>()) return value.value<com::Object>();
  if (auto* object = value.value<QObject*>()) return com::Object::wrap(object, false);
  throw com::Error::of(platform::E_FAIL);
}

void needsWindows2000() { ui::MsgBox(QStringLiteral("This functionality requires Windows 2000 or later."), ui::vbExclamation); }

}  // namespace

// Lists the container node again: its children re-read when it is open, its
// contents in the list, and the node selected.
void frmMain::refreshContainerNode(QTreeWidgetItem* node) {
  if (!node) return;
  const QString key = OrgUnitTree::key(node);
  // Closing the node runs tvMain_Collapse, which drops the children and puts the placeholder back;
  // opening it finds that placeholder and runs tvMain_Expand, which searches the directory again.
  // Without the closing step there would be no placeholder and nothing would be re-read. A closed
  // node needs neither, as it loads when it next opens.
  if (node->isExpanded()) {
    node->setExpanded(false);
    node->setExpanded(true);
  }
  // Making the node current does not list it, because the tree's listing is tied to a click and
  // not to the current item. Hence the explicit tvMain_NodeClick with the key.
  tvMain->setCurrentItem(node);
  tvMain_NodeClick(key);
}

// The unit a rename or delete acts on and the tree node of its container;
// false when there is none (the tree's root has no container).
bool frmMain::unitTarget(QString& key, QString& name, QTreeWidgetItem*& container) {
  // From the tree, the target is the current node and its parent. From the list, it is the
  // selected item, and the container is the tree node of the container last listed. key and name
  // may be filled even when the answer is false, so callers must test the answer before acting on
  // them.
  if (OrgUnitPopupOnTreeview) {
    QTreeWidgetItem* node = tvMain->currentItem();
    if (!node) return false;
    key = OrgUnitTree::key(node);
    name = node->text(0);
    container = node->parent();
  } else {
    key = GetSelectedItemKey();
    name = GetSelectedItemText();
    // find gives null when that container is no longer in the tree, which makes the answer false.
    container = tvMainNodes->find(LastContainerOpened);
  }
  return container != nullptr && !key.isEmpty();
}

void frmMain::mnuAddOrgUnit_Click() {
  const QString name = ui::InputBox(QStringLiteral("Please enter the name of the new organizational unit."),
                                    QStringLiteral("Create New Organizational Unit"));
  // An empty answer ends the command before the directory is touched.
  if (name.isEmpty()) return;
  QTreeWidgetItem* node = tvMain->currentItem();
  try {
    // A missing node is thrown as an error so that it ends in the same message as a refused
    // creation.
    if (!node) throw com::Error::of(platform::E_FAIL);
    const com::Object container = com::GetObject(OrgUnitTree::key(node));
    // In ADSI, Create only prepares the new object in memory; SetInfo writes it to the directory.
    // For the name Sales the relative name passed is OU=Sales.
    asObject(container.call("Create", {QStringLiteral("organizationalUnit"), unitName(name)})).call("SetInfo");
  } catch (const com::Error&) {
    ui::MsgBox(QStringLiteral("Organizational unit ") + name +
                   QStringLiteral(" could not be created.  You may not have sufficient permission to perform this operation, or "
                                  "Active Directory rules may prohibit it."),
               ui::vbExclamation);
    return;
  }
  refreshContainerNode(node);
}

void frmMain::mnuEditOrgUnit_Click() {
  QString key, name;
  QTreeWidgetItem* container = nullptr;
  // The lookup comes before the prompt because the prompt shows the current name. Its answer is
  // kept until the try block, where a missing target is reported like a refused rename.
  const bool found = unitTarget(key, name, container);
  const QString newName = ui::InputBox(QStringLiteral("Please type in a new name for the ") + name +
                                           QStringLiteral(" organizational unit."),
                                       QStringLiteral("Rename an Organizational Unit"));
  if (newName.isEmpty()) return;
  try {
    if (!found) throw com::Error::of(platform::E_FAIL);
    // ADSI renames by moving: MoveHere on the unit's own container, with the unit's full path and
    // a new relative name, leaves it in place under the new name.
    com::GetObject(OrgUnitTree::key(container)).call("MoveHere", {key, unitName(newName)});
  } catch (const com::Error&) {
    ui::MsgBox(QStringLiteral("The organizational unit could not be renamed.  You may not have sufficient permissions, or the Active "
                              "Directory may not permit this action."),
               ui::vbExclamation);
    return;
  }
  // The unit's ADsPath contains its name, so a rename changes its key. Reading the container again
  // replaces nodes still indexed under the old path.
  refreshContainerNode(container);
}

void frmMain::mnuDeleteOrgUnit_Click() {
  if (ui::MsgBox(QStringLiteral("Are you sure you want to delete this Organizational Unit?  This is an irreversable action!"),
                 ui::vbExclamation | ui::vbYesNo) != ui::vbYes)
    return;
  QString key, name;
  QTreeWidgetItem* container = nullptr;
  try {
    if (!unitTarget(key, name, container)) throw com::Error::of(platform::E_FAIL);
    // Delete is called on the container and wants the class and the relative name, which is why
    // name is used here and not the full path in key.
    com::GetObject(OrgUnitTree::key(container)).call("Delete", {QStringLiteral("organizationalUnit"), unitName(name)});
  } catch (const com::Error&) {
    ui::MsgBox(QStringLiteral("The organizational unit could not be deleted.  You may have insufficient permisions to delete it, or it "
                              "may still contain child objects.  Please delete all child objects before attempting to remove this "
                              "organizational unit."),
               ui::vbExclamation);
    return;
  }
  refreshContainerNode(container);
}

void frmMain::mnuManageGPOOrgUnit_Click() {
  if (!modMain::IsWin2000OrLater()) {
    needsWindows2000();
    return;
  }
  // Works on the tree's current node, wherever the popup was opened; with no current node the path
  // is an empty string.
  modMain::BrowseGroupPolicies(OrgUnitTree::key(tvMain->currentItem()), 16);
}

void frmMain::mnuViewGPOList_Click() {
  if (!modMain::IsWin2000OrLater()) {
    needsWindows2000();
    return;
  }
  // The request starts out with the list's selected item as its target, so the tree branch below
  // has to overwrite name and adsPath while the list branch can keep them.
  ObjectWindowRequest r = windowRequest(ObjectWindow::GPOLinks);
  r.server = modMain::GetCurrentDomainPDC();
  if (OrgUnitPopupOnTreeview) {
    QTreeWidgetItem* node = tvMain->currentItem();
    const QString tag = OrgUnitTree::tag(node);
    r.name = node ? node->text(0) : QString();
    r.adsPath = OrgUnitTree::key(node);
    // The tag decides what kind of target the links window gets. A node tagged "container" matches
    // neither test and ends in the message, since group policy links belong to domains and units.
    if (tag == QLatin1String("domain") || tag == QLatin1String("orgunit")) {
      r.isOUDomainTarget = true;
    } else if (tag == QLatin1String("computer")) {
      r.isComputerTarget = true;
      r.targetComputer = modMain::LocalComputerName();
    } else {
      ui::MsgBox(QStringLiteral("You can only manage Group Policy Object links on domains or OUs!"), ui::vbExclamation);
      return;
    }
  } else {
    // For a list item the kind comes from its small icon. A user sets neither target flag and only
    // names the local computer, a computer account sets isComputerTarget as well, and a unit sets
    // isOUDomainTarget.
    switch (r.smallIcon) {
      case ObjectKind::user:
        r.targetComputer = modMain::LocalComputerName();
        break;
      case ObjectKind::compaccount:
        r.isComputerTarget = true;
        r.targetComputer = modMain::LocalComputerName();
        break;
      case ObjectKind::orgunit:
        r.isOUDomainTarget = true;
        break;
      default:
        ui::MsgBox(QStringLiteral("You can only view Group Policy Object links on user and computer accounts, and you can only manage "
                                  "GPO links on organizational units and domains!"),
                   ui::vbExclamation);
        return;
    }
  }
  // The answer is not needed: an opener that declines has told the user why, and open() itself
  // handles a kind without an opener.
  objectwindows::open(r);
}
