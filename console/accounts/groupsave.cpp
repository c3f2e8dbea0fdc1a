// The group dialog's OK: validation, the creation of a new NT group or (in
// two steps) of a directory group, the writers of an existing group in their
// order (description, members, rights, names), the hand-back to the main
// window's list, and the scope and type change.
#include "console/accounts/frmgroup.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/accountmessages.h"
#include "console/accounts/accountnetx.h"
#include "console/accounts/busypointer.h"
#include "console/accounts/renamedentry.h"
#include "console/accounts/rightspage.h"
#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"
#include "console/core/texthelpers.h"
#include "console/directory/dirmemberlists.h"
#include "console/directory/domainlookup.h"
#include "console/directory/memberobjects.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/imagelists.h"

#include "console/main-window/mainwindow.h"
#include "platform/adsi/adsi.h"
#include "platform/adsi/adspath.h"
#include "platform/adsi/dn.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QLineEdit>

#include <functional>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace com = platform::com;
namespace adsi = platform::adsi;
namespace ui = platform::ui;

namespace {

constexpr int kOrgUnitView = 256;
const QString kCreate = QStringLiteral("Create");

QString key(const QTreeWidgetItem& item) { return item.data(0, listitems::KeyRole).toString(); }

// A member's name for a message: the item's text, or the name its path gives.
QString nameOfPath(const QString& path) { return memberobjects::unreadableItem(path, QVariant()).text; }


// Hands the main window's list item with this key back changed (the key may
// change with it); nothing when the item is gone.
void changeMainItem(const ListHandBack& handBack, QString& itemKey, const std::function<void(ListItem&)>& change) {
  const ObjectListModel& items = MainWindow().listItems();
  const int row = itemKey.isEmpty() ? -1 : items.rowOfKey(itemKey);
  if (row < 0) return;
  ListItem item = items.item(row);
  change(item);
  if (handBack.changeInList) handBack.changeInList(itemKey, item);
  itemKey = item.key;
}

// The type-first kind text of the scope and type change ("Security / Local").
QString typeFirstKind(qint32 groupType) {
  const GroupKind kind = groupKindOf(groupType);
  const QString scope = kind.imageKey == QLatin1String("local") ? QStringLiteral("Local") : kind.scope;
  return (kind.security ? QStringLiteral("Security / ") : QStringLiteral("Distribution / ")) + scope;
}

}  // namespace

void frmGroup::ShowDescription() { txtDescription->setText(NTGroupObject.get("Description").toString()); }

void frmGroup::SaveDescription() {
  NTGroupObject.put("Description", txtDescription->text());
  NTGroupObject.call("SetInfo");
}

void frmGroup::cmdOK_Click() {
  BusyPointer busy(*this);
  QStringList refusals;
  try {
    if (CreatingGroup_) {
      const QString name = txtGroupName->text();
      QString refusal;
      if (name.isEmpty())
        refusal = QStringLiteral("You must supply a group name in order to continue.");
      else if (modMain::HasReservedNameChars(name))
        refusal = QStringLiteral("To insure ADSI compatibility, a group name cannot have the following characters:  , / ?    "
                                 "Please remove them and try again.");
      if (!refusal.isEmpty()) {
        form::warn(refusal);
        tabGroup->setCurrentIndex(0);
        txtGroupName->setFocus();
        return;
      }
      // An Active Directory name the dialog filled in follows the name the
      // user typed last, also after a creation that failed.
      if (txtADName->text().isEmpty() || txtADName->text() == filledADName_) {
        txtADName->setText(name);
        filledADName_ = name;
      }
      if (cmdOK->text() == kCreate) {
        if (!CreateDirectoryGroup(refusals)) {
          // The dialog stays open with what was typed, to be corrected.
          form::warn(QStringLiteral("The ") + name + QStringLiteral(" group could not be created.\r\nAre you sure you have the "
                                                                    "appropriate permissions to add a group to this container in "
                                                                    "this domain?"));
          return;
        }
        CreatingGroup_ = false;
        CreatedByFirstOk = true;
        form::setCaption(*cmdOK, QStringLiteral("OK"));
        insertIntoMainList();
        loadCreatedDirectoryGroup();
        reportRefusals(refusals);
        ui::MsgBox(QStringLiteral("The ") + name +
                       QStringLiteral(" group has been created.\r\nNow, please adjust group membership and user rights to your "
                                      "satisfaction."),
                   ui::vbInformation);
        return;
      }
      if (!accountnetx::AddGroup(ServerName_, name, txtDescription->text(), Islocal)) {
        form::warn(QStringLiteral("The ") + name + QStringLiteral(" group could not be added.\r\nAre you sure you have the "
                                                                  "appropriate permissions to add a group on ") +
                   ServerName_);
        return;
      }
      // From here the group exists: a retry of OK edits it.
      CreatingGroup_ = false;
      LoadedGroupName = SelectedName = name;
      SaveMembership(name, refusals);
      refusals += rights->SaveRightsChanges(name);
      NTGroupObject = adsi::GetObject(adsi::winntPath(DomainPath.split(QLatin1Char('/')) << name, QStringLiteral("group")));
      insertIntoMainList();
    } else {
      SaveDescription();
      SaveMembership(LoadedGroupName, refusals);
      refusals += rights->SaveRightsChanges(LoadedGroupName);
      applyNames(refusals);
    }
  } catch (const com::Error&) {
    // What was written stays written; the dialog stays open.
    form::warn(accountmessages::OperationFailed());
    return;
  }
  if (!reportRefusals(refusals)) return;
  Close();
}

