// The Exchange 5.5 mailbox of a new user: the recipient as the Exchange
// directory keeps it, its owner's SID and rights, and a failure that takes
// the recipient back.
#include "console/accounts/tests/userdialogtest.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"

#include "platform/adsi/adsi.h"
#include "platform/adsi/exchange.h"
#include "platform/com/error.h"
#include "platform/fixtures/fixtures.h"
#include "platform/ui/script.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

namespace ui = platform::ui;
namespace com = platform::com;
namespace adsi = platform::adsi;

namespace {

const QString kRecipients = QStringLiteral("LDAP://EXSRV/cn=Recipients,OU=HQ,O=ACME");

// Turns on the creation of Exchange mailboxes for the site HQ of the organization ACME on EXSRV.
// These settings must agree with the LDAP paths the tests look up, since a recipient's place is
// built from the server, the site and the organization.
class ExchangeMailbox : public accountstest::UserDialogTest {
protected:
  void SetUp() override {
    open("users-ad.json");
    Settings& s = context().settings;
    s.CreateExchangeAccounts = true;
    s.ExchangeServer = QStringLiteral("EXSRV");
    s.ExchangeSite = QStringLiteral("HQ");
    s.ExchangeOrganization = QStringLiteral("ACME");
    s.ExchangeEmailDomain = QStringLiteral("acme.test");
    openDirectoryDomain();
  }
  // Creates the account through the dialog, answering Yes to the mailbox.
  QStringList create(const QString& name, const QString& fullName) {
    auto d = dialog(true);
    d->txtUserName->setText(name);
    d->txtFullName->setText(fullName);
    // Put in place before the click, because OK asks its questions while it runs.
    ui::Script script;
    // Answers in the order of the questions: Yes to the mailbox, No to editing the directory
    // information.
    script.answer(ui::vbYes).answer(ui::vbNo);
    d->cmdOK->click();
    QStringList texts;
    for (const ui::Shown& s : script.shown()) texts << s.text;
    return texts;
  }
  // Looks only in the Recipients container of the site HQ, whatever site the settings name at that
  // moment.
  static bool recipientExists(const QString& alias) {
    com::Object found;
    return adsi::TryGetObject(QStringLiteral("LDAP://EXSRV/cn=") + alias + QStringLiteral(",cn=Recipients,OU=HQ,O=ACME"), found) ==
           platform::S_OK;
  }
};

// Checks the three ties between mailbox and account: the addresses built from the account name,
// the account's SID stored on the recipient, and the access entry for the account.
TEST_F(ExchangeMailbox, ANewUserGetsARecipientTiedToItsAccount) {
  const QStringList shown = create(QStringLiteral("jroe"), QStringLiteral("Jane Roe"));
  // Exactly two boxes means that no error message came between the questions. Stopping here also
  // keeps the indexes below in range.
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0], QStringLiteral("Would you like to add this user to Microsoft Exchange?"));
  EXPECT_EQ(shown[1], QStringLiteral("Would you like to edit this user's Active Directory Information?"));

  // The object is found by the account name, cn=jroe in its path, although its cn attribute holds
  // the full name "Jane Roe".
  const com::Object r = adsi::GetObject(QStringLiteral("LDAP://EXSRV/cn=jroe,cn=Recipients,OU=HQ,O=ACME"));
  const auto get = [&](const char* name) { return r.call("Get", {QString::fromLatin1(name)}); };
  EXPECT_EQ(get("cn").toString(), QStringLiteral("Jane Roe"));
  EXPECT_EQ(get("uid").toString(), QStringLiteral("jroe"));
  EXPECT_EQ(get("mail").toString(), QStringLiteral("jroe@acme.test"));
  EXPECT_EQ(get("rfc822Mailbox").toString(), QStringLiteral("jroe@acme.test"));
  EXPECT_EQ(get("Home-MTA").toString(), QStringLiteral("cn=Microsoft MTA,cn=EXSRV,cn=Servers,cn=Configuration,ou=HQ,o=ACME"));
  EXPECT_EQ(get("Home-MDB").toString(), QStringLiteral("cn=Microsoft Private MDB,cn=EXSRV,cn=Servers,cn=Configuration,ou=HQ,o=ACME"));
  EXPECT_TRUE(get("MAPI-Recipient").toBool());
  const com::Object account = adsi::GetObject(QStringLiteral("WinNT://CORP/jroe,user"));
  // The SID is kept as text, two upper-case hex digits for each byte, so the account's binary
  // objectSid is converted the same way before comparing.
  EXPECT_EQ(get("Assoc-NT-Account").toString(),
            QString::fromLatin1(account.call("Get", {QStringLiteral("objectSid")}).toByteArray().toHex().toUpper()));
  std::vector<adsi::RecipientAce> acl;
  ASSERT_EQ(adsi::GetRecipientAcl(r.get("ADsPath").toString(), acl), platform::S_OK);
  // The whole list is compared, so an additional entry for another account would fail the test as
  // well.
  EXPECT_EQ(acl, (std::vector<adsi::RecipientAce>{{QStringLiteral("CORP\\jroe"), 0x1A, 0}}));

  // Without a full name the recipient is named by the account.
  create(QStringLiteral("kroe"), QString());
  EXPECT_EQ(adsi::GetObject(QStringLiteral("LDAP://EXSRV/cn=kroe,cn=Recipients,OU=HQ,O=ACME")).call("Get", {QStringLiteral("cn")}).toString(),
            QStringLiteral("kroe"));
}

// Goes through three failures: a descriptor write that fails after the recipient is made, a
// recipient name already in use, and a site the server does not have. In each the user account is
// created all the same and the dialog goes on to its last question.
TEST_F(ExchangeMailbox, AFailureLeavesNoHalfMadeMailboxAndNoOtherRecipientTouched) {
  QString error;
  // The fault is limited to one WriteDescriptor call on EXSRV, so it is used up by the first
  // creation and does not cause the later failures.
  ASSERT_TRUE(platform::fixtures::addFixture(
      QJsonObject{{"faults", QJsonArray{QJsonObject{{"computer", "EXSRV"}, {"call", "WriteDescriptor"}, {"code", 5}, {"count", 1}}}}},
      &error));
  QStringList shown = create(QStringLiteral("jroe"), QStringLiteral("Jane Roe"));
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[1], QStringLiteral("The user could not be added to Microsoft Exchange."));
  EXPECT_FALSE(recipientExists(QStringLiteral("jroe")));
  EXPECT_TRUE(listed(QStringLiteral("jroe")));   // the account itself stays

  // A recipient of the same name that was there is left as it was.
  shown = create(QStringLiteral("taken"), QStringLiteral("Second Taken"));
  // Cleaning up after a failure must remove only a recipient this creation made; the one found
  // here has to keep its own cn.
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[1], QStringLiteral("The user could not be added to Microsoft Exchange."));
  EXPECT_EQ(adsi::GetObject(QStringLiteral("LDAP://EXSRV/cn=taken,cn=Recipients,OU=HQ,O=ACME")).call("Get", {QStringLiteral("cn")}).toString(),
            QStringLiteral("Already Here"));

  // A site the server does not serve: nothing is made.
  context().settings.ExchangeSite = QStringLiteral("Elsewhere");
  shown = create(QStringLiteral("moe"), QString());
  ASSERT_EQ(shown.size(), 3);
  EXPECT_FALSE(recipientExists(QStringLiteral("moe")));
}

}  // namespace
