// Automatic domain configuration: the domain configuration dialog's list
// rebuilt from the network (the start-up domain and the domains that trust
// it), everything looked up live.
#include "console/core/consolecontext.h"
#include "console/core/ostests.h"
#include "console/directory/domainlookup.h"
#include "console/directory/domainmode.h"
#include "console/directory/domainsfile.h"
#include "console/directory/frmdomainconfig.h"
#include "console/directory/listitems.h"
#include "console/directory/outsidecalls.h"
#include "console/directory/trusts.h"

#include "platform/ui/ui.h"

#include <QApplication>
#include <QRadioButton>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace ui = platform::ui;

namespace {

// This text stands in the DNS or distinguished name column when the look-up for a directory domain
// came back empty.
const QString kMissing = QStringLiteral("???");

struct AutoRow {
  QString name, controller, dns, dn, mode;
};

}  // namespace

// Wraps the rebuild in a locked dialog. The caching choice is noted before the options are
// disabled and put back only after AutoConfigureDomains returns, and the locks are undone whether
// the rebuild succeeded or gave up early.
void frmDomainConfig::cmdAutoConfig_Click() {
  if (ui::MsgBox(QStringLiteral("This operation may take a few minutes, especially if you have many domains.  Click "
                                "'Yes' to begin, 'No' to cancel."),
                 ui::vbExclamation | ui::vbYesNo) != ui::vbYes)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  const int caching = optDomainCaching[0]->isChecked() ? 0 : 1;
  setButtonsEnabled(false);
  cmdClose->setEnabled(false);   // closing would save a list that is being rebuilt
  DisableCachingOptions();
  AutoConfigureDomains();
  EnableCachingOptions();
  setButtonsEnabled(true);
  cmdClose->setEnabled(true);
  optDomainCaching[caching]->setChecked(true);
  // Called directly so that the handler runs for the restored choice whatever setChecked triggers.
  // By now AutoConfigureDomains has set IgnoreCachingClick back to false on both of its ways out.
  optDomainCaching_Click(caching);
  if (lvwDomainInfo->topLevelItemCount() > 0) selectRow(lvwDomainInfo->topLevelItem(0));
  QApplication::restoreOverrideCursor();
  QCoreApplication::processEvents();
}

