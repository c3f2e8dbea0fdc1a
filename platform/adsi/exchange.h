// The Exchange 5.5 directory that the LDAP provider serves for the world's
// Exchange servers: "LDAP://<server>/cn=Recipients,OU=<site>,O=<organization>"
// binds the recipients container of the server's site (a server that runs no
// Exchange directory, or another site or organization, answers as no
// directory server or no such object); its children are the mailbox
// recipients, class "organizationalPerson", named "cn=" + alias, with the
// attributes "cn" (display name), "uid" (alias), "mail" and "rfc822Mailbox",
// "Home-MTA", "Home-MDB", "MAPI-Recipient", "mailPreferenceOption" and
// "Assoc-NT-Account" (the owner's SID, hexadecimal text of its binary form).
//
// A recipient's access list is read and written here, as the outside
// security-descriptor classes do for a directory object.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

#include <vector>

namespace platform::adsi {

// One entry of a recipient's access list.
struct CORVANA_PLATFORM_EXPORT RecipientAce {
  QString trustee;        // "DOMAIN\name"
  qint32 accessMask = 0;  // 0x2 modify user attributes, 0x8 send as, 0x10 receive as
  qint32 aceType = 0;     // 0 allowed, 1 denied
  bool operator==(const RecipientAce&) const = default;
};

// S_OK and the entries of the recipient at adsPath; the bind errors of
// GetObject, or HRESULT_NO_SUCH_OBJECT.
CORVANA_PLATFORM_EXPORT HRESULT GetRecipientAcl(const QString& adsPath, std::vector<RecipientAce>& out);
// Replaces the recipient's access list.
CORVANA_PLATFORM_EXPORT HRESULT SetRecipientAcl(const QString& adsPath, const std::vector<RecipientAce>& aces);

}  // namespace platform::adsi
