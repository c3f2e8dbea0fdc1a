// The Exchange 5.5 mailbox of a new user: a recipient in the site's
// recipients container, tied to the Windows account by its SID, and the
// account's mailbox rights on it. A failure on the way removes the recipient
// again, so that no half-made mailbox is left.
#include "console/accounts/frmuser.h"

#include "console/core/consolecontext.h"

#include "platform/adsi/adsi.h"
#include "platform/adsi/dn.h"
#include "platform/adsi/exchange.h"
#include "platform/com/error.h"

#include <QLineEdit>

namespace com = platform::com;
namespace adsi = platform::adsi;

namespace {

// Modify user attributes (0x2), send as (0x8) and receive as (0x10).
constexpr qint32 kMailboxRights = 0x1A;
constexpr qint32 kAccessAllowed = 0;

QString serverPart(const Settings& s) {
  return QStringLiteral(",cn=") + s.ExchangeServer + QStringLiteral(",cn=Servers,cn=Configuration,ou=") + s.ExchangeSite +
         QStringLiteral(",o=") + s.ExchangeOrganization;
}

}  // namespace

bool frmUser::CreateExchangeMailbox() {
  const Settings& s = console().settings;
  if (s.ExchangeServer.isEmpty() || s.ExchangeSite.isEmpty() || s.ExchangeOrganization.isEmpty() || s.ExchangeEmailDomain.isEmpty())
    return false;
  com::Object recipients;
  QString relativeName;
  bool created = false;   // only a recipient made here is taken back
  try {
    const QString alias = NTUser.get("Name").toString();
    const QString display = txtFullName->text().isEmpty() ? alias : txtFullName->text();
    const QString smtp = alias + QLatin1Char('@') + s.ExchangeEmailDomain;
    recipients = adsi::GetObject(QStringLiteral("LDAP://") + s.ExchangeServer + QStringLiteral("/cn=Recipients,OU=") +
                                 adsi::escapeDnValue(s.ExchangeSite) + QStringLiteral(",O=") + adsi::escapeDnValue(s.ExchangeOrganization));
    relativeName = QStringLiteral("cn=") + adsi::escapeDnValue(alias);
    com::Object mailbox = recipients.call("Create", {QStringLiteral("organizationalPerson"), relativeName}).value<com::Object>();
    const auto put = [&](const char* name, const QVariant& value) { mailbox.call("Put", {QString::fromLatin1(name), value}); };
    put("mailPreferenceOption", qint16(0));
    put("cn", display);
    put("uid", alias);
    put("Home-MTA", QStringLiteral("cn=Microsoft MTA") + serverPart(s));
    put("Home-MDB", QStringLiteral("cn=Microsoft Private MDB") + serverPart(s));
    put("mail", smtp);
    put("MAPI-Recipient", true);
    put("rfc822Mailbox", smtp);
    const com::Object account = adsi::GetObject(QStringLiteral("WinNT://") + DomainName + QLatin1Char('/') + alias + QStringLiteral(",user"));
    const QByteArray sid = account.call("Get", {QStringLiteral("objectSid")}).toByteArray();
    if (sid.isEmpty()) throw com::Error::of(platform::E_FAIL);
    put("Assoc-NT-Account", QString::fromLatin1(sid.toHex().toUpper()));
    mailbox.call("SetInfo");
    created = true;

    const QString path = mailbox.get("ADsPath").toString();
    std::vector<adsi::RecipientAce> acl;
    if (adsi::GetRecipientAcl(path, acl) != platform::S_OK) throw com::Error::of(platform::E_FAIL);
    acl.push_back({DomainName + QLatin1Char('\\') + alias, kMailboxRights, kAccessAllowed});
    if (adsi::SetRecipientAcl(path, acl) != platform::S_OK) throw com::Error::of(platform::E_FAIL);
    return true;
  } catch (const com::Error&) {
    if (created) {
      try {
        recipients.call("Delete", {QStringLiteral("organizationalPerson"), relativeName});
        recipients.call("SetInfo");
      } catch (const com::Error&) {
        // Not made, or already gone.
      }
    }
    return false;
  }
}