// Works in two phases: first every domain is looked up into rows, then the visible list is
// replaced in one go. Each return has to reset IgnoreCachingClick.
void frmDomainConfig::AutoConfigureDomains() {
  const HostContext& host = console().host;
  IgnoreCachingClick = true;
  bool missing = false;
  const QString startup = modMain::GetStartupDomain();
  QString answer;
  if (host.HostIsWin2000OrLater)
    answer = dirbridge::DsGetFlatDCName(host.DirbridgeObject, QString(), startup);
  else
    lanbridge::EnumServers(startup, answer, 8, 1);
  if (answer.isEmpty()) {
    ui::MsgBox(QStringLiteral("The domain controller for your default domain could not be determined.  It is very "
                              "likely that your default domain is misspelled - please check your default domain and "
                              "try this operation again."),
               ui::vbExclamation);
    IgnoreCachingClick = false;
    return;   // the configured domains stay as they were
  }

  // Collected apart from the list widget, so that the old entries stay visible during the slow
  // look-ups.
  std::vector<AutoRow> rows;
  // A row filled by its mode; the names are asked only for directory domains.
  const auto addRow = [&](const QString& name, const QString& controller, qint32 code,
                          const std::function<QString()>& dns, const std::function<QString()>& dn) {
    AutoRow row{name, controller, {}, {}, domainModeText(code)};
    if (code != DomainModeCode::NT4 && !row.mode.isEmpty()) {
      row.dns = dns();
      row.dn = dn();
      for (QString* value : {&row.dns, &row.dn})
        if (value->isEmpty()) {
          *value = kMissing;
          missing = true;
        }
    }
    rows.push_back(row);
    // Lets the window repaint between slow look-ups. Clicks are delivered here too, which is why
    // the caller disables the buttons first.
    QCoreApplication::processEvents();
  };

  const QString pdc = modMain::NormalizeServerName(answer);
  addRow(startup, pdc, RetrieveDomainMode(pdc), [&] { return QueryPDCDomainDNSName(pdc); },
         [&] { return QueryPDCDomainDN(pdc); });
  if (host.HostIsWin2000OrLater) {
    // Trusts are numbered from 1 to n. One whose NetBIOS name stays empty is skipped, but one
    // without a controller still gets a row.
    const qint32 n = dirbridge::DsGetDomainTrustCount(host.DirbridgeObject, pdc, dirbridge::DS_DOMAIN_DIRECT_INBOUND);
    for (qint32 i = 1; i <= n; ++i) {
      QString netbios, dns;
      dirbridge::DsGetDomainTrustInfo(host.DirbridgeObject, pdc, dirbridge::DS_DOMAIN_DIRECT_INBOUND, i, netbios, dns);
      if (netbios.isEmpty()) continue;
      const QString controller = QueryDomainPDC(netbios);
      // The lambdas refer to locals of this turn. That holds because addRow calls them before it
      // returns and keeps only their answers.
      addRow(netbios, controller, RetrieveDomainMode(controller), [&] { return dns; },
             [&] { return QueryPDCDomainDN(controller); });
    }
  } else {
    QString trust;
    bool more = lanbridge::EnumTrusting(pdc, trust, 1);
    // The first call passes 1, later ones 0. A name is handled even when its call answers that no
    // more follow: "A$" with true, then "B$" with false, gives both A and B.
    for (bool first = true; first || more; first = false) {
      if (!first) {
        trust.clear();
        more = lanbridge::EnumTrusting(pdc, trust, 0);
      }
      if (trust.isEmpty()) continue;
      // The last character is not part of the domain name: "SALES$" gives "SALES".
      const QString name = trust.chopped(1);
      const QString controller = QueryDomainPDC(name);
      if (controller.isEmpty()) continue;
      addRow(name, controller, RetrieveDomainMode(controller), [&] { return QueryPDCDomainDNSName(controller); },
             [&] { return QueryPDCDomainDN(controller); });
    }
  }

  lvwDomainInfo->clear();
  for (const AutoRow& row : rows)
    listitems::Add(*lvwDomainInfo, {QStringLiteral("DOMAIN_") + row.name, row.name, QStringLiteral("domain"),
                                    {row.controller, row.dns, row.dn, row.mode}});
  changed_ = true;
  IgnoreCachingClick = false;
  if (missing)
    ui::MsgBox(QStringLiteral("Not all information could be determined for one or more Microsoft Windows 2000/2003 "
                              "domains.  This may be because you have insufficient rights to obtain the information.  "
                              "Please review all domains, and if information is missing (e.g. ?\?\?), contact a network "
                              "administrator to determine the appropriate values."),
               ui::vbExclamation);
}

// This and the next two go straight to the live look-ups, so the rebuild gets controllers and
// names from the network even while the domain cache is on.
QString frmDomainConfig::QueryDomainPDC(const QString& domain) { return modMain::queryLiveDomainPDC(domain); }

QString frmDomainConfig::QueryPDCDomainDN(const QString& controller) { return modMain::queryLiveDomainDN(controller); }

QString frmDomainConfig::QueryPDCDomainDNSName(const QString& controller) {
  return modMain::queryLiveDomainDNSName(controller);
}

// The tests run from cheapest to most specific, and the mode itself is asked last. A controller
// that yields no distinguished name counts as NT 4, so addRow does not ask for its names.
qint32 frmDomainConfig::RetrieveDomainMode(const QString& controller) {
  if (controller.isEmpty()) return DomainModeCode::None;   // nothing to ask: no mode rather than this machine's
  if (!modMain::IsRemoteMachineWin2000OrLater(controller)) return DomainModeCode::NT4;
  if (QueryPDCDomainDN(controller).isEmpty()) return DomainModeCode::NT4;
  return modMain::QueryDomainModeCode(controller);
}
