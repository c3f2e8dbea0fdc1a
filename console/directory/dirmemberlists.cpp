#include "console/directory/dirmemberlists.h"

#include "console/directory/directorysearch.h"
#include "console/directory/domainlookup.h"
#include "console/directory/listitems.h"
#include "console/directory/memberobjects.h"
#include "console/directory/sidtext.h"

#include "platform/ado/ado.h"
#include "platform/adsi/adsi.h"
#include "platform/adsi/adspath.h"
#include "platform/com/error.h"

#include <QHash>
#include <QTreeWidget>

#include <optional>
#include <utility>

namespace com = platform::com;

namespace {

const QVariant kUnknownImage = QStringLiteral("unknown");

// Members read with one search each, at most this many (a search answers
// at most 10,000 rows).
constexpr qsizetype kMembersPerSearch = 2000;

// What follows the search base in a search for some of a domain's objects
// by their DNs: the filter goes between the two parts.
const QString kMembersFilterHead = QStringLiteral(">;(|");
const QString kMembersFilterTail = QStringLiteral(");ADsPath,distinguishedName,objectClass,cn,sAMAccountName,groupType;subtree");

std::optional<com::Object> bind(const QString& path) {
  com::Object object;
  if (path.isEmpty() || platform::adsi::TryGetObject(path, object) != platform::S_OK) return std::nullopt;
  return object;
}

// What a member list shows of a member, read from its object or from a row of a search.
struct MemberFields {
  QString cls;   // the most specific class, upper-cased
  QString adsPath, cn, samAccountName;
  qint32 groupType = 0;
};

MemberFields fieldsOf(const com::Object& member) {
  return {memberobjects::text(member, QStringLiteral("Class")).toUpper(), memberobjects::text(member, QStringLiteral("ADsPath")),
          memberobjects::text(member, QStringLiteral("cn")), memberobjects::text(member, QStringLiteral("sAMAccountName")),
          memberobjects::number(member, QStringLiteral("groupType"))};
}

// The member's item; none for a foreign principal whose SID does not resolve.
std::optional<listitems::Item> memberItem(const MemberFields& m, const QString& domain, const QString& sidServer) {
  if (m.cls == QLatin1String("FOREIGNSECURITYPRINCIPAL")) {
    QString account;
    if (!modMain::SidStringToAccountName(sidServer, account, m.cn)) return std::nullopt;
    const qsizetype backslash = account.indexOf(QLatin1Char('\\'));
    const QString accountDomain = backslash < 0 ? QString() : account.left(backslash);
    return listitems::Item{m.adsPath, account.mid(backslash + 1), QStringLiteral("externalaccount"),
                           {QString(), accountDomain, QStringLiteral("External Account")}};
  }
  listitems::Item item{m.adsPath, m.cn, QStringLiteral("unknown"), {m.cn, domain, QStringLiteral("Unknown")}};
  if (m.cls == QLatin1String("COMPUTER")) {
    item.text = m.samAccountName;
    item.smallIcon = QStringLiteral("compaccount");
    item.subItems[2] = QStringLiteral("Computer");
  } else if (m.cls == QLatin1String("GROUP")) {
    const GroupKind kind = groupKindOf(m.groupType);
    item.text = m.samAccountName;
    item.smallIcon = kind.imageKey;
    item.subItems[2] = kind.text();
  } else if (m.cls == QLatin1String("USER")) {
    item.text = m.samAccountName;
    item.smallIcon = QStringLiteral("user");
    item.subItems[2] = QStringLiteral("User");
  } else if (m.cls == QLatin1String("CONTACT")) {
    item.smallIcon = QStringLiteral("contact");
    item.subItems[2] = QStringLiteral("Contact");
  }
  return item;
}

// The record of trusts whose distinguished name ends the member's DN, and
// the path's part from the "/" after its server; -1 when there is none.
int memberDomain(const QString& memberPath, const std::vector<TrustInfo>& trusts, QString& tail) {
  const qsizetype slashes = memberPath.indexOf(QLatin1String("//"));
  if (slashes < 0) return -1;
  const qsizetype slash = memberPath.indexOf(QLatin1Char('/'), slashes + 2);
  if (slash < 0) return -1;
  tail = memberPath.mid(slash);
  const qsizetype dc = tail.indexOf(QLatin1String(",dc"), 0, Qt::CaseInsensitive);
  const QString domainDn = (dc < 0 ? tail : tail.mid(dc + 1)).toUpper();
  for (size_t i = 0; i < trusts.size(); ++i)
    if (trusts[i].DistinguishedName.toUpper() == domainDn) return int(i);
  return -1;
}

// The DN a member's path names, upper-cased; "" when the path names none.
QString memberDn(const QString& path) {
  platform::adsi::AdsPath parsed;
  if (platform::adsi::parseAdsPath(path, parsed) != platform::S_OK || parsed.dn.isEmpty()) return {};
  return parsed.dn.toUpper();
}

// The members of one domain, read by searches on its controller
// (kMembersPerSearch DNs each): their fields by upper-cased DN. A member no
// search answers is left out, to be bound on its own.
QHash<QString, MemberFields> searchMembers(const QString& controller, const QString& domainDn, const QStringList& dns) {
  QHash<QString, MemberFields> out;
  try {
    directorysearch::Search search;
    for (qsizetype from = 0; from < dns.size(); from += kMembersPerSearch) {
      QString filter;
      for (const QString& dn : dns.mid(from, kMembersPerSearch))
        filter += QStringLiteral("(distinguishedName=") + platform::ado::EscapeFilterValue(dn) + QLatin1Char(')');
      search.run(directorysearch::searchBase(controller, domainDn) + kMembersFilterHead + filter + kMembersFilterTail,
                 [&](const directorysearch::Row& row) {
                   const QStringList classes = row.value(QStringLiteral("objectClass")).toStringList();
                   if (classes.isEmpty()) return;
                   out.insert(row.text(QStringLiteral("distinguishedName")).toUpper(),
                              {classes.last().toUpper(), row.text(QStringLiteral("ADsPath")), row.text(QStringLiteral("cn")),
                               row.text(QStringLiteral("sAMAccountName")), row.number(QStringLiteral("groupType"))});
                 });
    }
  } catch (const com::Error&) {
    // What was read stays; the others are bound one by one.
  }
  return out;
}

}  // namespace

