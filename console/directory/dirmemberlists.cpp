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
#include "platform/runtime/asciicase.h"

#include <QHash>
#include <QTreeWidget>

#include <algorithm>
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
  return {platform::runtime::asciiUpper(memberobjects::text(member, QStringLiteral("Class"))),
          memberobjects::text(member, QStringLiteral("ADsPath")), memberobjects::text(member, QStringLiteral("cn")),
          memberobjects::text(member, QStringLiteral("sAMAccountName")),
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

// The first ",dc" of text, in any case; -1 when there is none.
qsizetype firstDcComma(QStringView text) {
  for (qsizetype at = 0; (at = text.indexOf(QLatin1Char(','), at)) >= 0 && at + 2 < text.size(); ++at)
    if ((text[at + 1] == QLatin1Char('d') || text[at + 1] == QLatin1Char('D')) &&
        (text[at + 2] == QLatin1Char('c') || text[at + 2] == QLatin1Char('C')))
      return at;
  return -1;
}

// The record of trusts whose distinguished name ends the member's DN, and
// where the path's part from the "/" after its server starts; -1 when there
// is none.
int memberDomain(QStringView memberPath, const std::vector<TrustInfo>& trusts, qsizetype& tailAt) {
  const qsizetype slashes = memberPath.indexOf(QLatin1String("//"));
  if (slashes < 0) return -1;
  const qsizetype slash = memberPath.indexOf(QLatin1Char('/'), slashes + 2);
  if (slash < 0) return -1;
  tailAt = slash;
  const QStringView tail = memberPath.mid(slash);
  const qsizetype dc = firstDcComma(tail);
  const QStringView domainDn = dc < 0 ? tail : tail.mid(dc + 1);
  for (size_t i = 0; i < trusts.size(); ++i)
    if (platform::runtime::sameUpper(trusts[i].DistinguishedName, domainDn)) return int(i);
  return -1;
}

// "LDAP://", the controller ("\\NAME") without its "\\", and the member path from tailAt on.
QString rebasedPath(const QString& pdc, QStringView memberPath, qsizetype tailAt) {
  QString out = QStringLiteral("LDAP://");
  out.reserve(out.size() + pdc.size() + memberPath.size() - tailAt);
  return out.append(QStringView(pdc).mid(2)).append(memberPath.mid(tailAt));
}

// The DN a member's path names, upper-cased; "" when the path names none.
QString memberDn(const QString& path) {
  platform::adsi::AdsPath parsed;
  if (platform::adsi::parseAdsPath(path, parsed) != platform::S_OK || parsed.dn.isEmpty()) return {};
  return platform::runtime::asciiUpper(parsed.dn);
}

// The last of a field's values as a text; none when it has none.
std::optional<QString> lastValue(const QVariant& values) {
  if (values.typeId() == QMetaType::QVariantList) {
    const QVariantList list = values.toList();
    if (list.isEmpty()) return std::nullopt;
    return list.back().toString();
  }
  const QStringList list = values.toStringList();
  if (list.isEmpty()) return std::nullopt;
  return list.back();
}

// The members of one domain, read by searches on its controller
// (kMembersPerSearch DNs each): their fields by upper-cased DN. A member no
// search answers is left out, to be bound on its own.
QHash<QString, MemberFields> searchMembers(const QString& controller, const QString& domainDn, const QStringList& dns) {
  QHash<QString, MemberFields> out;
  try {
    directorysearch::Search search;
    out.reserve(dns.size());
    const QString base = directorysearch::searchBase(controller, domainDn) + kMembersFilterHead;
    const QLatin1String equals("(distinguishedName=");
    for (qsizetype from = 0; from < dns.size(); from += kMembersPerSearch) {
      const qsizetype to = std::min(dns.size(), from + kMembersPerSearch);
      QString command = base;
      command.reserve(base.size() + (to - from) * 80 + kMembersFilterTail.size());
      for (qsizetype i = from; i < to; ++i)
        command.append(equals).append(platform::ado::EscapeFilterValue(dns[i])).append(QLatin1Char(')'));
      command += kMembersFilterTail;
      search.run(command, [&](const directorysearch::Row& row) {
        const std::optional<QString> cls = lastValue(row.value(QStringLiteral("objectClass")));
        if (!cls) return;
        out.insert(platform::runtime::asciiUpper(row.text(QStringLiteral("distinguishedName"))),
                   {platform::runtime::asciiUpper(*cls), row.text(QStringLiteral("ADsPath")), row.text(QStringLiteral("cn")),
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
  qsizetype tailAt = 0;
  const int at = memberDomain(memberPath, trusts, tailAt);
  if (at < 0) return {};
  const QString pdc = GetDomainPDC(trusts[size_t(at)].DomainName);
  if (pdc.isEmpty()) return {};
  domainName = trusts[size_t(at)].DomainName;
  return rebasedPath(pdc, memberPath, tailAt);
}

void FillADMemberOfList(QTreeWidget& list, const com::Object& groups) {
  memberobjects::forEach(groups, [&](const memberobjects::Member& m) {
    if (!m.object) return listitems::Add(list, memberobjects::unreadableItem(m.path, kUnknownImage));
    const com::Object& group = *m.object;
    if (platform::runtime::asciiUpper(memberobjects::text(group, QStringLiteral("Class"))) != QLatin1String("GROUP")) return false;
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
    int at = -1;            // the member's domain record; -1: none
    qsizetype tailAt = 0;   // where the path's part from the "/" after its server starts
    QString dn;             // upper-cased
  };
  std::vector<Domain> domains(trusts.size());
  std::vector<bool> asked(trusts.size(), false);
  std::vector<Placed> placed(size_t(memberPaths.size()));
  for (qsizetype i = 0; i < memberPaths.size(); ++i) {
    Placed& p = placed[size_t(i)];
    p.at = memberDomain(memberPaths[i], trusts, p.tailAt);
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
      else if (const std::optional<com::Object> member = bind(rebasedPath(d->pdc, path, p.tailAt)))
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