bool frmGroup::reportRefusals(const QStringList& refusals) {
  if (refusals.isEmpty()) return true;
  form::warn(QStringLiteral("These changes of the group ") + LoadedGroupName +
             QStringLiteral(" could not be written:\r\n") + refusals.join(QStringLiteral("\r\n")) +
             QStringLiteral("\r\nThe other changes were saved.  You may have insufficient rights, or the server may not be "
                            "reachable.  Press OK to try the refused changes again, or Cancel to leave them."));
  return false;
}

void frmGroup::Close() {
  const bool offer = CreatedByFirstOk;
  accept();
  if (offer && ui::MsgBox(QStringLiteral("Would you like to edit this group's Active Directory Information?"),
                          ui::vbYesNo | ui::vbInformation) == ui::vbYes)
    MainWindow().BeginGroupADEditing();
}

bool frmGroup::CreateDirectoryGroup(QStringList& refusals) {
  com::Object group;
  try {
    const com::Object container = adsi::GetObject(TargetContainer);
    group = container.call("Create", {QStringLiteral("group"), QStringLiteral("CN=") + adsi::escapeDnValue(txtADName->text())})
                .value<com::Object>();
    group.call("Put", {QStringLiteral("groupType"), ChosenGroupType()});
    // The pre-Windows 2000 name goes with the first commit, so that a name
    // the directory refuses leaves no group behind.
    group.call("Put", {QStringLiteral("sAMAccountName"), txtGroupName->text()});
    group.call("SetInfo");
  } catch (const com::Error&) {
    return false;
  }
  DirectoryGroupObject = group;
  // The group exists from here; a description the directory refuses is
  // said, and the group stays.
  try {
    group.call("Put", {QStringLiteral("description"), txtDescription->text()});
    group.call("SetInfo");
  } catch (const com::Error&) {
    refusals << QStringLiteral("set the description to \"%1\"").arg(txtDescription->text());
  }
  adsi::TryGetObject(adsi::winntPath(DomainPath.split(QLatin1Char('/')) << memberobjects::text(group, QStringLiteral("sAMAccountName")),
                                     QStringLiteral("group")),
                     NTGroupObject);
  return true;
}

void frmGroup::loadCreatedDirectoryGroup() {
  ShowGroupName();
  ShowDescription();
  ShowScopeAndType();
  ShowDirectoryName();
  SetCaptionsAndColumns();
  FillDomainList();
  LoadMembersAndCandidates();
  rights->LoadRights(ServerName_, LoadedGroupName);
  tabGroup->setTabEnabled(1, true);
  tabGroup->setTabEnabled(2, true);
  tabGroup->setCurrentIndex(1);
}

void frmGroup::insertIntoMainList() {
  const frmMain& main = MainWindow();
  ListItem item;
  if (DirectoryMode) {
    const GroupKind kind = groupKindOf(GroupType());
    item.key = memberobjects::text(DirectoryGroupObject, QStringLiteral("ADsPath"));
    item.text = memberobjects::text(NTGroupObject, QStringLiteral("Name"));
    if (item.text.isEmpty()) item.text = txtGroupName->text();
    item.smallIcon = imglstSmall2().position(kind.imageKey);
    item.subItems = {txtADName->text(), kind.text()};
    if (main.viewType() != kOrgUnitView)
      item.subItems << (modMain::IsSingleOUMode() ? console().settings.OUName : QStringLiteral("Users"));
  } else {
    item.key = memberobjects::text(NTGroupObject, QStringLiteral("ADsPath"));
    item.text = memberobjects::text(NTGroupObject, QStringLiteral("Name"));
    item.smallIcon = Islocal ? ObjectKind::local : ObjectKind::global;
  }
  SelectedName = item.text;
  SelectedKey = item.key;
  if (listHandBack.addToList) listHandBack.addToList(item);
}

