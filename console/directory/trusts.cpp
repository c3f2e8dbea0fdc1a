/*
 * Reads trusts by two routes, directory searches and calls to a server through lanbridge and
 * dirbridge, and turns them into records, combo box entries or a domain name. The searches serve
 * GetDomainTrustInfo and FillForestDomainsCombo, and the latter shares the isForestTrust rule with
 * IsForestTrustDomain, which works on records already read. FillTrustedDomainsCombo and
 * GetStartupDomain both start from trustedDomainNames and depend on its order: the account domain
 * first, the primary domain second, trusted domains after them.
 */
#include "console/directory/trusts.h"

#include "console/core/consolecontext.h"
#include "console/core/machine.h"
#include "console/core/unscramble.h"
#include "console/directory/directorysearch.h"
#include "console/directory/domainlookup.h"
#include "console/directory/outsidecalls.h"

#include "platform/ado/ado.h"

#include <QComboBox>

namespace {

constexpr qint32 kUplevel = 2;
constexpr qint32 kTreeParent = 0x400000, kTreeRoot = 0x800000;

// What follows the search base in the trust searches, kept scrambled: the
// trust object of one domain (its flat name placed between the two parts),
// and every trust object of the domain.
QString trustOfDomainQuery(const QString& domain) {
  return modMain::UnscrambleText(QStringLiteral("D56361DE46714C6668692269E1666FD4466544767532777D4373713C664433676A526668F6222B8E33")) +
         platform::ado::EscapeFilterValue(domain) +
         modMain::UnscrambleText(QStringLiteral("6552767245767B3563790457734577742C2775347672596674247744137772547739B922"));
}
QString trustsQuery() {
  return modMain::UnscrambleText(QStringLiteral(
      "6552767245767B3E636C356261DE46714C666C6372645577692276744147734577742C2760597754437772547739BE62619D6664F46464537772"
      "547733D3776C134673456662AF662B8E33"));
}

// One of the two bits is enough, but the type must be 2 as well: type 2 with 0xC00000 passes, type
// 1 with 0x400000 does not.
bool isForestTrust(qint32 type, qint32 attributes) {
  return type == kUplevel && (attributes & (kTreeParent | kTreeRoot)) != 0;
}

QString domainEntry(const QString& netbios, const QString& dns) {
  return dns.isEmpty() ? netbios : netbios + QStringLiteral(" (") + dns + QLatin1Char(')');
}

// The names the control's EnumTrustedDomains lists ("A,B,C,"); empty when it fails.
QStringList trustedDomainNames(const QString& server, qint32& count) {
  QString names;
  count = 0;
  if (!lanbridge::EnumTrustedDomains(server, count, names)) return {};
  // "A,B," splits into "A", "B" and an empty last part, which has to go or it would become a blank
  // entry and raise the size that callers check.
  QStringList list = names.split(QLatin1Char(','));
  if (!list.isEmpty() && list.back().isEmpty()) list.removeLast();   // the trailing ","
  return list;
}

}  // namespace

namespace modMain {

bool IsForestTrustDomain(const QString& domain, const std::vector<TrustInfo>& trusts) {
  for (const TrustInfo& t : trusts) {
    if (t.DomainName.toUpper() != domain.toUpper()) continue;
    // Returns on the first match even when the answer is no, so later records of the same name
    // have no say.
    return isForestTrust(t.TrustType, t.TrustAttributes);
  }
  return false;
}

bool GetDomainTrustInfo(const QString& domain, TrustInfo& info) {
  const QString text = directorysearch::searchBase(GetCurrentDomainPDC(), console().domain.CurrentDomainDN) +
                       trustOfDomainQuery(domain);
  bool found = false;
  // Filled apart from info, so that the caller's record stays as it was when the search fails or
  // finds nothing.
  TrustInfo read;
  if (!directorysearch::tryRun(text, [&](const directorysearch::Row& row) {
        // Only the first row counts; the callback passes over the rest.
        if (found) return;
        found = true;
        read.DomainName = domain;
        read.TrustAttributes = row.number(QStringLiteral("trustAttributes"));
        read.TrustType = row.number(QStringLiteral("trustType"));
      }) ||
      !found)
    return false;
  // Looked up only once a trust object was found. The function returns True whatever name comes
  // back here.
  read.DistinguishedName = GetPDCDomainDN(GetDomainPDC(domain));
  info = read;
  return true;
}

void FillForestDomainsCombo(QComboBox& combo, const QString& controller, const QString& dn) {
  // The result of the search is not looked at: if it fails, the box keeps its earlier entries and
  // whatever rows were added.
  directorysearch::tryRun(directorysearch::searchBase(controller, dn) + trustsQuery(), [&](const directorysearch::Row& row) {
    if (!isForestTrust(row.number(QStringLiteral("trustType")), row.number(QStringLiteral("trustAttributes")))) return;
    const QString flat = row.text(QStringLiteral("flatName"));
    const QString cn = row.text(QStringLiteral("cn"));
    // The cn is added only where it differs: TREE with cn tree.example.test gives "TREE
    // (tree.example.test)", while LEGACY with cn legacy gives "LEGACY".
    combo.addItem(flat.compare(cn, Qt::CaseInsensitive) == 0 ? flat : flat + QStringLiteral(" (") + cn + QLatin1Char(')'));
  });
}

void FillTrustedDomainsCombo(const QString& server, QComboBox& combo, bool includeFirst) {
  combo.clear();
  qint32 count = 0;
  const QStringList names = trustedDomainNames(server, count);
  const HostContext& host = console().host;
  if (host.HostIsWin2000OrLater) {
    // Provisional: this bare name stays only if the primary domain read below turns out to be
    // another one.
    if (includeFirst && !names.isEmpty()) combo.addItem(names.front());
    const QString named = server.startsWith(QLatin1String("\\\\")) ? server : QStringLiteral("\\\\") + server;
    QString netbios, dns;
    if (!dirbridge::DsGetDomainTrustInfo(host.DirbridgeObject, named, dirbridge::DS_DOMAIN_PRIMARY, 1, netbios, dns))
      return;
    // The same domain would otherwise stand twice, as "CORP" and as "CORP (corp.example.test)";
    // the entry with the DNS name is the one kept.
    if (combo.count() > 0 && combo.itemText(0).compare(netbios, Qt::CaseInsensitive) == 0) combo.clear();
    combo.addItem(domainEntry(netbios, dns));
    const qint32 n = dirbridge::DsGetDomainTrustCount(host.DirbridgeObject, named, dirbridge::DS_DOMAIN_DIRECT_OUTBOUND);
    // Trusts are numbered from 1. A failure part way ends the fill but leaves the entries already
    // added.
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
    // Two entries can exist here only when includeFirst added the account domain; if the primary
    // domain has the same name, the second goes.
    if (combo.count() == 2 && combo.itemText(0) == names.at(1)) combo.removeItem(1);
  }
  // Trusted domains begin at index 2, behind the account and primary names, so a count of 2 means
  // there are none to add.
  if (count != 2)
    for (qsizetype i = 2; i < names.size(); ++i) combo.addItem(names.at(i));
}

QString GetStartupDomain() {
  const QString setting = console().settings.StartupDomain;
  if (!setting.isEmpty()) return setting;
  qint32 count = 0;
  const QStringList names = trustedDomainNames(GetLocalComputerName(), count);
  // Both the reported count and the list itself must reach 2 before at(1) is read, since an index
  // past the end is not allowed.
  return count < 2 || names.size() < 2 ? QString() : names.at(1);
}

}  // namespace modMain
