// The category and domain choosers: the category click lists the chosen
// category and sets the view type; the domain click makes a domain current
// and lists the category again; RefreshDomainList fills the domain chooser.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/core/texthelpers.h"
#include "console/directory/domainlookup.h"
#include "console/directory/domainmode.h"
#include "console/directory/trusts.h"
#include "console/main-window/categorytable.h"
#include "console/main-window/outree.h"
#include "console/main-window/viewchooser.h"
#include "platform/com/error.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

namespace com = platform::com;

namespace {

// The views listed by the categories "User Accounts" to "Organizational Units".
bool isObjectView(int viewType) { return viewType != 4 && viewType != 8; }

}  // namespace

void frmMain::ClickCompCategories() { lstCompCategories_Click(); }

// View type 256 belongs to the organizational units, where listing again means reopening the last
// container. The other views repeat the click on their category.
void frmMain::RefreshCurrentView() {
  if (ViewType != 256) {
    lstCompCategories_Click();
    return;
  }
  // A container whose node is gone from the tree (removed with its parent's
  // reload) cannot be listed again: the tree is built anew instead.
  if (tvMainNodes->find(LastContainerOpened)) tvMain_NodeClick(LastContainerOpened);
  else if (tvMainNodes->count() > 0) InitializeOUTree(modMain::GetCurrentDomainName());
}

// Lists the category through its table row. While listing_ is set, further clicks here and on the
// domain chooser are dropped, so one listing cannot start inside another. A text without a row,
// such as a heading, lists nothing and leaves ViewType as it was.
void frmMain::lstCompCategories_Click() {
  if (IgnoreCategoryClick || listing_) return;
  listing_ = true;
  if (QAction* report = menuItem(QStringLiteral("mnuReportExport")))
    report->setText(QStringLiteral("&Report On / Export Objects Currently Displayed"));
  setMultiSelect(true);

  if (const CategoryRow* row = categoryFor(lstCompCategories->currentText())) {
    const QString domain = modMain::GetCurrentDomainName();
    const bool singleComputer = !console().domain.SingleComputerDomain.isEmpty();
    switch (row->listing) {
      case Listing::ServersByType: ListServersByType(domain, row->serverBits); break;
      case Listing::CustomComputers: ListCustomComputers(); break;
      case Listing::ComputerAccountsByPath: ListComputerAccountsByPath(domain); break;
      case Listing::UserAccounts: singleComputer ? ListServerUsers(domain) : ListUserAccounts(domain); break;
      case Listing::GroupAccounts: singleComputer ? ListServerGroups(domain) : ListDomainGroups(domain); break;
      case Listing::MachineAccounts: RefreshMachineAccounts(domain); break;
      case Listing::Contacts: ListContacts(domain); break;
      case Listing::PublishedShares: ListPublishedShares(domain); break;
      case Listing::PublishedPrinters: ListPublishedPrinters(domain); break;
      case Listing::OrganizationalUnits: InitializeOUTree(domain); break;
    }
    if (row->markComputerKinds) MarkComputerKinds(domain);
    // Set once the listing has returned, so code that runs during the listing still sees the
    // previous view type.
    ViewType = row->viewType;
    AdjustToolbar();

    // A single computer's groups come from ListServerGroups, so adding a global group does not
    // apply. This follows AdjustToolbar so that its setting of the button is the last one.
    if (row->listing == Listing::GroupAccounts && singleComputer) {
      toolbarState.setEnabled(QStringLiteral("addglobalgroup"), false);
      if (console().settings.HideInactiveButtons) toolbarState.setVisible(QStringLiteral("addglobalgroup"), false);
    }
    if (isObjectView(row->viewType) && lstViewNetItems->count() > 0) {
      // Multiple selection is switched off for a moment so that choosing the first row leaves it
      // as the only one selected.
      setMultiSelect(false);
      selectItem(0);
      setMultiSelect(true);
    }
  }
  listing_ = false;
  Form_Resize();
}

