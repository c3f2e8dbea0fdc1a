// The directory object listings: published printers, published file shares
// and contacts of an Active Directory domain, one procedure with four values
// per member.
#include "console/main-window/frmmain.h"

#include "console/directory/domainlookup.h"
#include "console/directory/directorysearch.h"
#include "console/main-window/imagelists.h"

// Fills the list from one search. filterAndAttributes starts with the ">" that closes the base and
// must ask for cn, distinguishedName and canonicalName in that order, because the row callback
// takes its values by position.
void frmMain::directoryListing(const QString& statusText, const QString& filterAndAttributes, int icon, const QString& countText,
                               const QString& DomainName) {
  int count = 0;
  beginListing(statusText + DomainName + QStringLiteral(".  Please wait..."));
  // Sorting is off while rows and columns are replaced, and is set up again on the first column
  // before the first record arrives.
  lstViewNetItems->setSorted(false);
  lstViewNetItems->clear();
  lstViewNetItems->setView(ListViewMode::Report);
  lstViewNetItems->clearColumns();
  addColumns({{"Active Directory Name", "Active Directory Name", 2505, 0.2618, ObjectKind::ad},
              {"Location", "Location", 5565, 0.5815, ObjectKind::orgunit}});
  lstViewNetItems->setSorted(true);
  lstViewNetItems->setSortKey(0);
  lstViewNetItems->setSortOrder(Qt::AscendingOrder);

  // Drops the first two characters of the controller's name, so "\\DC1" gives "DC1" for the path
  // that becomes each row's key.
  const QString server = modMain::GetCurrentDomainPDC().mid(2);
  directorysearch::run(directoryBase() + filterAndAttributes, [&](const QVariantList& v) {
    // Only rows the list accepts are counted, so a final text such as "12 printer(s)" tells how
    // many were added.
    if (lstViewNetItems->add({v.value(0).toString(), directorysearch::ldapPath(server, v.value(1).toString()), icon,
                              {directorysearch::locationText(v.value(2))}}))
      ++count;
  });

  endListing(QString::number(count) + countText);
}

void frmMain::ListPublishedPrinters(const QString& DomainName) {
  directoryListing(QStringLiteral("Listing printers from "),
                   QStringLiteral(">;(objectClass=printQueue);cn,distinguishedName,canonicalName;subtree"), ObjectKind::printer,
                   QStringLiteral(" printer(s)"), DomainName);
}

void frmMain::ListPublishedShares(const QString& DomainName) {
  directoryListing(QStringLiteral("Listing file shares from "),
                   QStringLiteral(">;(&(objectClass=volume)(objectCategory=Volume));cn,distinguishedName,canonicalName;subtree"),
                   ObjectKind::fileshare, QStringLiteral(" file share(s)"), DomainName);
}

// The class has to be tested beside the category, because user objects share the category person.
void frmMain::ListContacts(const QString& DomainName) {
  directoryListing(QStringLiteral("Listing contacts from "),
                   QStringLiteral(">;(&(objectClass=contact)(objectCategory=person));cn,distinguishedName,canonicalName;subtree"),
                   ObjectKind::contact, QStringLiteral(" contact(s)"), DomainName);
}
