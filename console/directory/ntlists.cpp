#include "console/directory/ntlists.h"

#include "console/directory/domainlookup.h"
#include "console/directory/listitems.h"
#include "console/directory/memberobjects.h"
#include "console/directory/outsidecalls.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace com = platform::com;

namespace {

constexpr int kUser = 2, kGlobal = 3, kLocal = 4, kIdentity = 13, kUnknownImagePosition = 22;
// Compared with the whole groupType value, not as bits. An unreadable groupType reads as 0 and so
// matches neither.
constexpr qint32 kGlobalGroup = 2, kLocalGroup = 4;

// Adds the group by its type: the item make() builds for a global or a local
// group; other types are passed over.
template <typename Make>
void addGroup(QTreeWidget& list, const com::Object& group, Make make) {
  const qint32 type = memberobjects::number(group, QStringLiteral("groupType"));
  if (type != kGlobalGroup && type != kLocalGroup) return;
  listitems::Add(list, make(type == kGlobalGroup ? kGlobal : kLocal));
}

}  // namespace

namespace modMain {

void FillNTGroupMembersList(QTreeWidget& list, const com::Object& members) {
  memberobjects::forEach(members, [&](const memberobjects::Member& m) {
    // forEach() takes a visitor without a result, so the Booleans returned in these visitors are
    // dropped and false does not stop the walk.
    if (!m.object) return listitems::Add(list, memberobjects::unreadableItem(m.path, kUnknownImagePosition));
    const com::Object& o = *m.object;
    const QString cls = memberobjects::text(o, QStringLiteral("Class"));
    const QString name = memberobjects::text(o, QStringLiteral("Name"));
    const QString path = memberobjects::text(o, QStringLiteral("ADsPath"));
    const QString parent = memberobjects::text(o, QStringLiteral("Parent"));
    if (cls == QLatin1String("User")) {
      // A trailing "$" marks computer and trust accounts, which NT also reports with the class
      // User.
      if (name.contains(QLatin1Char('$'))) return false;
      return listitems::Add(list, {path, name, kUser, {QString(), GetWinNTRelativePath(parent), QStringLiteral("User")}});
    }
    if (cls != QLatin1String("Group")) return false;
    const qint32 type = memberobjects::number(o, QStringLiteral("groupType"));
    const QString upperParent = parent.toUpper();
    // Must come before the plain global-group test: these identities report the global type too
    // and would otherwise be listed as "Domain Group". The parent is compared in upper case, so
    // its spelling does not matter.
    if (type == kGlobalGroup && (upperParent == QLatin1String("WINNT://NT AUTHORITY") || upperParent == QLatin1String("WINNT:")))
      return listitems::Add(list, {path, name, kIdentity, {QString(), QStringLiteral("NT AUTHORITY"), QStringLiteral("Identity")}});
    if (type == kGlobalGroup)
      return listitems::Add(list, {path, name, kGlobal, {QString(), GetWinNTRelativePath(parent), QStringLiteral("Domain Group")}});
    if (type == kLocalGroup)
      return listitems::Add(list, {path, name, kLocal, {QString(), GetWinNTRelativePath(parent), QStringLiteral("Local Group")}});
    return false;
  });
}

void FillNTMemberOfList(QTreeWidget& list, const com::Object& groups) {
  memberobjects::forEach(groups, [&](const memberobjects::Member& m) {
    if (!m.object) return false;
    const QString name = memberobjects::text(*m.object, QStringLiteral("Name"));
    // With the name as Key, a second group of the same name is refused, even if it comes from
    // another domain.
    addGroup(list, *m.object, [&](int image) { return listitems::Item{name, name, image, {}}; });
    return true;
  });
}

void FillNTGroupList(QTreeWidget& list, const com::Object& container) {
  memberobjects::forEach(container, [&](const memberobjects::Member& m) {
    if (!m.object) return false;
    const QString name = memberobjects::text(*m.object, QStringLiteral("Name"));
    // Without a Key there is no duplicate check, so groups of the same name are all listed.
    addGroup(list, *m.object, [&](int image) { return listitems::Item{QString(), name, image, {}}; });
    return true;
  });
}

void ListNTGlobalGroups(QTreeWidget& list, const com::Object& container) {
  memberobjects::forEach(container, [&](const memberobjects::Member& m) {
    if (!m.object || memberobjects::number(*m.object, QStringLiteral("groupType")) != kGlobalGroup) return false;
    return listitems::Add(list, {memberobjects::text(*m.object, QStringLiteral("ADsPath")),
                                 memberobjects::text(*m.object, QStringLiteral("Name")), kGlobal,
                                 {QString(), QString(), QStringLiteral("Global / Security")}});
  });
}

void ListNTAuthorityIdentities(QTreeWidget& list, const QString& server) {
  struct Sid {
    qint32 authority, sub;
  };
  // Each pair is an identifier authority and one sub-authority: {5, 18} stands for S-1-5-18 and
  // {1, 0} for S-1-1-0. The order here is the order in which items are added.
  static const Sid sids[] = {{5, 1},  {5, 2},  {5, 3},  {5, 4},  {5, 6},  {5, 7},  {5, 8},  {5, 9},  {5, 10},
                             {5, 11}, {5, 12}, {5, 13}, {5, 14}, {5, 15}, {5, 16}, {5, 17}, {5, 18}, {5, 19},
                             {5, 20}, {1, 0},  {3, 1},  {2, 0},  {3, 2},  {3, 0},  {3, 3}};
  const QString named = server.startsWith(QLatin1String("\\\\")) ? server : QStringLiteral("\\\\") + server;
  for (const Sid& sid : sids) {
    QString account;
    // The first element is set and the other seven are zero, matching the count of 1 passed below.
    const qint32 subs[8] = {sid.sub};
    // A SID the server cannot name is skipped and the loop goes on with the next.
    if (!lanbridge::GetNameFromSid(named, account, sid.authority, 1, subs)) continue;
    // "NT AUTHORITY\SYSTEM" becomes "SYSTEM"; a name without that prefix, such as "Everyone", is
    // kept whole.
    account.remove(QStringLiteral("NT AUTHORITY\\"));
    listitems::Add(list, {QStringLiteral("WinNT://") + named.mid(2) + QLatin1Char('/') + account, account, kIdentity,
                          {QString(), QStringLiteral("NT AUTHORITY"), QStringLiteral("Identity")}});
  }
}

void ListNTUsers(QTreeWidget& list, const QString& server, const QString& domain) {
  static bool running = false;   // the control's enumeration is one for the whole process
  // processEvents() below can run a handler that calls this procedure again. The flag turns that
  // call away, since it would restart the enumeration under the running loop.
  if (running) return;
  running = true;
  const auto add = [&](const QString& name) {
    return listitems::Add(list, {QStringLiteral("WinNT://") + domain + QLatin1Char('/') + name, name, kUser,
                                 {QString(), QString(), QStringLiteral("User")}});
  };
  QString name;
  // A last argument of 1 starts the enumeration and 0 continues it. The result tells whether more
  // names follow, so a false result can still carry a name: a server with one account gives its
  // name and false at once.
  bool more = lanbridge::EnumUsers(server, name, 1);
  if (!more) {
    if (!name.isEmpty()) add(name);
  } else if (add(name)) {
    while (more) {
      QCoreApplication::processEvents();
      // When this returns false the name is still added before the loop ends, so the last account
      // is not lost.
      more = lanbridge::EnumUsers(server, name, 0);
      if (!add(name)) break;   // the same name again: the enumeration has nothing new
    }
  }
  running = false;
}

}  // namespace modMain
