// Private to platform/outside: what the Dirbridge stand-in reads of the
// world's domains and trusts. The only code of the stand-in that runs SQL.
#pragma once

#include "platform/private.h"
#include "platform/world/internal.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace platform::outside::dirbridgestore {

struct CORVANA_PLATFORM_INTERNAL_EXPORT Domain {
  qint64 id = 0;
  QString netbios, dns, dn, kind;   // kind: "nt4", "ad" or "workgroup"
};

struct CORVANA_PLATFORM_INTERNAL_EXPORT Trust {
  QString partner, partnerDns;
  qint32 direction = 0;   // 1 inbound, 2 outbound, 3 both
  qint32 type = 0;        // 1 downlevel, 2 uplevel
};

// A domain by its NetBIOS or DNS name, or (dn) by its distinguished name.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<Domain> domainByName(const QString& name);
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<Domain> domainByDn(const QString& dn);
// The domain (not a workgroup) a computer of the world belongs to.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<Domain> domainOfComputer(const world::Target& computer);
// The distinguished names of the domain's directory objects whose GUIDs are
// given (lower case, without braces), by GUID.
CORVANA_PLATFORM_INTERNAL_EXPORT std::map<QString, QString> namesByGuid(qint64 domainId, const QStringList& guids);
// The domain's trusts, by partner name.
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<Trust> trusts(qint64 domainId);

}  // namespace platform::outside::dirbridgestore
