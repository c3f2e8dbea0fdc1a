// The Groups tab: the groups the account is in and those it may join, the
// primary group, and the pending joins and leaves that OK writes. In NT mode
// groups are named by their account names and written through the Lanbridge
// control; in directory mode they are directory objects named by ADsPath.
#include "console/accounts/frmuser.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/accountmessages.h"
#include "console/accounts/accountnetx.h"

#include "console/core/formbuilder.h"
#include "console/core/unscramble.h"
#include "console/directory/candidatelists.h"
#include "console/directory/directorysearch.h"
#include "console/directory/dirmemberlists.h"
#include "console/directory/ntlists.h"
#include "console/main-window/imagelists.h"

#include "platform/ado/ado.h"
#include "platform/adsi/adsi.h"
#include "platform/com/error.h"

#include <QHeaderView>
#include <QLabel>

namespace com = platform::com;

namespace {

enum class Kind { Local, Global, Universal };

// A group item's kind, told by its picture.
Kind kindOf(const QTreeWidgetItem& item) {
  // The role may hold an image key or a position in the image list, so a key is first turned into
  // its position. A picture that is neither local nor universal counts as global.
  const QVariant icon = item.data(0, listitems::SmallIconRole);
  const int position = icon.typeId() == QMetaType::QString ? imglstSmall().position(icon.toString()) : icon.toInt();
  if (position == ObjectKind::local) return Kind::Local;
  return position == ObjectKind::universal ? Kind::Universal : Kind::Global;
}

QString addedWord(Kind kind) {
  switch (kind) {
    case Kind::Local: return QStringLiteral("LocalGroup");
    case Kind::Universal: return QStringLiteral("UniversalGroup");
    case Kind::Global: break;
  }
  return QStringLiteral("GlobalGroup");
}

// Differs from addedWord in the word for a global group alone. The saving code tests for
// "LocalGroup" and "PrimaryGroup", so both words for a global group lead to the same write.
QString loadedWord(Kind kind) {
  switch (kind) {
    case Kind::Local: return QStringLiteral("LocalGroup");
    case Kind::Universal: return QStringLiteral("UniversalGroup");
    case Kind::Global: break;
  }
  return QStringLiteral("DomainGroup");
}

// The search for the primary group's directory entry, kept scrambled:
// before and after the group's name.
QString primaryGroupHead() {
  return modMain::UnscrambleText(QStringLiteral("35DD666E147465EF6763314661D3762980727F52766D79737F27666451674433676A526668F6222B8E33"));
}
QString primaryGroupTail() {
  return modMain::UnscrambleText(QStringLiteral("5566742267735B3763EC266D516644E566638967775E66649377649C2660597750457762F76739B922"));
}

// Raised when the account is already in the group; a join that ends this way counts as done.
constexpr platform::HRESULT kObjectExists = platform::HRESULT_OBJECT_EXISTS;

com::Object groupsOf(const com::Object& user) { return user.call("Groups").value<com::Object>(); }

// Takes the whole enumeration into a list before the caller looks at a group. An error from the
// collection is passed on.
QList<com::Object> objects(const com::Object& collection) {
  QList<com::Object> out;
  for (const QVariant& v : collection.call("NewEnum").toList()) out << v.value<com::Object>();
  return out;
}

}  // namespace