void frmGroup::SaveMembership(const QString& groupName, QStringList& refusals) {
  const auto refused = [&refusals](const char* what, const QString& name) { refusals << QLatin1String(what) + name; };
  if (DirectoryMode) {
    const QString samAccountName = memberobjects::text(DirectoryGroupObject, QStringLiteral("sAMAccountName"));
    for (int i = 0; i < lvwCurrentMembers->topLevelItemCount(); ++i) {
      const QTreeWidgetItem& item = *lvwCurrentMembers->topLevelItem(i);
      const QString identity = identityOf(item);
      if (membership_.IsHeld(identity)) continue;
      bool added = false;
      if (key(item).startsWith(QLatin1String("LDAP"), Qt::CaseInsensitive)) {
        try {
          DirectoryGroupObject.call("Add", {key(item)});
          added = true;
        } catch (const com::Error& e) {
          added = e.number == platform::HRESULT_OBJECT_EXISTS;   // a member already
        }
      } else {
        // An account of a domain outside the forest joins through the network call.
        added = accountnetx::AddUserToGroup(ServerName_, samAccountName, item.text(2) + QLatin1Char('\\') + item.text(0), true);
      }
      if (added) membership_.Added(identity);
      else refused("add ", item.text(0));
    }
    for (const auto& [identity, path] : membership_.PendingRemovals()) {
      bool removed = false;
      try {
        DirectoryGroupObject.call("Remove", {path});
        removed = true;
      } catch (const com::Error& e) {
        removed = e.number == platform::HRESULT_UNWILLING_TO_PERFORM;   // no member any more
      }
      if (removed) membership_.Removed(identity);
      else refused("remove ", nameOfPath(path));
    }
    return;
  }
  for (int i = 0; i < lvwCurrentMembers->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& item = *lvwCurrentMembers->topLevelItem(i);
    const QString identity = identityOf(item);
    if (membership_.IsHeld(identity)) continue;
    const QString member = Islocal ? item.text(2) + QLatin1Char('\\') + item.text(0) : item.text(0);
    if (accountnetx::AddUserToGroup(ServerName_, groupName, member, Islocal)) membership_.Added(identity);
    else refused("add ", member);
  }
  for (const auto& [identity, path] : membership_.PendingRemovals()) {
    // "WinNT://DOMAIN/name": the domain between the last two "/", the name after the last.
    const QStringList parts = path.split(QLatin1Char('/'));
    const QString name = parts.value(parts.size() - 1);
    const QString domain = parts.value(parts.size() - 2);
    const QString member = Islocal ? domain + QLatin1Char('\\') + name : name;
    if (accountnetx::DelUserFromGroup(ServerName_, groupName, member, Islocal)) membership_.Removed(identity);
    else refused("remove ", member);
  }
}

// The security name, then the directory name. In directory handling the two
// go together: when the directory name cannot follow, the security name goes
// back to what it was, so that one OK makes both renames or neither.
void frmGroup::applyNames(QStringList& refusals) {
  const QString before = LoadedGroupName;
  const bool renamed = ApplyNTGroupName(refusals);
  if (ApplyDirectoryName(refusals) || !renamed) return;
  // Back to both names as loaded: the directory may have renamed the entry
  // with each change of the security name.
  const QString wanted = LoadedGroupName;
  if (!renameNTGroup(before) || !moveDirectoryGroup(LoadedADName))
    refusals << QStringLiteral("give the group back its names ") + before + QStringLiteral(" and ") + LoadedADName;
  refusals << QStringLiteral("rename the group to ") + wanted;
}

bool frmGroup::ApplyNTGroupName(QStringList& refusals) {
  const QString name = txtGroupName->text();
  if (name.isEmpty() || name.compare(LoadedGroupName, Qt::CaseInsensitive) == 0) return false;
  if (renameNTGroup(name)) return true;
  refusals << QStringLiteral("rename the group to ") + name;
  return false;
}

bool frmGroup::renameNTGroup(const QString& name) {
  const QString parent = DirectoryMode ? memberobjects::text(DirectoryGroupObject, QStringLiteral("Parent")) : QString();
  if (!accountnetx::ChangeGroupName(ServerName_, LoadedGroupName, name, Islocal)) return false;
  LoadedGroupName = name;
  adsi::TryGetObject(adsi::winntPath(DomainPath.split(QLatin1Char('/')) << name, QStringLiteral("group")), NTGroupObject);
  changeMainItem(listHandBack, SelectedKey, [&](ListItem& item) {
    item.text = name;
    if (!modMain::IsADDomainMode()) item.key = adsi::winntPath({DomainName, name});
  });
  if (DirectoryMode) findRenamedDirectoryGroup(parent);
  return true;
}