void frmMain::lstDomains_Click() {
  if (IgnoreDomainClick || listing_) return;
  // Remembered before the category chooser is refilled below, because refilling can lose the
  // current entry.
  const QString category = lstCompCategories->currentText();
  if (lstDomains->currentText().isEmpty()) return;

  DomainContext& domain = console().domain;
  // In single-computer mode the domain is not selected again and the categories are not rebuilt;
  // only the listing is repeated.
  if (domain.SingleComputerDomain.isEmpty()) {
    domain.IsDomainSelected = modMain::SelectDomain(modMain::GetCurrentDomainName());
    lblDomain->setText(domain.IsDomainSelected ? QStringLiteral("Domain:") : QStringLiteral("Workgroup:"));
    const QString entry = lstDomains->currentText();
    // Adds the DNS name to the entry, so CORP becomes CORP followed by the name in parentheses.
    // The test for an opening parenthesis keeps a second click from adding it twice.
    if (!entry.contains(QLatin1Char('(')) && modMain::IsADDomainMode() && !domain.DomainCachingOn) {
      const QString name = modMain::GetCurrentDomainName();
      const QString dns = modMain::GetPDCDomainDNSName(modMain::GetDomainPDC(name));
      lstDomains->setItemText(lstDomains->currentIndex(), entry + QStringLiteral(" (") + dns + QLatin1Char(')'));
    }
    viewchooser::FillCategoryCombo(*lstCompCategories, console().ViewFlags, domain.IsDomainSelected,
                                   domain.ConsoleDomainType);
  }

  bool matched = false;
  for (int i = 0; i < lstCompCategories->count(); ++i) {
    if (lstCompCategories->itemText(i) != category) continue;
    lstCompCategories->setCurrentIndex(i);
    lstCompCategories_Click();
    matched = true;
  }
  // The remembered category may not be offered for the new domain. The second entry is then listed
  // instead, provided there is one.
  if (!matched && lstCompCategories->count() > 1) {
    lstCompCategories->setCurrentIndex(1);
    lstCompCategories_Click();
  }
  if (lstViewNetItems->count() > 0) selectItem(0);
}

QString frmMain::categoryText() const { return lstCompCategories->currentText(); }

QStringList frmMain::domainEntries() const {
  QStringList entries;
  for (int i = 0; i < lstDomains->count(); ++i) entries << lstDomains->itemText(i);
  return entries;
}

