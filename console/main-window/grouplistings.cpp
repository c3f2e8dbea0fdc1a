// Group listings: the groups of a domain (a directory search in an Active
// Directory domain, the controller's local then global groups in an NT 4
// domain) and the local then global groups of one computer.
#include "console/main-window/frmmain.h"

#include "console/directory/domainlookup.h"
#include "console/directory/directorysearch.h"
#include "console/main-window/groupscope.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/listingwalk.h"

namespace {

QString groupCount(int count) { return QString::number(count) + QStringLiteral(" group(s)"); }

// The local groups, then the global groups of target, keyed under DomainName.
// A walk ends at the first item the list refuses; with endAfterFailure a
// failed walk also leaves out the walks after it.
int walkLocalThenGlobal(frmMain& w, ObjectListModel& items, const QString& target, const QString& DomainName, bool endAfterFailure) {
  const listingwalk::Rules rules{.skipNone = true, .endOnRefusedItem = true};
  int count = 0;
  for (const auto& [iterator, icon] : {std::pair{&netx::EnumLocalGroups, ObjectKind::local}, {&netx::EnumGlobalGroups, ObjectKind::global}}) {
    const auto add = [&, icon = icon](const QString& name) {
      return items.add({name, QStringLiteral("WinNT://") + DomainName + QLatin1Char('/') + name, icon, {}});
    };
    const listingwalk::Outcome walked = listingwalk::walk(iterator, w.netX(), target, rules, add, [&w] { w.doEventsPeriodically(); });
    count += walked.added;
    if (walked.failed && endAfterFailure) break;
  }
  return count;
}

}  // namespace

void frmMain::ListDomainGroups(const QString& DomainName) {
  int count = 0;
  const QString target = modMain::GetCurrentDomainPDC();
  beginListing(QStringLiteral("Listing groups from ") + DomainName + QStringLiteral(".  Please wait..."));
  lstViewNetItems->setSorted(true);
  lstViewNetItems->clear();

  if (modMain::IsADDomainMode()) {
    lstViewNetItems->setView(ListViewMode::Report);
    lstViewNetItems->clearColumns();
    addColumns({{"Security Name", "Security Name", 2000, 0.209, ObjectKind::nt},
                {"Active Directory Name", "Active Directory Name", 2505, 0.2618, ObjectKind::ad},
                {"Group Type", "Group Scope / Type", 2000, 0.209, 0},
                {"Location", "Location", 2505, 0.2618, ObjectKind::orgunit}});
    lstViewNetItems->setSorted(true);
    lstViewNetItems->setSortKey(0);
    lstViewNetItems->setSortOrder(Qt::AscendingOrder);
    const QString server = target.mid(2);
    directorysearch::run(directoryBase() + QStringLiteral(">;(objectCategory=group);sAMAccountName,cn,distinguishedName,groupType,"
                                                          "canonicalName;subtree"),
                         [&](const QVariantList& v) {
                           const GroupScope scope = groupScopeOf(qint32(v.value(3).toLongLong()));
                           if (lstViewNetItems->add({v.value(0).toString(), directorysearch::ldapPath(server, v.value(2).toString()),
                                                     scope.icon,
                                                     {v.value(1).toString(), scope.text, directorysearch::locationText(v.value(4))}}))
                             ++count;
                         });
  } else {
    lstViewNetItems->setView(ListViewMode::List);
    lstViewNetItems->clearColumns();
    count = walkLocalThenGlobal(*this, *lstViewNetItems, target, DomainName, false);
  }

  endListing(groupCount(count));
}

void frmMain::ListServerGroups(const QString& DomainName) {
  int count = 0;
  const QString target = modMain::GetCurrentDomainPDC();
  beginListing(QStringLiteral("Listing groups from ") + DomainName + QStringLiteral(".  Please wait..."));
  lstViewNetItems->setView(ListViewMode::List);
  lstViewNetItems->clearColumns();
  lstViewNetItems->setSorted(true);
  lstViewNetItems->setSortOrder(Qt::AscendingOrder);
  lstViewNetItems->clear();

  // The first step that fails ends the whole listing.
  count = walkLocalThenGlobal(*this, *lstViewNetItems, target, DomainName, true);

  endListing(groupCount(count));
}
