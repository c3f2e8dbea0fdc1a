#include "directory/trusts.h"

#include "directory/outsidecalls.h"
#include "startup-settings/consolecontext.h"
#include "startup-settings/machine.h"

#include <QComboBox>

namespace {

constexpr qint32 kUplevel = 2;
constexpr qint32 kTreeParent = 0x400000, kTreeRoot = 0x800000;

QString domainEntry(const QString& netbios, const QString& dns) {
  return dns.isEmpty() ? netbios : netbios + QStringLiteral(" (") + dns + QLatin1Char(')');
}

// The names the control's EnumTrustedDomains lists ("A,B,C,"); empty when it fails.
QStringList trustedDomainNames(const QString& server, qint32& count) {
  QString names;
  count = 0;
  if (!lanbridge::EnumTrustedDomains(server, count, names)) return {};
  QStringList list = names.split(QLatin1Char(','));
  if (!list.isEmpty() && list.back().isEmpty()) list.removeLast();   // the trailing ","
  return list;
}

}  // namespace

namespace modMain {

bool IsForestTrustDomain(const QString& domain, const std::vector<TrustInfo>& trusts) {
  for (const TrustInfo& t : trusts) {
    if (t.DomainName.toUpper() != domain.toUpper()) continue;
    return t.TrustType == kUplevel && (t.TrustAttributes & (kTreeParent | kTreeRoot)) != 0;
  }
  return false;
}

void FillTrustedDomainsCombo(const QString& server, QComboBox& combo, bool includeFirst) {
  combo.clear();
  qint32 count = 0;
  const QStringList names = trustedDomainNames(server, count);
  const HostContext& host = console().host;
  if (host.HostIsWin2000OrLater) {
    if (includeFirst && !names.isEmpty()) combo.addItem(names.front());
    const QString named = server.startsWith(QLatin1String("\\\\")) ? server : QStringLiteral("\\\\") + server;
    QString netbios, dns;
    if (!dirbridge::DsGetDomainTrustInfo(host.DirbridgeObject, named, dirbridge::DS_DOMAIN_PRIMARY, 1, netbios, dns))
      return;
    if (combo.count() > 0 && combo.itemText(0).compare(netbios, Qt::CaseInsensitive) == 0) combo.clear();
    combo.addItem(domainEntry(netbios, dns));
    const qint32 n = dirbridge::DsGetDomainTrustCount(host.DirbridgeObject, named, dirbridge::DS_DOMAIN_DIRECT_OUTBOUND);
    for (qint32 i = 1; i <= n; ++i) {
      if (!dirbridge::DsGetDomainTrustInfo(host.DirbridgeObject, named, dirbridge::DS_DOMAIN_DIRECT_OUTBOUND, i, netbios,
                                           dns))
        return;
      combo.addItem(domainEntry(netbios, dns));
    }
    return;
  }
  if (names.isEmpty()) return;
  if (includeFirst) combo.addItem(names.front());
  if (names.size() > 1) {
    combo.addItem(names.at(1));
    if (combo.count() == 2 && combo.itemText(0) == names.at(1)) combo.removeItem(1);
  }
  if (count != 2)
    for (qsizetype i = 2; i < names.size(); ++i) combo.addItem(names.at(i));
}

QString GetStartupDomain() {
  const QString setting = console().settings.StartupDomain;
  if (!setting.isEmpty()) return setting;
  qint32 count = 0;
  const QStringList names = trustedDomainNames(GetLocalComputerName(), count);
  return count < 2 || names.size() < 2 ? QString() : names.at(1);
}

}  // namespace modMain