// Fills the chooser from one of four sources: the browse list, the cached domains, the trusts
// reported by Dirbridge, or the trusting domains on older hosts. Overwriting in place is used only
// for the browse list, since it needs ViewOnlyTrusted to be off; the other sources start from an
// emptied chooser.
void frmMain::RefreshDomainList(DomainListFill fill) {
  const Settings& settings = console().settings;
  const DomainContext& domain = console().domain;
  const bool overwrite = fill == DomainListFill::Overwrite && !settings.ViewOnlyTrusted;
  if (!overwrite) lstDomains->clear();
  int written = 0;
  // When overwriting, entries land in order of arrival. Otherwise each goes in after those that
  // sort equal or lower, ignoring case: beta added to ALPHA and GAMMA goes to position 1.
  const auto add = [this, overwrite, &written](const QString& entry) {
    if (overwrite) {
      if (written < lstDomains->count()) lstDomains->setItemText(written, entry);
      else lstDomains->addItem(entry);
      ++written;
      return;
    }
    // The chooser is sorted.
    int at = 0;
    while (at < lstDomains->count() && QString::compare(lstDomains->itemText(at), entry, Qt::CaseInsensitive) <= 0) ++at;
    lstDomains->insertItem(at, entry);
  };
  try {
    if (!settings.ViewOnlyTrusted) {
      QString name;
      // The last argument is 1 to start the enumeration and 0 to continue it. The name comes back
      // by reference and is cleared before each further call, so an old name cannot be added
      // twice.
      bool more = netx::EnumServers(NetX, QString(), name, 12, 1);
      if (!name.isEmpty()) add(name);
      while (more) {
        name.clear();
        more = netx::EnumServers(NetX, QString(), name, 12, 0);
        if (!name.isEmpty()) add(name);
      }
    } else if (domain.DomainCachingOn) {
      for (const QString& name : domain.CachedDomainNames) {
        const QString pdc = modMain::GetDomainPDC(name);
        const std::optional<QString> mode =
            domain.PDCModeCache ? domain.PDCModeCache->Item(QStringLiteral("PDC_") + modMain::NormalizeServerName(pdc)) : std::nullopt;
        if (!mode) break;  // a configured domain whose controller has no mode entry ends the list
        // Only controllers whose cached mode is 2 or 4 get the DNS name added; the others appear
        // by their short name.
        const bool withDns = *mode == QLatin1String("2") || *mode == QLatin1String("4");
        add(withDns ? name + QStringLiteral(" (") + modMain::GetPDCDomainDNSName(pdc) + QLatin1Char(')') : name);
      }
    } else if (console().host.HostIsWin2000OrLater) {
      const com::Object& dirbridge = console().host.DirbridgeObject;
      if (dirbridge.isNull()) throw com::Error::of(platform::E_POINTER, QStringLiteral("Dirbridge"));
      const QString startup = modMain::GetStartupDomain();
      const QString dc = dirbridge.call("DsGetFlatDCName", {QString(), startup}).toString();
      const auto trustEntry = [&](qint32 flags, qint32 index) {
        // The call writes its results into this list: element 3 returns the NetBIOS name and
        // element 4 the DNS name. An empty DNS name leaves the entry without parentheses.
        QVariantList args{dc, flags, index, QString(), QString(), 0, 0};
        dirbridge.call("DsGetDomainTrustInfo", args);
        const QString netbios = args.at(3).toString(), dns = args.at(4).toString();
        add(dns.isEmpty() ? netbios : netbios + QStringLiteral(" (") + dns + QLatin1Char(')'));
      };
      trustEntry(8, 1);
      // The count and the entries must be asked for with the same flag, 32, because the index runs
      // from 1 to that count.
      const qint32 count = dirbridge.call("DsGetDomainTrustCount", {dc, 32}).toInt();
      for (qint32 i = 1; i <= count; ++i) trustEntry(32, i);
    } else {
      const QString startup = modMain::GetStartupDomain();
      QString pdc;
      netx::EnumServers(NetX, startup, pdc, 8, 1);
      add(startup);
      QString trust;
      bool more = netx::EnumTrusting(NetX, QStringLiteral("\\\\") + pdc, trust, 1);
      // The last character of each trust name is cut off before it is added. The name is tested as
      // well as the result, so a single trust is not lost when the first call already reports no
      // more.
      if (more || !trust.isEmpty()) add(trust.left(trust.size() - 1));
      while (more) {
        trust.clear();
        more = netx::EnumTrusting(NetX, QStringLiteral("\\\\") + pdc, trust, 0);
        if (!trust.isEmpty()) add(trust.left(trust.size() - 1));
      }
    }
  } catch (const com::Error&) {
    // The first failing step ends the list; the entries added so far stay.
  }
}

// Entries are compared without their parenthesised suffix, so a plain domain name also finds an
// entry that carries a DNS name. If none matches, the first entry is chosen.
void frmMain::chooseStartupDomain(const QString& name) {
  if (lstDomains->count() > 0) {
    int chosen = 0;
    for (int i = 0; i < lstDomains->count(); ++i) {
      if (modMain::StripParenSuffix(lstDomains->itemText(i)) == name) {
        chosen = i;
        break;
      }
    }
    // Choosing the entry is the user's choice: the domain becomes current and
    // the category chooser is rebuilt for it.
    lstDomains->setCurrentIndex(chosen);
    lstDomains_Click();
  }
  // Comes after the domain click, which may have rebuilt the categories and restored an earlier
  // one, so the second entry ends up current.
  if (lstCompCategories->count() > 1) lstCompCategories->setCurrentIndex(1);
}
