// The computer account dialog: the NT way on the primary controller, the
// directory way in a container, and their failures.
#include "console/accounts/tests/toolstest.h"

#include "console/accounts/frmaddmachineaccounts.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/tests/mainwindowpeer.h"
#include "netcontrol/lanbridge.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

namespace com = platform::com;
namespace ui = platform::ui;
using test::ToolsTest;

// One directory domain with an organizational unit, and one NT 4 domain. The fault has a count of
// 1: the first NetUserAdd on NTPDC is refused and a repeat goes through, which the Retry test
// depends on.
const char* kWorld = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP", "user": "admin" },
  "domains": [
    { "netbios": "CORP", "dns": "corp.example.test", "dn": "DC=corp,DC=example,DC=test", "kind": "ad", "mode": 16,
      "controllers": ["DC1"], "policy": { "minPasswordLength": 8 },
      "directory": [ { "dn": "OU=Desks,DC=corp,DC=example,DC=test", "objectClass": ["top", "organizationalUnit"] } ] },
    { "netbios": "LEGACY", "kind": "nt4", "mode": 1, "controllers": ["NTPDC"], "policy": { "minPasswordLength": 8 } }
  ],
  "computers": [
    { "name": "ADMIN01", "domain": "CORP", "os": "5.1" },
    { "name": "DC1", "domain": "CORP", "os": "5.2" },
    { "name": "NTPDC", "domain": "LEGACY", "os": "4.0" }
  ],
  "faults": [ { "computer": "NTPDC", "call": "NetUserAdd", "code": 5, "count": 1 } ]
})";

const QString kDesks = QStringLiteral("LDAP://DC1/OU=Desks,DC=corp,DC=example,DC=test");

// The world is opened anew for each test, so the single fault is unspent at the start of both
// tests that need a refusal.
class MachineAccounts : public ToolsTest {
protected:
  void SetUp() override { open(kWorld); }
  // The domain is chosen before the dialog is built and initialised, because the dialog takes its
  // title and its way of creating accounts from it. This helper sets the NT way; tests of the
  // directory way call useDomain themselves with a DN.
  std::unique_ptr<frmAddMachineAccounts> opened(const QString& domain) {
    useDomain(domain, DomainType::NT4);
    auto d = std::make_unique<frmAddMachineAccounts>();
    d->InitForm();
    return d;
  }
  // Tests a guess by trying to change the password with it. A right guess has a side effect: the
  // account then has the new password, and the same guess would fail the next time.
  static bool passwordIs(const QString& server, const QString& account, const QString& password) {
    CLanbridgeCtrl net;
    return net.ChangeUserPassword(server, account, password, QStringLiteral("Other-pass-1"));
  }
};

TEST_F(MachineAccounts, NtWayCreatesATrustAccountWithARandomPassword) {
  // The first try meets the injected refusal; Retry keeps the dialog and the second OK creates.
  auto d = opened("LEGACY");
  EXPECT_EQ(d->windowTitle(), "Add Computer Account To LEGACY");
  EXPECT_TRUE(d->optBDC->isEnabled());
  d->txtAccountName->setText("pc01");
  // The answer is queued before the click, since the message comes up and is answered while the
  // click is still being handled.
  script->answer(ui::vbRetry);
  d->cmdOK->click();
  EXPECT_EQ(messages(), QStringList{"The computer account PC01 could not be added to LEGACY.  You may have insufficient "
                                    "rights to perform this operation."});
  EXPECT_EQ(d->result(), 0);
  d->optBDC->setChecked(true);
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  CLanbridgeCtrl net;
  // The typed pc01 becomes the account PC01$, in upper case with a dollar sign added. The flag
  // asked for goes with optBDC, chosen before the second OK; the Cancel test leaves that button
  // alone and asks for 4096.
  EXPECT_TRUE(net.IsFlagSet("\\\\NTPDC", "PC01$", 8192));
  // The password is not the name in lower case, and is long enough for the domain's policy.
  EXPECT_FALSE(passwordIs("\\\\NTPDC", "PC01$", "pc01"));
  // Two calls in a row must differ, which a password derived from fixed data would not. The 14
  // characters are well above the minimum of 8 in both domains' policies.
  const QString a = frmAddMachineAccounts::newAccountPassword(), b = frmAddMachineAccounts::newAccountPassword();
  EXPECT_NE(a, b);
  EXPECT_GE(a.size(), 14);
}

