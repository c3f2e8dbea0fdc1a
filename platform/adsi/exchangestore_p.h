// Private to platform/adsi: the Exchange 5.5 directory of the world, in the
// provider's terms. The only code of the Exchange directory that runs SQL.
// Functions raise world::DbError when the store fails.
#pragma once

#include "platform/private.h"

#include <QString>

#include <vector>

namespace platform::adsi::exchangestore {

// The organization and site a computer's Exchange directory serves.
struct Site {
  QString server, organization, site;
};

struct Recipient {
  qint64 id = 0;
  QString alias, displayName, mail, ownerSid, homeMta, homeMdb, acl;
  qint64 mapiRecipient = 1, mailPreference = 0;
};

// False when the computer has no Exchange directory.
bool siteOf(const QString& server, Site& out);
bool find(const Site& site, const QString& alias, Recipient& out);
std::vector<Recipient> all(const Site& site);
// Adds a recipient; false (nothing added) when the alias is taken.
bool insert(const Site& site, Recipient& recipient);
void update(const Recipient& recipient);
// False when there is no such recipient.
bool remove(const Site& site, const QString& alias);

}  // namespace platform::adsi::exchangestore
