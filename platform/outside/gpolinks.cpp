// Dirbridge's group policy members, over the directory through the LDAP
// provider: the policies that apply to an account and the links of a
// container.
#include "platform/outside/dirbridge.h"

#include "platform/adsi/adsi.h"
#include "platform/adsi/adspath.h"
#include "platform/adsi/dn.h"
#include "platform/com/error.h"
#include "platform/outside/gplink.h"

namespace platform::outside {

namespace {

const QString kSource = QStringLiteral("Dirbridge");

constexpr qint32 kLinkDomain = 3, kLinkOrgUnit = 4;
// The flags of a group policy object: its user or its computer settings switched off.
constexpr qint32 kUserSettingsDisabled = 1, kComputerSettingsDisabled = 2;

// Reads a single-valued attribute as text. A Get that raises, or that answers with a list, gives
// an empty string, so number attributes passed through toInt then count as 0.
QString text(const com::Object& o, const char* attribute) {
  try {
    const QVariant v = o.call("Get", {QString::fromLatin1(attribute)});
    return v.typeId() == QMetaType::QVariantList ? QString() : v.toString();
  } catch (const com::Error&) {
    return QString();
  }
}

// Raises for anything but a well-formed LDAP path, so callers need not check the result.
QString dnOfPath(const QString& path) {
  adsi::AdsPath parsed;
  if (adsi::parseAdsPath(path, parsed) != S_OK || parsed.provider != adsi::Provider::LDAP)
    throw com::Error::with(E_ADS_BAD_PATHNAME, QStringLiteral("%1 is not a directory path.").arg(path), kSource);
  return parsed.dn;
}

// The container's gPLink, which must be readable whole before it is rewritten.
GPLinkValue readLinks(const com::Object& container, const QString& containerPath) {
  GPLinkValue links = ParseGPLink(text(container, "gPLink"));
  if (links.damaged())
    throw com::Error::with(E_FAIL,
                           QStringLiteral("The group policy links of %1 cannot all be read (%2); they were left as they are.")
                               .arg(containerPath, links.unreadable.join(QLatin1String(", "))),
                           kSource);
  return links;
}

// Put and PutEx change only the object's property cache; SetInfo sends the change to the
// directory. An empty list clears the attribute and does not store an empty text.
void writeLinks(const com::Object& container, const std::vector<GPOLinkEntry>& entries) {
  if (entries.empty()) container.call("PutEx", {adsi::ADS_PROPERTY_CLEAR, QStringLiteral("gPLink"), 1});
  else container.call("Put", {QStringLiteral("gPLink"), FormatGPLink(entries)});
  container.call("SetInfo");
}

// Strips the leading backslashes that DsGetFlatDCName puts before a controller's name, so its
// answer can be passed in directly: "\\DC1" becomes "DC1".
QString serverName(QString controller) {
  while (controller.startsWith(QLatin1Char('\\'))) controller.remove(0, 1);
  return controller;
}

bool samePath(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

qint32 Dirbridge::LoadGPOLinks(const QString& TargetAdsPath, const QString& DomainController, const QString&,
                               qint32 IsComputer) {
  // Cleared before anything can raise, so after a failed load GetGPOLink gives empty entries and
  // not those of the previous account.
  applied_.clear();
  const com::Object account = adsi::GetObject(TargetAdsPath);
  const QString accountDn = account.call("Get", {QStringLiteral("distinguishedName")}).toString();
  const QString server = serverName(DomainController);
  QList<adsi::Rdn> rdns;
  if (!adsi::parseDn(accountDn, rdns)) return 0;

  // The containers above the account, from the domain down.
  std::vector<std::pair<QString, qint32>> containers;
  // Starts at 1 to skip the account's own name. For CN=PC1,OU=Sales,OU=Berlin,DC=corp,DC=example
  // the steps add Sales, then Berlin in front of it, then the domain in front of both. Plain CN
  // containers are passed over.
  for (qsizetype i = 1; i < rdns.size(); ++i) {
    const QString type = rdns[i].first().type;
    if (type.compare(QLatin1String("DC"), Qt::CaseInsensitive) == 0) {
      // The first DC part and all after it form the domain's name, here DC=corp,DC=example, so the
      // walk must stop or DC=example would be added as well.
      containers.insert(containers.begin(), {adsi::formatDn(rdns.mid(i)), kLinkDomain});
      break;
    }
    if (type.compare(QLatin1String("OU"), Qt::CaseInsensitive) == 0)
      containers.insert(containers.begin(), {adsi::formatDn(rdns.mid(i)), kLinkOrgUnit});
  }
  // The object's flags may hold both bits: 1 hides it from users only, 2 from computers only, 3
  // from both.
  const qint32 switchedOff = IsComputer ? kComputerSettingsDisabled : kUserSettingsDisabled;
  for (const auto& [dn, kind] : containers) {
    com::Object container;
    const QString containerPath = adsi::ldapPath(server, dn);
    // A container that cannot be opened is skipped, and the others still count.
    if (adsi::TryGetObject(containerPath, container) != S_OK) continue;
    // Only the readable entries are used and damaged pieces are passed over, whereas adding or
    // removing a link refuses a damaged value.
    for (const GPOLinkEntry& link : ParseGPLink(text(container, "gPLink")).entries) {
      if (link.Options & GPLINK_OPT_DISABLE) continue;
      com::Object gpo;
      adsi::AdsPath gpoPath;
      // Only the DN of the stored path is used; the object is read through the given controller,
      // whatever server the link names.
      if (adsi::parseAdsPath(link.Path, gpoPath) != S_OK || adsi::TryGetObject(adsi::ldapPath(server, gpoPath.dn), gpo) != S_OK)
        continue;
      if (text(gpo, "flags").toInt() & switchedOff) continue;
      // dsPath keeps the link's text as stored, which is the form RemoveGPOLink compares with.
      applied_.push_back({.options = link.Options,
                          .version = text(gpo, "versionNumber").toInt(),
                          .linkType = kind,
                          .dsPath = link.Path,
                          .fileSysPath = text(gpo, "gPCFileSysPath"),
                          .displayName = text(gpo, "displayName"),
                          .name = text(gpo, "cn"),
                          .linkPath = containerPath});
    }
  }
  return qint32(applied_.size());
}

void Dirbridge::GetGPOLink(qint32 Index, qint32& Options, qint32& Version, QString& DSPath, QString& FileSysPath,
                           QString& DisplayName, QString& GPOName, qint32& LinkType, QString& LinkPath) {
  // An index outside the list picks a default AppliedLink, so the outputs become zeros and empty
  // strings through the same assignments.
  const AppliedLink found = Index >= 0 && Index < qint32(applied_.size()) ? applied_[size_t(Index)] : AppliedLink{};
  Options = found.options;
  Version = found.version;
  DSPath = found.dsPath;
  FileSysPath = found.fileSysPath;
  DisplayName = found.displayName;
  GPOName = found.name;
  LinkType = found.linkType;
  LinkPath = found.linkPath;
}

qint32 Dirbridge::AddGPOLink(const QString& GPOPath, const QString& ContainerPath, qint32 HighPriority) {
  const com::Object container = adsi::GetObject(ContainerPath);
  adsi::AdsPath containerPath;
  adsi::parseAdsPath(ContainerPath, containerPath);
  // Looked up on the container's server for its error alone; the object returned is dropped.
  adsi::GetObject(adsi::ldapPath(containerPath.server, dnOfPath(GPOPath)));   // the object must exist
  GPLinkValue links = readLinks(container, ContainerPath);
  // Options are not looked at, so a disabled link also counts as linked and is neither enabled nor
  // moved.
  for (const GPOLinkEntry& e : links.entries)
    if (samePath(e.Path, GPOPath)) return 0;
  // The position sets the precedence, as the last entry wins. Adding b to "[a;0]" gives
  // "[a;0][b;2]" at high priority and "[b;0][a;0]" otherwise.
  if (HighPriority) links.entries.push_back({GPOPath, GPLINK_OPT_ENFORCE});
  else links.entries.insert(links.entries.begin(), {GPOPath, 0});
  writeLinks(container, links.entries);
  return 1;
}

qint32 Dirbridge::RemoveGPOLink(const QString& GPOPath, const QString& ContainerPath) {
  const com::Object container = adsi::GetObject(ContainerPath);
  // Raises on a damaged value before anything is removed, since rewriting from the entries alone
  // would lose the unreadable pieces.
  GPLinkValue links = readLinks(container, ContainerPath);
  // std::erase_if returns the number of entries removed, so kept is that count and 0 means the
  // object was not linked.
  const auto kept = std::erase_if(links.entries, [&](const GPOLinkEntry& e) { return samePath(e.Path, GPOPath); });
  if (kept == 0) return 0;
  // Removing the last link leaves an empty list, which writeLinks turns into clearing the
  // attribute.
  writeLinks(container, links.entries);
  return 1;
}

}  // namespace platform::outside
