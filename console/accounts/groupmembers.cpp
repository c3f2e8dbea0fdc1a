// The group dialog's members: loading the member and candidate lists, the
// accounts that have the group as their primary group, and the Add and
// Delete commands with the member collections they keep.
#include "console/accounts/frmgroup.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/accountmessages.h"
#include "console/accounts/accountnetx.h"
#include "console/core/formbuilder.h"
#include "console/core/texthelpers.h"
#include "console/core/unscramble.h"
#include "console/directory/candidatelists.h"
#include "console/directory/directorysearch.h"
#include "console/directory/dirmemberlists.h"
#include "console/directory/domainlookup.h"
#include "console/directory/memberobjects.h"
#include "console/directory/ntlists.h"

#include "platform/adsi/adsi.h"
#include "platform/adsi/adspath.h"
#include "platform/adsi/objects.h"
#include "platform/com/error.h"
#include "platform/runtime/asciicase.h"

#include <QApplication>
#include <QComboBox>

namespace com = platform::com;
namespace adsi = platform::adsi;

namespace {

const QVariant kUnknownImage = QStringLiteral("unknown");

// The two halves of the search for the accounts whose primary group has a
// given relative ID, kept scrambled.
QString primaryMembersQueryHead() {
  return modMain::UnscrambleText(QStringLiteral(
      "D34940747F52764972776D1966702827229567753D3773316763C474653A666F28262E9F667235677D09737F27666451674433676A526668F6222B8E33"));
}
QString primaryMembersQueryTail() { return modMain::UnscrambleText(QStringLiteral("6552767245767B38637140567431662EC36639B922")); }

QString key(const QTreeWidgetItem& item) { return item.data(0, listitems::KeyRole).toString(); }

// A list's sorting off while it is filled, back on (and applied) when
// restored or left.
class SortedWhenFilled {
public:
  explicit SortedWhenFilled(QTreeWidget& list) : list_(list), sorted_(list.isSortingEnabled()) { list_.setSortingEnabled(false); }
  ~SortedWhenFilled() { restore(); }
  void restore() { list_.setSortingEnabled(sorted_); }

private:
  QTreeWidget& list_;
  bool sorted_;
};

// The member paths of a collection, read without binding the members when
// the provider's collection gives them.
QStringList memberPaths(const com::Object& members) {
  if (const auto* list = qobject_cast<const adsi::AdsMembers*>(members.qobject())) return list->paths();
  QStringList out;
  memberobjects::forEach(members, [&](const memberobjects::Member& m) { out << m.path; });
  return out;
}

}  // namespace

QString frmGroup::identityOfPath(const QString& path) const {
  adsi::AdsPath parsed;
  if (adsi::parseAdsPath(path, parsed) == platform::S_OK && parsed.provider == adsi::Provider::LDAP && !parsed.dn.isEmpty())
    return QStringLiteral("LDAP:") + platform::runtime::asciiUpper(parsed.dn);
  return platform::runtime::asciiUpper(path);
}

QString frmGroup::identityOf(const QTreeWidgetItem& item) const {
  if (DirectoryMode) return identityOfPath(key(item));
  return platform::runtime::asciiUpper(item.text(2) + QLatin1Char('\\') + item.text(0));
}

void frmGroup::LoadMembersAndCandidates() {
  membership_.Clear();
  // The lists are sorted once, when filled: an item added to a sorted list
  // would sort it again.
  SortedWhenFilled members(*lvwCurrentMembers), candidates(*lvwUserAccounts);
  lvwCurrentMembers->clear();
  lvwUserAccounts->clear();
  lvwUserAccounts->hide();
  QApplication::processEvents();
  bool failed = false;
  if (DirectoryMode) {
    if (!CreatingGroup_) {
      com::Object members;
      try {
        members = DirectoryGroupObject.call("Members").value<com::Object>();
      } catch (const com::Error&) {
        failed = true;
      }
      qint32 rid = 0;
      if (hasBit(adsi::ADS_GROUP_TYPE_GLOBAL_GROUP))
        rid = GetGroupRID(memberobjects::text(DirectoryGroupObject, QStringLiteral("sAMAccountName")));
      if (!CollectDirectoryMembers(members, rid)) failed = true;
      // A member the list leaves out (a principal whose SID no longer
      // resolves) is still a member: it is shown as one that cannot be read.
      for (const QString& path :
           modMain::FillADGroupMembersList(*lvwCurrentMembers, membership_.LoadedPaths(), DomainTrustTable, ServerName_))
        lvwCurrentMembers->AddItem(memberobjects::unreadableItem(path, kUnknownImage));
    }
    const bool native = DomainMode == DomainType::Native;
    for (bool ok : {modMain::ListDirectoryUsers(*lvwUserAccounts, ServerName_),
                    modMain::ListNestableGroups(*lvwUserAccounts, ServerName_, native, GroupType()),
                    modMain::ListDirectoryContacts(*lvwUserAccounts, ServerName_),
                    modMain::ListDirectoryComputers(*lvwUserAccounts, ServerName_)})
      failed = failed || !ok;
  } else {
    const bool computer = !ComputerModeDomain.isEmpty();
    const QString server = computer ? QStringLiteral("\\\\") + DomainName : ServerName_;
    com::Object container;
    adsi::TryGetObject(adsi::winntPath(DomainPath.split(QLatin1Char('/')), computer ? QStringLiteral("computer") : QString()),
                       container);
    try {
      if (container) container.put("Filter", QVariantList{QStringLiteral("group")});
    } catch (const com::Error&) {
    }
    if (!CreatingGroup_) {
      com::Object members;
      try {
        members = NTGroupObject.call("Members").value<com::Object>();
      } catch (const com::Error&) {
      }
      modMain::FillNTGroupMembersList(*lvwCurrentMembers, members);
      collectListedMembers();
    }
    modMain::ListNTUsers(*lvwUserAccounts, server, DomainPath);
    if (Islocal && container) modMain::ListNTGlobalGroups(*lvwUserAccounts, container);
  }
  lvwUserAccounts->show();
  // The first item as the lists show it, sorted.
  members.restore();
  candidates.restore();
  lvwCurrentMembers->SelectFirst();
  lvwUserAccounts->SelectFirst();
  if (failed)
    form::warn(QStringLiteral("All potential group members could not be listed.\r\n") + accountmessages::PartialQueryFailed());
}