// Empties the pending changes and the record of loaded groups, then fills both lists. For an
// existing account the groups it is in are entered as joins and also in loadedGroups_, and that
// record is what later keeps them from being written again.
void frmUser::LoadGroupLists() {
  GroupsToJoin.Clear();
  JoinGroupKinds.Clear();
  GroupsToLeave.Clear();
  LeaveGroupKinds.Clear();
  loadedGroups_.Clear();
  com::Object container = platform::adsi::GetObject(QStringLiteral("WinNT://") + WinNTBase +
                                                    (ComputerModeDomain.isEmpty() ? QString() : QStringLiteral(",computer")));
  // Limits the enumeration to groups, which would otherwise include users and other objects.
  container.put("Filter", QVariantList{QStringLiteral("group")});
  bool searched = true;
  if (CreatingUser) {
    if (DirectoryMode) searched = modMain::ListDirectoryGroups(*lstDomainGroups, PDCName);
    else modMain::FillNTGroupList(*lstDomainGroups, container);
  } else if (DirectoryMode) {
    // The member list has to be filled first, as LoadDirectoryPrimaryGroup records the rows it
    // finds there.
    modMain::FillADMemberOfList(*lstMember, groupsOf(DirectoryUser));
    searched = LoadDirectoryPrimaryGroup(groupsOf(NTUser));
    // The call stands on the left of && so that the available groups are listed even when the
    // primary group's search failed.
    searched = modMain::ListDirectoryGroups(*lstDomainGroups, PDCName) && searched;
  } else {
    const com::Object groups = groupsOf(NTUser);
    LoadNTPrimaryGroup(groups);
    modMain::FillNTMemberOfList(*lstMember, groups);
  }
  if (!CreatingUser && !DirectoryMode) modMain::FillNTGroupList(*lstDomainGroups, container);
  lstMember->ShowPictures();
  lstDomainGroups->ShowPictures();
  // One warning at the end covers either search, and the lists keep what they did receive.
  if (!searched) form::warn(accountmessages::PartialQueryFailed());
}

// Records each group as loaded and finds the primary one by comparing IDs. A group of a type other
// than 2 (global) or 4 (local) gets no kind word, and is then written like a global one.
void frmUser::LoadNTPrimaryGroup(const com::Object& groups) {
  const QString user = NTUser.get("Name").toString();
  const qint32 primary = accountnetx::GetPrimaryGroupID(PDCName, user);
  PrimaryGroupName.clear();
  for (const com::Object& group : objects(groups)) {
    const QString name = group.get("Name").toString();
    GroupsToJoin.Add(name);
    loadedGroups_.Add(name);
    const qint32 type = group.call("Get", {QStringLiteral("groupType")}).toInt();
    if (type == 2 || type == 4) JoinGroupKinds.Add(type == 4 ? QStringLiteral("LocalGroup") : QStringLiteral("DomainGroup"), name);
    // The group's ID is asked for only when it could matter: global groups, and an account whose
    // primary ID is known.
    if (type == 2 && primary != 0 && accountnetx::GetGroupID(PDCName, name) == primary) PrimaryGroupName = name;
  }
  lblPrimaryGroup->setText(QStringLiteral("Primary Group: ") + (PrimaryGroupName.isEmpty() ? QStringLiteral("None") : PrimaryGroupName));
}