TEST_F(MachineAccounts, CancelAfterAFailureClosesTheDialog) {
  auto d = opened("LEGACY");
  d->txtAccountName->setText("pc02");
  script->answer(ui::vbCancel);
  d->cmdOK->click();
  EXPECT_EQ(d->result(), QDialog::Rejected);
  CLanbridgeCtrl net;
  EXPECT_FALSE(net.IsFlagSet("\\\\NTPDC", "PC02$", 4096));
}

TEST_F(MachineAccounts, DirectoryWayCreatesAComputerObjectInTheContainerShownAtOpening) {
  useDomain("CORP", DomainType::Native, "DC=corp,DC=example,DC=test");
  test::inside(window()).ViewType = 256;
  // View and container are set before InitForm, which is when the dialog takes note of where the
  // new object will go.
  test::inside(window()).LastContainerOpened = kDesks;
  frmAddMachineAccounts d;
  d.InitForm();
  EXPECT_FALSE(d.fraType->isEnabled());
  EXPECT_FALSE(d.optBDC->isEnabled());
  // The main window moves on to another container while the dialog is open. The object is still
  // looked up under Desks below, so a dialog that read the container at OK would fail here.
  test::inside(window()).LastContainerOpened = QStringLiteral("LDAP://DC1/CN=Users,DC=corp,DC=example,DC=test");
  // A name the account database refuses is said, and Retry keeps the dialog.
  d.txtAccountName->setText("Desk, 7");
  script->answer(ui::vbRetry);
  d.cmdOK->click();
  EXPECT_EQ(d.result(), 0);
  // A name with a character that means something at the start of a DN value is escaped in the relative name.
  d.txtAccountName->setText("#Desk7");
  // This answers the question about editing the new computer's information. The account exists by
  // then, so No still ends in Accepted.
  script->answer(ui::vbNo);
  d.cmdOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The doubled backslash is a single one in the path: a value that starts with # must be escaped
  // in a DN. The account name is no DN, so #Desk7 is stored there as #DESK7$, without the
  // backslash.
  const com::Object pc = platform::adsi::GetObject(QStringLiteral("LDAP://DC1/CN=\\#Desk7,OU=Desks,DC=corp,DC=example,DC=test"));
  EXPECT_EQ(pc.call("Get", {QStringLiteral("sAMAccountName")}).toString(), "#DESK7$");
  EXPECT_EQ(pc.call("Get", {QStringLiteral("userAccountControl")}).toInt(), 4128);
  EXPECT_EQ(messages(), (QStringList{"The computer account DESK, 7 could not be created in this OU or container.  You may have "
                                     "insufficient rights to perform this operation.",
                                     "Would you like to edit this computer's Active Directory Information?"}));
}

TEST_F(MachineAccounts, TheDirectoryWayWithoutAContainerFails) {
  useDomain("CORP", DomainType::Native, "DC=corp,DC=example,DC=test");
  auto d = std::make_unique<frmAddMachineAccounts>();
  d->InitForm();
  test::inside(window()).ViewType = 256;   // switched to the tree after the dialog opened
  d->txtAccountName->setText("pc03");
  script->answer(ui::vbCancel);
  d->cmdOK->click();
  EXPECT_EQ(messages(), QStringList{"The computer account PC03 could not be created in this OU or container.  You may have "
                                    "insufficient rights to perform this operation."});
}

TEST_F(MachineAccounts, AnEmptyNameIsRefused) {
  auto d = opened("LEGACY");
  d->cmdOK->click();
  EXPECT_EQ(messages(), QStringList{"You must type in a valid computer name."});
  // With the dollar sign added, 14 characters make an account name of 15.
  EXPECT_EQ(d->txtAccountName->maxLength(), 14);
}

}  // namespace