// The directory may rename a group's entry along with its security name: the
// entry is looked up again in its container by that name, and the list item
// takes its path and directory name.
void frmGroup::findRenamedDirectoryGroup(const QString& parentPath) {
  const QString path = renamedentry::find(parentPath, QStringLiteral("group"), LoadedGroupName);
  if (path.isEmpty() || adsi::TryGetObject(path, DirectoryGroupObject) != platform::S_OK) return;
  const QString cn = memberobjects::text(DirectoryGroupObject, QStringLiteral("cn"));
  changeMainItem(listHandBack, SelectedKey, [&](ListItem& item) {
    item.key = path;
    if (item.subItems.isEmpty()) item.subItems << QString();
    item.subItems[0] = cn;
  });
  SelectedKey = path;
}

bool frmGroup::ApplyDirectoryName(QStringList& refusals) {
  const QString name = txtADName->text();
  if (!DirectoryMode || name.isEmpty() || name == LoadedADName) return true;
  if (moveDirectoryGroup(name)) {
    LoadedADName = name;
    return true;
  }
  form::warn(QStringLiteral("The Active Directory object could not be renamed.  You may have insufficient rights to perform this "
                            "operation."));
  refusals << QStringLiteral("rename the directory object to ") + name;
  return false;
}

// Gives the directory group the relative name "CN=" + name within its
// container (nothing to do when it has it already); false when refused.
bool frmGroup::moveDirectoryGroup(const QString& name) {
  if (memberobjects::text(DirectoryGroupObject, QStringLiteral("cn")) == name) return true;
  com::Object moved;
  QString parentDn;
  try {
    const com::Object parent = adsi::GetObject(DirectoryGroupObject.get("Parent").toString());
    parentDn = parent.call("Get", {QStringLiteral("distinguishedName")}).toString();
    moved = parent.call("MoveHere", {DirectoryGroupObject.get("ADsPath").toString(), QStringLiteral("CN=") + adsi::escapeDnValue(name)})
                .value<com::Object>();
  } catch (const com::Error&) {
    return false;
  }
  DirectoryGroupObject = moved;
  const QString newKey = adsi::ldapPath(ServerName_.mid(2), QStringLiteral("CN=") + adsi::escapeDnValue(name) + QLatin1Char(',') + parentDn);
  changeMainItem(listHandBack, SelectedKey, [&](ListItem& item) {
    item.key = newKey;
    if (item.subItems.isEmpty()) item.subItems << QString();
    item.subItems[0] = name;
  });
  SelectedKey = newKey;
  return true;
}

void frmGroup::cmdChangeScope_Click() {
  const auto choosing = [this](bool on) {
    tabGroup->setTabEnabled(1, !on);
    tabGroup->setTabEnabled(2, !on);
    for (QWidget* w : {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(txtGroupName), static_cast<QWidget*>(txtDescription)})
      w->setEnabled(!on);
  };
  if (scopeButton_ == ScopeButton::Change) {
    choosing(true);
    for (QRadioButton* o : {optScope[0], optScope[1], optScope[2], optType[0], optType[1]}) o->setEnabled(true);
    form::setCaption(*cmdChangeScope, QStringLiteral("&Commit Group Scope/Type Changes..."));
    scopeButton_ = ScopeButton::Commit;
    return;
  }
  bool changed = true;
  try {
    DirectoryGroupObject.call("Put", {QStringLiteral("groupType"), ChosenGroupType()});
    DirectoryGroupObject.call("SetInfo");
  } catch (const com::Error&) {
    changed = false;
    form::warn(QStringLiteral("Group scope or type could not be changed.  Current group membership (e.g. group nesting) or "
                              "insufficient access rights could be preventing this operation.  This operation may also need "
                              "to be performed on a Global Catalog server."));
  }
  form::setCaption(*cmdChangeScope, QStringLiteral("&Change Group Scope or Type..."));
  scopeButton_ = ScopeButton::Change;
  choosing(false);
  BindGroupObjects();
  ShowScopeAndType();
  if (!changed) return;
  const qint32 stored = GroupType();
  changeMainItem(listHandBack, SelectedKey, [&](ListItem& item) {
    item.smallIcon = imglstSmall2().position(groupKindOf(stored).imageKey);
    while (item.subItems.size() < 2) item.subItems << QString();
    item.subItems[1] = typeFirstKind(stored);
  });
  // Only the scope and type were written; the other pending changes wait
  // for OK. The domains and candidates follow the new scope.
  SetCaptionsAndColumns();
  FillDomainList();
  lstDomains_Click();
}