// A directory user's own group list leaves out its primary group. It is therefore looked for among
// the groups of NTUser, matched by ID, and added to the member list through a search. Returns
// false only when that search could not run.
bool frmUser::LoadDirectoryPrimaryGroup(const com::Object& groups) {
  qint32 primary = 0;
  try {
    primary = accountnetx::GetPrimaryGroupID(PDCName, NTUser.get("Name").toString());
  } catch (const com::Error&) {
  }
  // If the ID could not be read, primary is still 0 and no group below will match it.
  for (int i = 0; i < lstMember->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& item = *lstMember->topLevelItem(i);
    const QString key = item.data(0, listitems::KeyRole).toString();
    // The collections take the item first and its key second. Here GroupsToJoin holds paths keyed
    // by name, while JoinGroupKinds holds words keyed by path, so removals need the name for one
    // and the path for the other.
    GroupsToJoin.Add(key, item.text(0));
    JoinGroupKinds.Add(loadedWord(kindOf(item)), key);
    loadedGroups_.Add(key);
  }
  PrimaryGroupName.clear();
  LoadedPrimaryGroup.clear();
  QList<com::Object> candidates;
  try {
    candidates = objects(groups);
  } catch (const com::Error&) {
  }
  for (const com::Object& group : candidates) {
    QString name;
    try {
      name = group.get("Name").toString();
      // A group whose name or ID cannot be read is passed over, and the search for the primary
      // group goes on.
      if (primary == 0 || accountnetx::GetGroupID(PDCName, name) != primary) continue;
    } catch (const com::Error&) {
      continue;
    }
    PrimaryGroupName = name;
    LoadedPrimaryGroup = name;
    // Drops the two leading backslashes, since an LDAP path wants the bare server: \\DC1 becomes
    // DC1.
    const QString server = QString(PDCName).remove(0, 2);
    // The name is escaped because it becomes part of a search filter, where characters such as an
    // asterisk or a parenthesis would otherwise act as syntax.
    const bool ran = directorysearch::tryRun(
        directorysearch::searchBase(PDCName, DomainDN) + primaryGroupHead() + platform::ado::EscapeFilterValue(name) + primaryGroupTail(),
        [&](const directorysearch::Row& row) {
          const qint32 type = row.number(QStringLiteral("groupType"));
          // The bits are tested singly because groupType also carries the security bit:
          // -2147483646 is that bit plus 2, so it is a global group.
          const Kind kind = (type & 4) ? Kind::Local : (type & 2) ? Kind::Global : Kind::Universal;
          const GroupKind shown = groupKindOf(type);
          const QString key = QStringLiteral("LDAP://") + server + QLatin1Char('/') + row.text(QStringLiteral("distinguishedName"));
          lstMember->AddItem({key, name, shown.imageKey, {row.text(QStringLiteral("cn")), shown.scope + QStringLiteral(" / Security")}});
          GroupsToJoin.Add(key, name);
          JoinGroupKinds.Add(addedWord(kind), key);
          // Marks the added row as a group the account already has, so that OK does not try to
          // join it.
          loadedGroups_.Add(key);
        });
    if (!ran) return false;
  }
  lblPrimaryGroup->setText(QStringLiteral("Primary Group: ") + (PrimaryGroupName.isEmpty() ? QStringLiteral("None") : PrimaryGroupName));
  return true;
}

// Changes just the pending lists and the member list; nothing is written until OK. A leave pending
// for the same group is cancelled, so a group removed and added again ends as a join of a loaded
// group, which saving skips.
void frmUser::AddGroupMembership(const QTreeWidgetItem& source) {
  listitems::Item item = listitems::of(source);
  const Kind kind = kindOf(source);
  if (DirectoryMode) {
    GroupsToJoin.Add(item.key, item.text);
    JoinGroupKinds.Add(addedWord(kind), item.key);
    lstMember->AddItem(item);
    GroupsToLeave.Remove(item.text);
    LeaveGroupKinds.Remove(item.key);
    return;
  }
  GroupsToJoin.Add(item.text);
  JoinGroupKinds.Add(kind == Kind::Local ? QStringLiteral("LocalGroup") : QStringLiteral("GlobalGroup"), item.text);
  // Rows in NT mode are keyed by the account name, whatever key the source row had.
  item.key = item.text;
  lstMember->AddItem(item);
  GroupsToLeave.Remove(item.text);
  LeaveGroupKinds.Remove(item.text);
}

// The counterpart of AddGroupMembership; the caller deletes the row. A group added and removed in
// the same session remains among the leaves, but saving skips it because it is not in
// loadedGroups_.
bool frmUser::DeleteGroupMembership(const QTreeWidgetItem& member) {
  const QString text = member.text(0), key = member.data(0, listitems::KeyRole).toString();
  const Kind kind = kindOf(member);
  if (!DirectoryMode) {
    GroupsToJoin.Remove(text);
    JoinGroupKinds.Remove(text);
    GroupsToLeave.Add(text);
    LeaveGroupKinds.Add(kind == Kind::Local ? QStringLiteral("LocalGroup") : QStringLiteral("GlobalGroup"), text);
    return true;
  }
  GroupsToJoin.Remove(text);
  JoinGroupKinds.Remove(key);
  GroupsToLeave.Add(key, text);
  // Compared with the primary group found on loading, not with a choice made since. The special
  // word makes saving take the account out through accountnetx instead of the group object's
  // Remove.
  LeaveGroupKinds.Add(text.compare(LoadedPrimaryGroup, Qt::CaseInsensitive) == 0 ? QStringLiteral("PrimaryGroup") : addedWord(kind), key);
  return true;
}

