// Stand-in for Dirbridge ("DIRBRIDGE.Dirbridge"), the outside directory-
// services component: domain controller look-up, name translation and the
// trusts of a domain, answered from the world's domains, controllers and
// trusts, and the group policy links of containers and accounts, read and
// written through the directory (gplink.h). Members are called by name
// through com::Object.
//
// A member that cannot reach its server (unknown, unreachable, refusing)
// raises com::Error with HRESULT_FROM_WIN32 of the reason; "not found" is an
// empty answer.
#pragma once

#include "platform/export.h"
#include "platform/com/object.h"

#include <QObject>
#include <QString>

#include <vector>

namespace platform::outside {

class CORVANA_PLATFORM_EXPORT Dirbridge : public QObject {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "DIRBRIDGE.Dirbridge")
  Q_CLASSINFO("CLSID", "{6E0C2F4B-8D71-4A3B-9C55-2B7A1D90E3F6}")

public:
  explicit Dirbridge(QObject* parent = nullptr);

  // One of the two names is empty. With a domain (NetBIOS or DNS name): a
  // reachable controller of that domain, the primary one first. With a
  // computer: a controller of the computer's domain. Both empty: one of
  // this machine's domain. "\\" + the controller's name, or "" when the
  // domain is unknown, a workgroup, or has no reachable controller.
  Q_INVOKABLE QString DsGetFlatDCName(const QString& ComputerName, const QString& DomainName);

  // Translates a domain's name between the NT 4 account form (format 2:
  // "CORP\" or "CORP") and the distinguished-name form (format 1). "" when
  // the domain is unknown or is no directory domain, or for other formats.
  Q_INVOKABLE QString DsConvertNames(const QString& ServerName, qint32 FormatOffered, qint32 FormatDesired,
                                     const QString& Name);

  // The domains of the server's domain by TrustFlags (bits may be combined):
  // 8 its own domain, 2 the domains it trusts directly, 32 the domains that
  // trust it directly; the own domain first, then the trusts by name.
  Q_INVOKABLE qint32 DsGetDomainTrustCount(const QString& ServerName, qint32 TrustFlags);
  // Entry Index (from 1) of the same listing: NetBIOS and DNS names, the
  // entry's trust flags and trust type (1 downlevel, 2 uplevel). An index
  // outside the listing leaves the outputs empty.
  Q_INVOKABLE void DsGetDomainTrustInfo(const QString& ServerName, qint32 TrustFlags, qint32 Index, QString& NetBIOSName,
                                        QString& DNSName, qint32& Flags, qint32& TrustType);

  // The group policy objects that apply to an account (IsComputer 1: a
  // computer account, its computer settings; 0: a user, its user settings),
  // read through the domain controller: the links of the account's domain
  // and of each organizational unit above it, from the domain down, each
  // container's links in the order its gPLink holds them; disabled links,
  // objects that cannot be read and objects whose settings for the account's
  // kind are switched off are left out. Answers how many GetGPOLink
  // delivers. Raises com::Error when the account cannot be read.
  Q_INVOKABLE qint32 LoadGPOLinks(const QString& TargetAdsPath, const QString& DomainController, const QString& ComputerName,
                                  qint32 IsComputer);
  // Entry Index (from 0) of the last LoadGPOLinks: the link's options, the
  // object's version, LDAP path, file-system path, display name and name
  // (its cn, unique), the link kind (3 domain, 4 organizational unit) and
  // the ADsPath of the linking container. An index outside the listing
  // leaves the outputs empty.
  Q_INVOKABLE void GetGPOLink(qint32 Index, qint32& Options, qint32& Version, QString& DSPath, QString& FileSysPath,
                              QString& DisplayName, QString& GPOName, qint32& LinkType, QString& LinkPath);
  // Links the group policy object at GPOPath ("LDAP://" + its DN) to the
  // container: HighPriority 1 as an enforced link taking precedence over the
  // others (last in gPLink), 0 as a plain link below them (first). 1 when
  // linked; 0 when it is linked there already. Raises com::Error when the
  // object or the container cannot be read or written, or the container's
  // gPLink is damaged (it is then left as it is).
  Q_INVOKABLE qint32 AddGPOLink(const QString& GPOPath, const QString& ContainerPath, qint32 HighPriority);
  // Removes every link of the object (its path as gPLink holds it, compared
  // without regard to case) from the container. 1 when removed; 0 when it
  // was not linked there. Raises as AddGPOLink.
  Q_INVOKABLE qint32 RemoveGPOLink(const QString& GPOPath, const QString& ContainerPath);

  // Directory objects named from their GUIDs, a list at a time:
  // ClearGuidsForConversion empties the list and AddGuidsForConversion adds
  // one GUID text to its end (any case, braces or none). ConvertGuids looks
  // the listed GUIDs up in the directory of the domain of DomainController
  // (a controller or any computer of the domain); it raises as the other
  // members when that computer cannot be reached. RetrieveConvertedGuid
  // gives the distinguished name found for the GUID added at Index (from
  // 0), or "" when none was found, Index is outside the list, or the list
  // was not converted since it last changed.
  Q_INVOKABLE void ClearGuidsForConversion();
  Q_INVOKABLE void AddGuidsForConversion(const QString& Guid);
  Q_INVOKABLE void ConvertGuids(const QString& DomainController);
  Q_INVOKABLE QString RetrieveConvertedGuid(qint32 Index);

  struct AppliedLink {
    qint32 options = 0, version = 0, linkType = 0;
    QString dsPath, fileSysPath, displayName, name, linkPath;
  };

private:
  std::vector<AppliedLink> applied_;
  std::vector<QString> guids_;       // as added
  std::vector<QString> converted_;   // the names found for them, once converted
};

// A new instance, as creating it by its ProgID gives one.
CORVANA_PLATFORM_EXPORT com::Object CreateDirbridge();

}  // namespace platform::outside