void frmGroup::collectListedMembers() {
  // The members as listed are what the group holds; a member the list
  // shows as unreadable is held as well.
  for (int i = 0; i < lvwCurrentMembers->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& item = *lvwCurrentMembers->topLevelItem(i);
    membership_.AddLoaded(identityOf(item), key(item));
  }
}

bool frmGroup::CollectDirectoryMembers(const com::Object& members, qint32 rid) {
  for (const QString& path : memberPaths(members)) membership_.AddLoaded(identityOfPath(path), path);
  if (rid == 0) return true;
  const QString command = directorysearch::searchBase(ServerName_, modMain::GetPDCDomainDN(ServerName_)) +
                          primaryMembersQueryHead() + QString::number(rid) + primaryMembersQueryTail();
  return directorysearch::tryRun(command, [this](const directorysearch::Row& row) {
    const QString cn = row.text(QStringLiteral("cn"));
    const QString path = row.text(QStringLiteral("adsPath"));
    if (!cn.endsWith(QLatin1Char('$')) && !path.isEmpty()) membership_.AddPrimary(identityOfPath(path), path);
  });
}

qint32 frmGroup::GetGroupRID(const QString& name) {
  try {
    return accountnetx::GetGroupID(ServerName_, name);
  } catch (const com::Error&) {
    return 0;
  }
}

bool frmGroup::IsPrimaryGroupMember(const QString& identity) const { return membership_.IsPrimaryGroupMember(identity); }

void frmGroup::cmdAdd_Click() {
  // Sorted once after the lot: each item added to a sorted list sorts it again.
  SortedWhenFilled members(*lvwCurrentMembers);
  for (QTreeWidgetItem* candidate : lvwUserAccounts->SelectedInListOrder()) AddMember(*candidate);
}

void frmGroup::AddMember(const QTreeWidgetItem& candidate) {
  listitems::Item item = listitems::of(candidate);
  while (item.subItems.size() < 3) item.subItems << QString();
  if (item.subItems[1] != QLatin1String("NT AUTHORITY"))
    item.subItems[1] = modMain::GetWinNTRelativePath(QStringLiteral("WinNT://") + modMain::StripParenSuffix(lstDomains->currentText()));
  const QString identity =
      DirectoryMode ? identityOfPath(item.key) : platform::runtime::asciiUpper(item.subItems[1] + QLatin1Char('\\') + item.text);
  if (!membership_.Add(identity)) return;
  lvwCurrentMembers->AddItem(item);
}

void frmGroup::cmdDelete_Click() {
  const QList<QTreeWidgetItem*> selected = lvwCurrentMembers->SelectedInListOrder();
  if (selected.isEmpty()) return;
  bool primaryMet = false;
  std::vector<QTreeWidgetItem*> gone;
  for (QTreeWidgetItem* item : selected) {
    const QString identity = identityOf(*item);
    if (IsPrimaryGroupMember(identity)) {
      primaryMet = true;
      continue;
    }
    membership_.Delete(identity, key(*item));
    gone.push_back(item);
  }
  for (QTreeWidgetItem* item : gone) delete item;
  if (primaryMet)
    form::warn(QStringLiteral("You have attempted to delete one or more objects that have this group set as their primary group.  "
                              "In order to delete those objects, you must set a new primary group for them."));
}
