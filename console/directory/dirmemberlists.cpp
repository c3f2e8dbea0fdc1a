#include "directory/dirmemberlists.h"

#include "directory/domaincontext.h"
#include "directory/listitems.h"
#include "directory/memberobjects.h"
#include "directory/sidtext.h"

#include "platform/adsi/adsi.h"

#include <QTreeWidget>

namespace com = platform::com;

namespace {

const QVariant kUnknownImage = QStringLiteral("unknown");

std::optional<com::Object> bind(const QString& path) {
  com::Object object;
  if (path.isEmpty() || platform::adsi::TryGetObject(path, object) != platform::S_OK) return std::nullopt;
  return object;
}

}  // namespace

GroupKind GroupKindOf(qint32 groupType) {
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
  const qsizetype slashes = memberPath.indexOf(QLatin1String("//"));
  if (slashes < 0) return {};
  const qsizetype slash = memberPath.indexOf(QLatin1Char('/'), slashes + 2);
  if (slash < 0) return {};
  const QString tail = memberPath.mid(slash);
  const qsizetype dc = tail.indexOf(QLatin1String(",dc"), 0, Qt::CaseInsensitive);
  const QString domainDn = dc < 0 ? tail : tail.mid(dc + 1);
  for (const TrustInfo& t : trusts) {
    if (t.DistinguishedName.toUpper() != domainDn.toUpper()) continue;
    const QString pdc = GetDomainPDC(t.DomainName);
    if (pdc.isEmpty()) return {};
    domainName = t.DomainName;
    return QStringLiteral("LDAP://") + pdc.mid(2) + tail;
  }
  return {};
}

void FillADMemberOfList(QTreeWidget& list, const com::Object& groups) {
  memberobjects::ForEach(groups, [&](const memberobjects::Member& m) {
    if (!m.object) return listitems::Add(list, memberobjects::UnreadableItem(m.path, kUnknownImage));
    const com::Object& group = *m.object;
    if (memberobjects::Text(group, QStringLiteral("Class")).toUpper() != QLatin1String("GROUP")) return false;
    const GroupKind kind = GroupKindOf(memberobjects::Number(group, QStringLiteral("groupType")));
    return listitems::Add(list, {memberobjects::Text(group, QStringLiteral("ADsPath")),
                                 memberobjects::Text(group, QStringLiteral("sAMAccountName")), kind.imageKey,
                                 {memberobjects::Text(group, QStringLiteral("cn")), kind.text()}});
  });
}

void FillADGroupMembersList(QTreeWidget& list, const QStringList& memberPaths, const std::vector<TrustInfo>& trusts,
                            const QString& sidServer) {
  for (const QString& path : memberPaths) {
    QString domain;
    const std::optional<com::Object> member = bind(GetMemberADsPath(path, trusts, domain));
    if (!member) {
      listitems::Add(list, memberobjects::UnreadableItem(path, kUnknownImage));
      continue;
    }
    const QString cls = memberobjects::Text(*member, QStringLiteral("Class")).toUpper();
    const QString adsPath = memberobjects::Text(*member, QStringLiteral("ADsPath"));
    const QString cn = memberobjects::Text(*member, QStringLiteral("cn"));
    if (cls == QLatin1String("FOREIGNSECURITYPRINCIPAL")) {
      QString account;
      if (!SidStringToAccountName(sidServer, account, cn)) continue;
      const qsizetype backslash = account.indexOf(QLatin1Char('\\'));
      const QString accountDomain = backslash < 0 ? QString() : account.left(backslash);
      listitems::Add(list, {adsPath, account.mid(backslash + 1), QStringLiteral("externalaccount"),
                            {QString(), accountDomain, QStringLiteral("External Account")}});
      continue;
    }
    const QString samAccountName = memberobjects::Text(*member, QStringLiteral("sAMAccountName"));
    listitems::Item item{adsPath, cn, QStringLiteral("unknown"), {cn, domain, QStringLiteral("Unknown")}};
    if (cls == QLatin1String("COMPUTER")) {
      item.text = samAccountName;
      item.smallIcon = QStringLiteral("compaccount");
      item.subItems[2] = QStringLiteral("Computer");
    } else if (cls == QLatin1String("GROUP")) {
      const GroupKind kind = GroupKindOf(memberobjects::Number(*member, QStringLiteral("groupType")));
      item.text = samAccountName;
      item.smallIcon = kind.imageKey;
      item.subItems[2] = kind.text();
    } else if (cls == QLatin1String("USER")) {
      item.text = samAccountName;
      item.smallIcon = QStringLiteral("user");
      item.subItems[2] = QStringLiteral("User");
    } else if (cls == QLatin1String("CONTACT")) {
      item.smallIcon = QStringLiteral("contact");
      item.subItems[2] = QStringLiteral("Contact");
    }
    listitems::Add(list, item);
  }
}

}  // namespace modMain
