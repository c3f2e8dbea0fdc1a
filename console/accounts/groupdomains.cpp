// The group dialog's domain list and candidate loader: which domains and
// computers are offered on the membership tab, and which of their accounts
// and groups may join the group, by domain mode, scope and trust.
#include "console/accounts/frmgroup.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/accountmessages.h"
#include "console/accounts/busypointer.h"
#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"
#include "console/core/texthelpers.h"
#include "console/directory/candidatelists.h"
#include "console/directory/domainlookup.h"
#include "console/directory/ntlists.h"
#include "console/main-window/frmmain.h"

#include "console/main-window/mainwindow.h"
#include "platform/adsi/adsi.h"
#include "platform/adsi/adspath.h"
#include "platform/com/error.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>

namespace com = platform::com;
namespace adsi = platform::adsi;

namespace {

const QString kAllKinds = QStringLiteral("User, Computer, Contact, and Group Accounts on ");

// While the candidates load: the busy pointer on the dialog and the list
// hidden; both undone however the load ends.
class CandidateLoad {
public:
  // The events are run so that the hidden list and the busy pointer appear before the queries
  // block the window.
  CandidateLoad(QWidget& dialog, AccountList& list) : busy_(dialog), list_(list) {
    list_.clear();
    list_.hide();
    QApplication::processEvents();
  }
  ~CandidateLoad() { list_.show(); }

private:
  BusyPointer busy_;
  AccountList& list_;
};

// A WinNT container of a domain or computer, filtered to groups; none when it cannot be bound.
com::Object groupContainer(const QString& path) {
  com::Object container;
  if (adsi::TryGetObject(path, container) != platform::S_OK) return {};
  try {
    // A container that refuses the filter is still returned, then unfiltered.
    container.put("Filter", QVariantList{QStringLiteral("group")});
  } catch (const com::Error&) {
  }
  return container;
}

}  // namespace

// Chooses the domains by the dialog's mode and the group's scope, selects the first and, in
// directory mode, looks up the trust of each. While FillingDomainList is set, lstDomains_Click
// returns at once, so the changes to the list made here start no candidate load.
void frmGroup::FillDomainList() {
  FillingDomainList = true;
  const qint32 type = DirectoryMode ? GroupType() : 0;
  // True when all of bit is already in type: type 2 passes for bit 2, but for bit 8 the union is
  // 10, which differs from 2. A type of 0, used outside directory mode, passes for none of the
  // scopes.
  const auto has = [type](qint32 bit) { return (type | bit) == type; };
  const QString mainEntry = console().domain.currentDomainEntry();
  const auto only = [this](const QString& entry) {
    lstDomains->clear();
    lstDomains->addItem(entry);
  };
  const auto trusted = [this] { modMain::FillTrustedDomainsCombo(ServerName_, *lstDomains, true); };
  const auto forest = [&] {
    only(mainEntry);
    modMain::FillForestDomainsCombo(*lstDomains, ServerName_, DomainDN);
  };
  if (!ComputerModeDomain.isEmpty()) {
    if (Islocal) trusted();
    else only(DomainName);
    // If the list came out empty and the current entry is no domain, the dialog's own name is
    // offered instead.
    if (lstDomains->count() == 0 && !CurrentEntryIsDomain) lstDomains->addItem(DomainName);
  } else if (DomainMode == DomainType::NT4) {
    if (Islocal) trusted();
    else only(DomainName);
  } else if (DomainMode == DomainType::Mixed) {
    if (has(adsi::ADS_GROUP_TYPE_GLOBAL_GROUP)) only(mainEntry);
    else if (has(adsi::ADS_GROUP_TYPE_UNIVERSAL_GROUP)) forest();
    else trusted();
  } else if (DomainMode == DomainType::Native) {
    // A global group gets the forest's domains in native mode only. For the foreign ones
    // lstDomains_Click offers it contacts alone.
    if (has(adsi::ADS_GROUP_TYPE_GLOBAL_GROUP) || has(adsi::ADS_GROUP_TYPE_UNIVERSAL_GROUP)) forest();
    else trusted();
  }
  if (lstDomains->count() > 0) lstDomains->setCurrentIndex(0);
  if (DirectoryMode) {
    // Row i describes entry i of the list, and lstDomains_Click passes the table to
    // IsForestTrustDomain, so it has to be rebuilt with the list. At least one row exists even
    // when the list is empty.
    DomainTrustTable.assign(size_t(std::max(1, lstDomains->count())), TrustInfo{});
    for (int i = 0; i < lstDomains->count(); ++i) {
      const QString name = modMain::StripParenSuffix(lstDomains->itemText(i)).toUpper();
      TrustInfo& record = DomainTrustTable[size_t(i)];
      if (name != DomainName.toUpper()) {
        modMain::GetDomainTrustInfo(name, record);
      } else {
        record.DomainName = name;
        record.DistinguishedName = modMain::GetPDCDomainDN(ServerName_);
      }
    }
  }
  FillingDomainList = false;
}

