/*
 * Fills pick lists with the accounts, contacts and groups of one directory domain. Each list
 * builder hands listRows a query tail and a function that turns a row into an item or drops it;
 * listRows joins the tail to the domain's search base, runs the search and adds what comes back.
 * Group builders take scope and kind from the row's groupType bits, and the nesting rules decide
 * which groups stay. The combo works differently: it gathers two searches in memory and sorts them
 * before it shows anything.
 */
#include "console/directory/candidatelists.h"

#include "console/core/unscramble.h"
#include "console/directory/directorysearch.h"
#include "console/directory/dirmemberlists.h"
#include "console/directory/domainlookup.h"
#include "console/directory/listitems.h"

#include <QComboBox>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <optional>

using directorysearch::Row;

namespace {

// What follows the domain's DN in each search, kept scrambled: the users
// of the domain from its root (two column orders: the lists, the manager
// combo), its computers, its contacts and its groups.
QString usersQuery() {
  // UnscrambleText reverses the whole text and reorders it in threes before reading pairs, so the
  // literal pieces form one unit and cannot be edited or reordered separately.
  return modMain::UnscrambleText(QStringLiteral(
      "5566742267735B3763EC266481675304676C156261DE467E457663F3664D11667B3923229567753D3773316763C474653A666F28262E9F66723567"
      "7D09737F27666451674433676A526668F6222B8E33"));
}
QString comboUsersQuery() {
  return modMain::UnscrambleText(QStringLiteral(
      "5566742267735B376481675304676C1E626C356261DE467E457663F3664D11667B3923229567753D3773316763C474653A666F28262E9F66723567"
      "7D09737F27666451674433676A526668F6222B8E33"));
}
QString computersQuery() {
  return modMain::UnscrambleText(QStringLiteral(
      "566254776523773EB36628C476601375614B362295677540776FD36639D27767F56671434673456662AF662B8E33"));
}
QString contactsQuery() {
  return modMain::UnscrambleText(QStringLiteral(
      "5566742267735B376481675304676C1E626B3923249367641E6763FD3673316763C474653A666F28262E9F667235677D09737F2766645167443367"
      "6A526668F6222B8E33"));
}
QString groupsQuery() {
  return modMain::UnscrambleText(QStringLiteral(
      "5566742267735B3763EC266D516644EE677F5366613D64631C276481675304676C1562790457750F67772B3620957762F76739D27767F566714346"
      "73456662AF662B8E33"));
}

enum class Scope { Local, Global, Universal };

// The local bit is tested first and Universal is what remains, in the same order as groupKindOf,
// so both agree on every value. A groupType of 0, which a row without the field gives, counts as
// universal.
Scope scopeOf(qint32 groupType) {
  if (groupType & 0x4) return Scope::Local;
  return (groupType & 0x2) ? Scope::Global : Scope::Universal;
}

QString searchText(const QString& controller, const QString& query) {
  return directorysearch::searchBase(controller, modMain::GetPDCDomainDN(controller)) + query;
}

bool endsInDollar(const QString& name) { return name.endsWith(QLatin1Char('$')); }

// Key the row's adsPath, SubItems(1) its cn, and SubItems(n) = more[n - 2].
listitems::Item itemOf(const Row& row, const QString& text, const QString& icon, const QStringList& more) {
  return {row.text(QStringLiteral("adsPath")), text, icon, QStringList{row.text(QStringLiteral("cn"))} + more};
}

// Runs one search of the domain and adds the item each row gives (none: the
// row is not listed).
bool listRows(QTreeWidget& list, const QString& controller, const QString& query,
              const std::function<std::optional<listitems::Item>(const Row&)>& item) {
  listitems::Batch batch(list);
  return directorysearch::tryRun(searchText(controller, query), [&](const Row& row) {
    // The answer of Add is dropped on purpose: an item the list refuses must not stop the reading
    // of later rows.
    if (const std::optional<listitems::Item> i = item(row)) batch.Add(*i);
  });
}

// Which groups a target group may hold, by the domain's mode.
bool nestable(bool native, qint32 target, Scope candidate) {
  // In a mixed domain a global security group (0x80000002) may hold no group, while a global
  // distribution group (0x2) may hold global ones. In a native domain both take global groups. A
  // universal target takes global and universal groups in either mode.
  const bool notLocal = candidate != Scope::Local;
  switch (scopeOf(target)) {
  case Scope::Local: return native || notLocal;
  case Scope::Global: return candidate == Scope::Global && (native || !groupKindOf(target).security);
  case Scope::Universal: return notLocal;
  }
  return false;
}

struct ComboEntry {
  // Padding the name to 50 with spaces puts "Ann" before "Ann Lee"; with the bar straight after
  // the name, it would sort behind. Longer names are not cut. Path and kind settle equal names.
  ComboEntry(QString n, QString p, QString k)
      : name(std::move(n)), path(std::move(p)), kind(std::move(k)),
        sortKey((name.leftJustified(50) + QLatin1Char('|') + path + QLatin1Char('|') + kind).toUpper()) {}
  // These must stay declared before sortKey: members are initialised in declaration order, and the
  // key is built from them after the arguments were moved in.
  QString name, path, kind;
  QString sortKey;   // made once: the sort compares it many times
};

}  // namespace

