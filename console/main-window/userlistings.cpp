// User listings: the local users of one computer, the users of a domain (a
// directory search in an Active Directory domain, the control's user
// iterator on the controller of an NT 4 domain), and the removal of a
// user's Exchange 5.5 recipient before the account is deleted.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/directory/directorysearch.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/listingwalk.h"
#include "platform/adsi/dn.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

QString userCount(int count) { return QString::number(count) + QStringLiteral(" user(s)"); }

}  // namespace

void frmMain::ListServerUsers(const QString& ServerName) {
  beginListing(QStringLiteral("Listing users from ") + modMain::GetCurrentDomainName() + QStringLiteral(".  Please wait..."));
  // ListUserAccounts switches sorting on for a directory domain, so a listing that wants the order
  // of arrival has to switch it off again before it refills the list.
  lstViewNetItems->setSorted(false);
  lstViewNetItems->clear();
  lstViewNetItems->setView(ListViewMode::List);
  lstViewNetItems->clearColumns();
  DoEvents();

  const auto add = [&](const QString& name) {
    return lstViewNetItems->add({name, QStringLiteral("WinNT://") + ServerName + QLatin1Char('/') + name, ObjectKind::user, {}});
  };
  const listingwalk::Outcome walked =
      listingwalk::walk(netx::EnumUsers, NetX, QStringLiteral("\\\\") + ServerName, {}, add, [this] { doEventsPeriodically(); });

  endListing(userCount(walked.added));
}

// The controller and the search base come from the current domain; DomainName serves the wait text
// and the WinNT item paths. The two agree only when the caller passes the current domain's name.
void frmMain::ListUserAccounts(const QString& DomainName) {
  beginListing(QStringLiteral("Listing users from ") + DomainName + QStringLiteral(".  Please wait..."));
  lstViewNetItems->setSorted(false);
  lstViewNetItems->clear();
  int count = 0;

  if (modMain::IsADDomainMode()) {
    lstViewNetItems->setView(ListViewMode::Report);
    lstViewNetItems->clearColumns();
    addColumns({{"Security Name", "Security Name", 2000, 0.209, ObjectKind::nt},
                {"Active Directory Name", "Active Directory Name", 2505, 0.2618, ObjectKind::ad},
                {"Location", "Location", 4065, 0.4248, ObjectKind::orgunit}});
    lstViewNetItems->setSorted(true);
    lstViewNetItems->setSortKey(0);
    lstViewNetItems->setSortOrder(Qt::AscendingOrder);
    // The first two characters of the controller's name are its backslashes: \\DC1 gives DC1, the
    // form an LDAP path takes.
    const QString server = modMain::GetCurrentDomainPDC().mid(2);
    // directoryBase() opens the angle bracket and this text closes it, giving base, filter,
    // attributes and scope parted by semicolons. The callback reads each row by position in the
    // attribute list: 0 sAMAccountName, 1 cn, 2 distinguishedName, 4 canonicalName. Changing that
    // list means changing these indexes.
    directorysearch::run(directoryBase() +
                             QStringLiteral(">;(&(objectClass=user)(objectCategory=person));sAMAccountName,cn,distinguishedName,"
                                            "adsPath,canonicalName;subtree"),
                         [&](const QVariantList& v) {
                           const QString sam = v.value(0).toString();
                           // Account names ending in $, such as those of domain trusts, are stored
                           // as users too; they are neither listed nor counted.
                           if (sam.endsWith(QLatin1Char('$'))) return;
                           if (lstViewNetItems->add({sam, directorysearch::ldapPath(server, v.value(2).toString()), ObjectKind::user,
                                                     {v.value(1).toString(), directorysearch::locationText(v.value(4))}}))
                             ++count;
                         });
  } else {
    lstViewNetItems->setView(ListViewMode::List);
    lstViewNetItems->clearColumns();
    DoEvents();
    const auto add = [&](const QString& name) {
      return lstViewNetItems->add({name, QStringLiteral("WinNT://") + DomainName + QLatin1Char('/') + name, ObjectKind::user, {}});
    };
    count = listingwalk::walk(netx::EnumUsers, NetX, modMain::GetCurrentDomainPDC(), {}, add,
                              [this] { doEventsPeriodically(); })
                .added;
  }

  endListing(userCount(count));
}

// Returns the search base with its opening bracket only; the caller adds the closing one. In
// single-OU mode OUPath is taken as it stands, otherwise the base is the current domain's DN on
// its controller.
QString frmMain::directoryBase() const {
  if (modMain::IsSingleOUMode()) return QStringLiteral("<") + console().settings.OUPath;
  return QStringLiteral("<") + directorysearch::ldapPath(modMain::GetCurrentDomainPDC().mid(2), console().domain.CurrentDomainDN);
}

// Binds to the site's Recipients container over LDAP and deletes the entry there. An automation
// error at the bind, the delete or SetInfo ends in false, so the caller learns of a failure but
// not of its cause.
bool frmMain::DeleteExchangeRecipient(const QString& UserName) {
  const Settings& s = console().settings;
  try {
    const com::Object recipients = com::GetObject(QStringLiteral("LDAP://") + s.ExchangeServer + QStringLiteral("/cn=Recipients,OU=") +
                                                  s.ExchangeSite + QStringLiteral(",O=") + s.ExchangeOrganization);
    // Escaping keeps a comma in the name from being read as the start of another DN part.
    recipients.call("Delete", {QStringLiteral("organizationalPerson"), QStringLiteral("cn=") + platform::adsi::escapeDnValue(UserName)});
    recipients.call("SetInfo");
    return true;
  } catch (const com::Error&) {
    return false;  // no Exchange server, no such recipient, no rights
  }
}

// The result is about the account alone; what DeleteExchangeRecipient returns is not passed on.
bool frmMain::deleteListedUser(const QString& UserName) {
  bool deleted = false;
  try {
    deleted = netx::DeleteUser(NetX, modMain::GetCurrentDomainPDC(), UserName);
  } catch (const com::Error&) {
    deleted = false;
  }
  // The mailbox goes only with the account: a user whose deletion failed keeps it.
  const Settings& s = console().settings;
  if (deleted && s.CreateExchangeAccounts && s.DeleteExchangeAccounts && !console().domain.SingleComputerMode)
    DeleteExchangeRecipient(UserName);
  return deleted;
}