void frmUser::cmdAdd_Click() {
  for (QTreeWidgetItem* item : lstDomainGroups->SelectedInListOrder()) AddGroupMembership(*item);
}

void frmUser::cmdDelete_Click() {
  // Deleting an item takes it out of the tree, so the rows are gathered first and deleted once
  // none of them is needed.
  QList<QTreeWidgetItem*> removed;
  for (QTreeWidgetItem* item : lstMember->SelectedInListOrder())
    if (DeleteGroupMembership(*item)) removed << item;
  qDeleteAll(removed);
}

// Remembers the choice by name and shows it; in directory mode SavePrimaryGroup writes it on OK.
// Without a selection the first row is taken, and an empty list does nothing.
void frmUser::cmdChangePriGroup_Click() {
  if (lstMember->topLevelItemCount() == 0) return;
  const QList<QTreeWidgetItem*> selected = lstMember->SelectedInListOrder();
  const QTreeWidgetItem* item = selected.isEmpty() ? lstMember->topLevelItem(0) : selected.first();
  if (const QString refusal = notPrimaryGroupReason(*item); !refusal.isEmpty()) {
    form::warn(QStringLiteral("The primary group can only be a global (domain) group.  Group ") + item->text(0) + refusal);
    return;
  }
  PrimaryGroupName = item->text(0);
  lblPrimaryGroup->setText(QStringLiteral("Primary Group: ") + PrimaryGroupName);
}

// Why a member group cannot be the primary group (" is local."), from its
// scope and type as the directory holds them (in NT mode, as listed); empty
// for a global security group.
QString frmUser::notPrimaryGroupReason(const QTreeWidgetItem& item) const {
  // The picture gives the first answer. In directory mode the group's own type replaces it, but if
  // the group cannot be opened or read the listed scope stands and the group passes as a security
  // group.
  const Kind listed = kindOf(item);
  QString scope = listed == Kind::Local ? QStringLiteral("local") : listed == Kind::Universal ? QStringLiteral("universal") : QString();
  bool security = true;
  if (DirectoryMode) {
    com::Object group;
    if (platform::adsi::TryGetObject(item.data(0, listitems::KeyRole).toString(), group) == platform::S_OK) {
      try {
        const GroupKind kind = groupKindOf(group.call("Get", {QStringLiteral("groupType")}).toInt());
        scope = kind.imageKey == QLatin1String("global") ? QString() : kind.imageKey;
        security = kind.security;
      } catch (const com::Error&) {
      }
    }
  }
  // An empty scope means global. A global group that is not a security group gives " is a global
  // distribution group.", a local security group gives " is local.", and a global security group
  // gives an empty text.
  if (!security) return QStringLiteral(" is a ") + (scope.isEmpty() ? QStringLiteral("global") : scope) + QStringLiteral(" distribution group.");
  return scope.isEmpty() ? QString() : QStringLiteral(" is ") + scope + QLatin1Char('.');
}

// The order is kept on the list itself and turned over at each click, whichever column is clicked.
// Before the first click the property is unset and reads as ascending, so that click sorts
// descending. Columns arrive counted from one.
void frmUser::lstGroups_ColumnClick(AccountList& list, int column) {
  const auto had = Qt::SortOrder(list.property("SortOrder").toInt());
  const Qt::SortOrder order = had == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  list.setProperty("SortOrder", int(order));
  list.sortByColumn(column - 1, order);
}

bool frmUser::SaveGroupMemberships() {
  return DirectoryMode ? saveDirectoryGroupMemberships() : saveNTGroupMemberships();
}