namespace modMain {

bool ListDirectoryUsers(QTreeWidget& list, const QString& controller) {
  return listRows(list, controller, usersQuery(), [](const Row& row) -> std::optional<listitems::Item> {
    const QString sam = row.text(QStringLiteral("samAccountName"));
    if (endsInDollar(sam)) return std::nullopt;
    // The empty text holds the place of SubItems(2), so that the kind lands in SubItems(3).
    return itemOf(row, sam, QStringLiteral("user"), {QString(), QStringLiteral("User")});
  });
}

bool ListDirectoryComputers(QTreeWidget& list, const QString& controller) {
  return listRows(list, controller, computersQuery(), [](const Row& row) {
    return itemOf(row, row.text(QStringLiteral("cn")), QStringLiteral("computer"), {QString(), QStringLiteral("Computer")});
  });
}

bool ListDirectoryContacts(QTreeWidget& list, const QString& controller) {
  return listRows(list, controller, contactsQuery(), [](const Row& row) {
    return itemOf(row, row.text(QStringLiteral("cn")), QStringLiteral("contact"), {QString(), QStringLiteral("Contact")});
  });
}

bool ListDirectoryGroups(QTreeWidget& list, const QString& controller) {
  return listRows(list, controller, groupsQuery(), [](const Row& row) {
    const GroupKind kind = groupKindOf(row.number(QStringLiteral("groupType")));
    // Here the kind goes into SubItems(2), directly after the cn, unlike in the other group lists,
    // which leave that column empty.
    return itemOf(row, row.text(QStringLiteral("samAccountName")), kind.imageKey, {kind.text()});
  });
}

bool ListForestDomainGroups(QTreeWidget& list, const QString& controller, qint32 targetGroupType) {
  const bool globalTarget = scopeOf(targetGroupType) == Scope::Global;
  return listRows(list, controller, groupsQuery(), [&](const Row& row) -> std::optional<listitems::Item> {
    const qint32 type = row.number(QStringLiteral("groupType"));
    const Scope scope = scopeOf(type);
    // A global target drops every row, yet the search still runs, so the result keeps telling
    // whether the domain could be queried.
    if (globalTarget || scope == Scope::Local) return std::nullopt;
    // Type 0x80000002 gives "G / S", type 0x8 gives "U / D".
    const QString shortKind = QString::fromLatin1(scope == Scope::Global ? "G / " : "U / ") +
                              QLatin1Char(groupKindOf(type).security ? 'S' : 'D');
    return itemOf(row, row.text(QStringLiteral("samAccountName")), groupKindOf(type).imageKey, {QString(), shortKind});
  });
}

bool ListNestableGroups(QTreeWidget& list, const QString& controller, bool native, qint32 targetGroupType) {
  return listRows(list, controller, groupsQuery(), [&](const Row& row) -> std::optional<listitems::Item> {
    const qint32 type = row.number(QStringLiteral("groupType"));
    if (!nestable(native, targetGroupType, scopeOf(type))) return std::nullopt;
    const GroupKind kind = groupKindOf(type);
    return itemOf(row, row.text(QStringLiteral("samAccountName")), kind.imageKey, {QString(), kind.text()});
  });
}

void FillUsersAndContactsCombo(QComboBox& combo, const QString& controller) {
  combo.clear();
  // Both searches fill this vector first, so an error in the second cannot leave the combo holding
  // contacts alone.
  std::vector<ComboEntry> entries;
  {
    // One connection serves both searches, and the enclosing block closes it before the sorting
    // starts.
    directorysearch::Search search;
    search.run(searchText(controller, contactsQuery()), [&](const Row& row) {
      entries.push_back({row.text(QStringLiteral("cn")), row.text(QStringLiteral("adsPath")), QStringLiteral("contact")});
    });
    search.run(searchText(controller, comboUsersQuery()), [&](const Row& row) {
      if (endsInDollar(row.text(QStringLiteral("samAccountName")))) return;
      entries.push_back({row.text(QStringLiteral("cn")), row.text(QStringLiteral("adsPath")), QStringLiteral("user")});
    });
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ComboEntry& a, const ComboEntry& b) { return a.sortKey < b.sortKey; });
  for (const ComboEntry& e : entries) {
    // Spaces around a name are removed for display only; the sort key was made with them.
    combo.addItem(e.name.trimmed());
    combo.setItemData(combo.count() - 1, e.path, listitems::KeyRole);
    combo.setItemData(combo.count() - 1, e.kind, listitems::SmallIconRole);
  }
  if (combo.count() > 0) combo.setCurrentIndex(0);
}

}  // namespace modMain
