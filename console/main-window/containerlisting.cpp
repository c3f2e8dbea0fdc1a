// The contents of a tree node's container in the object list: one row per
// object directly below it (users, groups, contacts, published shares and
// printers, computers, containers, organizational units), keyed by its
// ADsPath on the domain's controller. Listing a container makes it the
// target of new objects (LastContainerOpened).
#include "console/main-window/frmmain.h"

#include "console/core/texthelpers.h"
#include "console/directory/domainlookup.h"
#include "console/directory/directorysearch.h"
#include "console/main-window/groupscope.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/outree.h"

#include <QTreeView>
#include <QTreeWidget>

namespace {

// One kind of object below the container: its search, and its row made from
// the values of that search's attributes (distinguishedName always second).
struct RowKind {
  // The tail starts with the ">" that closes the "<" and container path put before it by
  // tvMain_NodeClick. Filter, attribute list and scope follow, separated by semicolons; "onelevel"
  // keeps objects in deeper containers out.
  const char* tail;
  ListItem (*row)(const QVariantList& v);
};

QString text(const QVariantList& v, int i) { return v.value(i).toString(); }

// Builds the usual row: value 0 is the item text, value 2 the second column and kind the third.
// The key stays empty here, and the caller fills it from value 1.
ListItem named(const QVariantList& v, const char* kind, int icon) { return {text(v, 0), {}, icon, {text(v, 2), QString::fromLatin1(kind)}}; }

// The user search must stay first, because tvMain_NodeClick recognises it by its address to drop
// computer accounts. The last two kinds ask for name in place of cn, as organizational units carry
// no cn.
const RowKind kKinds[] = {
    {">;(&(objectCategory=person)(objectClass=user));sAMAccountName,distinguishedName,cn;onelevel",
     [](const QVariantList& v) { return named(v, "User", ObjectKind::user); }},
    {">;(objectClass=group);sAMAccountName,distinguishedName,cn,groupType;onelevel",
     [](const QVariantList& v) {
       // The cast to 32 bits gives one value for both spellings of a group type: 2147483650 and
       // -2147483646 both arrive as -2147483646. A missing value reads as 0.
       const GroupScope scope = groupScopeOf(qint32(v.value(3).toLongLong()));
       return ListItem{text(v, 0), {}, scope.icon, {text(v, 2), scope.text}};
     }},
    {">;(objectClass=contact);cn,distinguishedName,cn;onelevel",
     [](const QVariantList& v) { return named(v, "Contact", ObjectKind::contact); }},
    {">;(objectClass=volume);cn,distinguishedName,cn;onelevel",
     [](const QVariantList& v) { return named(v, "File Share", ObjectKind::fileshare); }},
    {">;(objectClass=printQueue);cn,distinguishedName,cn;onelevel",
     [](const QVariantList& v) { return named(v, "Printer", ObjectKind::printer); }},
    {">;(objectClass=computer);name,distinguishedName,cn;onelevel",
     [](const QVariantList& v) { return named(v, "Computer", ObjectKind::compaccount); }},
    {">;(objectClass=container);name,distinguishedName,name;onelevel",
     [](const QVariantList& v) { return named(v, "Container", ObjectKind::container); }},
    {">;(objectClass=organizationalUnit);name,distinguishedName,name;onelevel",
     [](const QVariantList& v) { return named(v, "Organizational Unit", ObjectKind::orgunit); }},
};

}  // namespace

void frmMain::tvMain_NodeClick(const QString& nodeKey) {
  QTreeWidgetItem* node = tvMainNodes->find(nodeKey);
  // A key that is not in the tree leaves the list, the pointer and LastContainerOpened untouched.
  if (!node) return;
  // Paired with endFill below; a return added between the two would leave the list in its filling
  // state and the wait pointers on.
  lstViewNetItems->beginFill();
  lstViewNetItems->setView(ListViewMode::Report);
  lstViewNetItems->clear();
  lstViewNetItems->clearColumns();
  addColumns({{"Security Name", "Security Name", 2000, 0.209, ObjectKind::nt},
              {"Active Directory Name", "Active Directory Name", 2250, 0.2351, ObjectKind::ad},
              {"Object Type", "Object Type", 1600, 0.1672, 0}});
  lstViewNetItems->setSortKey(0);
  lstViewNetItems->setSortOrder(Qt::AscendingOrder);
  lstViewNetItems->setSorted(true);
  setMultiSelect(true);
  tvMain->setCursor(Qt::WaitCursor);
  ShowMainHourglass();
  // Set before the searches run, so the container becomes the target of new objects even when a
  // search fails.
  LastContainerOpened = nodeKey;
  DoEvents();

  // Drops the two leading backslashes, as the object paths need the bare server name.
  const QString server = modMain::GetCurrentDomainPDC().mid(2);
  int count = 0;
  bool failed = false;
  {
    // One session serves the eight searches and ends with this block, before the list is released.
    directorysearch::Session session;
    // The |= operator does not short-circuit, so a failed search does not stop the later kinds
    // from being listed. It also keeps a true set by the row callback.
    for (const RowKind& kind : kKinds)
      failed |= !session.query(QLatin1Char('<') + nodeKey + QLatin1String(kind.tail), [&](const QVariantList& v) {
        ListItem item = kind.row(v);
        // A user row such as "PC1$" is left out without being counted or taken as a failure.
        if (&kind == &kKinds[0] && item.text.endsWith(QLatin1Char('$'))) return;  // a computer's account
        item.key = directorysearch::ldapPath(server, text(v, 1));
        // Only rows the list accepts are counted; a refused one raises the same warning as a
        // failed search.
        if (lstViewNetItems->add(std::move(item))) ++count;
        else failed = true;
      });
  }
  lstViewNetItems->endFill();

  tvMain->unsetCursor();
  HideMainHourglass();
  SetStatusText(QStringLiteral("Current Container: ") + modMain::GetNodeFullPath(node), true);
  SetStatusCount(QString::number(count) + QStringLiteral(" object(s)"));
  tvMain->setCurrentItem(node);
  OrgUnitPopupOnTreeview = true;
  SetOrgUnitMenuState();
  // Comes last, with the pointers restored, and appears once however many searches failed. Rows
  // already found stay listed.
  if (failed) directorysearch::warnSearchFailed();
}
