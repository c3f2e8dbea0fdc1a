// Stand-in for Dirbridge ("DIRBRIDGE.Dirbridge"), the outside directory-
// services component: domain controller look-up, name translation and the
// trusts of a domain, answered from the world's domains, controllers and
// trusts. Members are called by name through com::Object.
//
// A member that cannot reach its server (unknown, unreachable, refusing)
// raises com::Error with HRESULT_FROM_WIN32 of the reason; "not found" is an
// empty answer.
#pragma once

#include "platform/export.h"
#include "platform/com/object.h"

#include <QObject>
#include <QString>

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
};

// A new instance, as creating it by its ProgID gives one.
CORVANA_PLATFORM_EXPORT com::Object CreateDirbridge();

}  // namespace platform::outside