GroupKind groupKindOf(qint32 groupType) {
  GroupKind kind;
  if (groupType & 0x4)
    kind = {QStringLiteral("Domain Local"), QStringLiteral("local")};
  else if (groupType & 0x2)
    kind = {QStringLiteral("Global"), QStringLiteral("global")};
  else
    kind = {QStringLiteral("Universal"), QStringLiteral("universal")};
  kind.security = (quint32(groupType) & 0x80000000u) != 0;
  return kind;
}

namespace modMain {

QString GetMemberADsPath(const QString& memberPath, const std::vector<TrustInfo>& trusts, QString& domainName) {
  QString tail;
  const int at = memberDomain(memberPath, trusts, tail);
  if (at < 0) return {};
  const QString pdc = GetDomainPDC(trusts[size_t(at)].DomainName);
  if (pdc.isEmpty()) return {};
  domainName = trusts[size_t(at)].DomainName;
  return QStringLiteral("LDAP://") + pdc.mid(2) + tail;
}

void FillADMemberOfList(QTreeWidget& list, const com::Object& groups) {
  memberobjects::forEach(groups, [&](const memberobjects::Member& m) {
    if (!m.object) return listitems::Add(list, memberobjects::unreadableItem(m.path, kUnknownImage));
    const com::Object& group = *m.object;
    if (memberobjects::text(group, QStringLiteral("Class")).toUpper() != QLatin1String("GROUP")) return false;
    const GroupKind kind = groupKindOf(memberobjects::number(group, QStringLiteral("groupType")));
    return listitems::Add(list, {memberobjects::text(group, QStringLiteral("ADsPath")),
                                 memberobjects::text(group, QStringLiteral("sAMAccountName")), kind.imageKey,
                                 {memberobjects::text(group, QStringLiteral("cn")), kind.text()}});
  });
}

QStringList FillADGroupMembersList(QTreeWidget& list, const QStringList& memberPaths, const std::vector<TrustInfo>& trusts,
                                   const QString& sidServer) {
  // The members by domain, each domain's read in a few searches on its own
  // controller instead of one binding per member.
  struct Domain {
    QString pdc;
    QStringList dns;
    QHash<QString, MemberFields> found;
  };
  struct Placed {
    int at = -1;   // the member's domain record; -1: none
    QString tail;  // the path's part from the "/" after its server
    QString dn;    // upper-cased
  };
  std::vector<Domain> domains(trusts.size());
  std::vector<bool> asked(trusts.size(), false);
  std::vector<Placed> placed(size_t(memberPaths.size()));
  for (qsizetype i = 0; i < memberPaths.size(); ++i) {
    Placed& p = placed[size_t(i)];
    p.at = memberDomain(memberPaths[i], trusts, p.tail);
    if (p.at < 0) continue;
    Domain& d = domains[size_t(p.at)];
    if (!asked[size_t(p.at)]) {
      asked[size_t(p.at)] = true;
      d.pdc = GetDomainPDC(trusts[size_t(p.at)].DomainName);
    }
    if (d.pdc.isEmpty()) continue;
    p.dn = memberDn(memberPaths[i]);
    if (!p.dn.isEmpty()) d.dns << p.dn;
  }
  for (size_t i = 0; i < domains.size(); ++i)
    if (!domains[i].dns.isEmpty()) domains[i].found = searchMembers(domains[i].pdc, trusts[i].DistinguishedName, domains[i].dns);

  QStringList leftOut;
  listitems::Batch batch(list);
  for (qsizetype i = 0; i < memberPaths.size(); ++i) {
    const QString& path = memberPaths[i];
    const Placed& p = placed[size_t(i)];
    const Domain* d = p.at < 0 ? nullptr : &domains[size_t(p.at)];
    std::optional<MemberFields> fields;
    if (d && !d->pdc.isEmpty()) {
      if (const auto it = d->found.constFind(p.dn); it != d->found.constEnd())
        fields = *it;
      else if (const std::optional<com::Object> member = bind(QStringLiteral("LDAP://") + d->pdc.mid(2) + p.tail))
        fields = fieldsOf(*member);
    }
    if (!fields) {
      batch.Add(memberobjects::unreadableItem(path, kUnknownImage));
      continue;
    }
    const std::optional<listitems::Item> item = memberItem(*fields, trusts[size_t(p.at)].DomainName, sidServer);
    if (!item || !batch.Add(*item)) leftOut << path;
  }
  return leftOut;
}

}  // namespace modMain