// Joins the account was already in when the dialog loaded are there; leaves
// of groups it was not in have nothing to leave. A copy joins every group.
bool frmUser::saveNTGroupMemberships() {
  // A failed write is remembered and the remaining groups are still tried. Unlike the directory
  // version, this one shows no warning and just returns the outcome.
  bool ok = true;
  const QString user = NTUser.get("Name").toString();
  const auto write = [&](bool join, const QString& group, const QString& word) {
    const bool local = word == QLatin1String("LocalGroup");
    // A local group can hold members of other domains, so it takes the name with its domain, such
    // as CORP\ann; a global group takes the plain account name.
    const QString member = local ? DomainName + QLatin1Char('\\') + user : user;
    try {
      const bool done = join ? accountnetx::AddUserToGroup(PDCName, group, member, local)
                             : accountnetx::DelUserFromGroup(PDCName, group, member, local);
      if (!done) ok = false;
    } catch (const com::Error&) {
      ok = false;
    }
  };
  for (const auto& [key, group] : GroupsToJoin.Entries())
    if (CopyingUser || !loadedGroups_.Contains(group)) write(true, group, JoinGroupKinds.Item(group).value_or(QString()));
  for (const auto& [key, group] : GroupsToLeave.Entries())
    if (!CopyingUser && loadedGroups_.Contains(group)) write(false, group, LeaveGroupKinds.Item(group).value_or(QString()));
  return ok;
}

// The order matters: an account has to be in a group before that group can become its primary one,
// and it cannot leave its primary group until another has taken over. Joins come first, then the
// primary group, then the leaves.
bool frmUser::saveDirectoryGroupMemberships() {
  bool ok = true;
  const QString userPath = DirectoryUser.get("ADsPath").toString();
  // Tells whether a failure on this group counts. Groups with "Domain Users" in their name are
  // excused; a group whose name cannot be read is not.
  const auto counts = [](const com::Object& group) {
    try {
      return !group.get("Name").toString().contains(QLatin1String("Domain Users"));
    } catch (const com::Error&) {
      return true;
    }
  };
  for (const auto& [name, path] : GroupsToJoin.Entries()) {
    if (!CopyingUser && loadedGroups_.Contains(path)) continue;
    com::Object group;
    try {
      group = platform::adsi::GetObject(path);
      group.call("Add", {userPath});
    } catch (const com::Error& e) {
      // A null group means that the path itself could not be opened, which counts as a failure
      // without asking for a name.
      if (e.number != kObjectExists && (!group || counts(group))) ok = false;
    }
  }
  if (!SavePrimaryGroup()) ok = false;
  for (const auto& [name, path] : GroupsToLeave.Entries()) {
    if (CopyingUser || !loadedGroups_.Contains(path)) continue;
    com::Object group;
    try {
      group = platform::adsi::GetObject(path);
      if (LeaveGroupKinds.Item(path) == QStringLiteral("PrimaryGroup")) {
        // accountnetx works with account names and not with paths, so the group's samAccountName
        // is read first. The final false says that it is not a local group.
        if (!accountnetx::DelUserFromGroup(PDCName, group.call("Get", {QStringLiteral("samAccountName")}).toString(),
                                           NTUser.get("Name").toString(), false))
          ok = false;
      } else {
        group.call("Remove", {userPath});
      }
    } catch (const com::Error&) {
      if (!group || counts(group)) ok = false;
    }
  }
  // Shown once, after every group was tried, however many of them failed.
  if (!ok) form::warn(accountmessages::MembershipFailed());
  return ok;
}

// With no primary group named there is nothing to do, and that counts as success. Otherwise the ID
// is set even if the choice did not change. An ID of 0 means the group was not found, and nothing
// is written then.
bool frmUser::SavePrimaryGroup() {
  if (PrimaryGroupName.isEmpty()) return true;
  try {
    const qint32 id = accountnetx::GetGroupID(PDCName, PrimaryGroupName);
    return id != 0 && accountnetx::SetGroupID(PDCName, NTUser.get("Name").toString(), id);
  } catch (const com::Error&) {
    return false;
  }
}