// Lists the accounts that may join the group from the chosen domain and sets the frame title to
// match. Computer mode and NT4 use the NT lists; Mixed and Native use the directory, except for a
// domain outside the forest, which a domain local group sees through the NT lists.
void frmGroup::lstDomains_Click() {
  if (FillingDomainList) return;
  QApplication::processEvents();
  CandidateLoad load(*this, *lvwUserAccounts);
  AccountList& list = *lvwUserAccounts;
  const QString shown = lstDomains->currentText();
  const QString entry = modMain::StripParenSuffix(shown);
  const qint32 type = DirectoryMode ? GroupType() : 0;
  const auto has = [type](qint32 bit) { return (type | bit) == type; };
  // The domain part of the candidates' paths: the chosen domain, or the
  // dialog's own domain path (a computer's included) for its own entry.
  const QString keyDomain = entry.compare(DomainName, Qt::CaseInsensitive) == 0 ? DomainPath : entry;
  bool failed = false;
  // The query has run before its result gets here, so one failure does not skip the later lists;
  // it is only remembered for the message at the end.
  const auto run = [&failed](bool ok) { failed = failed || !ok; };
  try {
    if (!ComputerModeDomain.isEmpty()) {
      QString server;
      com::Object container;
      if (entry != DomainName || ComputerModeDomain.isEmpty()) {
        // Another entry is a domain and is asked through its domain controller; the dialog's own
        // entry is the computer itself, addressed with two leading backslashes.
        server = modMain::GetDomainPDC(entry);
        container = groupContainer(adsi::winntPath({entry}));
      } else {
        server = QStringLiteral("\\\\") + DomainName;
        container = groupContainer(adsi::winntPath({ComputerModeDomain, entry}, QStringLiteral("computer")));
      }
      modMain::ListNTUsers(list, server, keyDomain);
      modMain::ListNTAuthorityIdentities(list, server);
      if (Islocal) modMain::ListNTGlobalGroups(list, container);
      fraUserAccounts->setTitle((Islocal ? QStringLiteral("User and Group Accounts on ") : QStringLiteral("User Accounts on ")) + shown);
      return;
    }
    const QString server = modMain::GetDomainPDC(entry);
    const bool own = entry.compare(DomainName, Qt::CaseInsensitive) == 0;
    const bool forest = modMain::IsForestTrustDomain(entry, DomainTrustTable);
    const auto winntListing = [&] {
      const com::Object container = groupContainer(adsi::winntPath({entry}));
      modMain::ListNTUsers(list, server, keyDomain);
      if (container) modMain::ListNTGlobalGroups(list, container);
    };
    const auto directoryListing = [&](qint32 groupsFor) {
      run(modMain::ListForestDomainGroups(list, server, groupsFor));
      run(modMain::ListDirectoryContacts(list, server));
      run(modMain::ListDirectoryComputers(list, server));
      run(modMain::ListDirectoryUsers(list, server));
    };
    if (DomainMode == DomainType::NT4) {
      const com::Object container = groupContainer(adsi::winntPath({entry}));
      modMain::ListNTUsers(list, server, keyDomain);
      if (Islocal && container) modMain::ListNTGlobalGroups(list, container);
      fraUserAccounts->setTitle((Islocal ? QStringLiteral("User and Group Accounts on ") : QStringLiteral("User Accounts on ")) + shown);
    } else if (DomainMode == DomainType::Mixed || DomainMode == DomainType::Native) {
      const bool native = DomainMode == DomainType::Native;
      if (own) {
        run(modMain::ListDirectoryUsers(list, server));
        run(modMain::ListNestableGroups(list, server, native, type));
        run(modMain::ListDirectoryContacts(list, server));
        run(modMain::ListDirectoryComputers(list, server));
        // For a global group in mixed mode this is false, and the title then names no groups.
        const bool groups = native || has(adsi::ADS_GROUP_TYPE_DOMAIN_LOCAL_GROUP) || has(adsi::ADS_GROUP_TYPE_UNIVERSAL_GROUP);
        fraUserAccounts->setTitle((groups ? kAllKinds : QStringLiteral("User, Computer, and Contact Accounts on ")) + shown);
      } else if (has(adsi::ADS_GROUP_TYPE_DOMAIN_LOCAL_GROUP)) {
        if (forest) {
          directoryListing(adsi::ADS_GROUP_TYPE_DOMAIN_LOCAL_GROUP);
          fraUserAccounts->setTitle(kAllKinds + shown);
        } else {
          winntListing();
          fraUserAccounts->setTitle(QStringLiteral("User and Group Accounts on ") + shown);
        }
      } else if (forest && native && has(adsi::ADS_GROUP_TYPE_GLOBAL_GROUP)) {
        // This case has to stay ahead of the general forest case, which would offer users,
        // computers and groups as well.
        run(modMain::ListDirectoryContacts(list, server));
        fraUserAccounts->setTitle(QStringLiteral("Contact Accounts on ") + shown);
      } else if (forest) {
        // A domain outside the forest matches no case unless the group is domain local: the list
        // then stays empty and the title unchanged.
        directoryListing(adsi::ADS_GROUP_TYPE_UNIVERSAL_GROUP);
        fraUserAccounts->setTitle(kAllKinds + shown);
      }
    }
  } catch (const com::Error&) {
    // An unexpected failure ends the load quietly; what was listed stays.
  }
  // Reached after a caught error too, so a failure noted before it is still reported. Computer
  // mode returns earlier and shows no message.
  if (failed)
    form::warn(QStringLiteral("All potential group members could not be listed.\r\n") + accountmessages::PartialQueryFailed());
}
