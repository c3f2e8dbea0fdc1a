// The account policy dialog on a small world: what it shows of the stored
// policy, what OK writes back, and refusals.
#include "console/accounts/tests/toolstest.h"

#include "console/directory/domainlookup.h"

#include "console/accounts/accountnetx.h"
#include "console/accounts/frmaccountmodals.h"
#include "console/accounts/policyvalues.h"
#include "console/main-window/netx.h"

#include "platform/com/error.h"
#include "platform/runtime/locale.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

using test::ToolsTest;

// CORP keeps 90 s as its observation window, 45 days as maximum age and a
// history of 5; LEGACY's passwords never expire and it has no lockout.
const char* kWorld = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP", "user": "admin" },
  "domains": [
    { "netbios": "CORP", "dns": "corp.example.test", "dn": "DC=corp,DC=example,DC=test", "kind": "ad", "mode": 16,
      "controllers": ["DC1"],
      "policy": { "minPasswordLength": 6, "maxPasswordAge": 3888000, "minPasswordAge": 129600, "passwordHistory": 5,
                  "forceLogoff": 3600, "lockoutDuration": 600, "lockoutWindow": 90, "lockoutThreshold": 4 },
      "accounts": [ { "name": "alice", "flags": 513 } ] },
    { "netbios": "LEGACY", "kind": "nt4", "mode": 1, "controllers": ["NTPDC"],
      "policy": { "minPasswordLength": 0, "maxPasswordAge": 4294967295, "minPasswordAge": 0, "passwordHistory": 0,
                  "lockoutDuration": 1800, "lockoutWindow": 900, "lockoutThreshold": 0 } }
  ],
  "computers": [
    { "name": "ADMIN01", "domain": "CORP", "os": "5.1" },
    { "name": "DC1", "domain": "CORP", "os": "5.2" },
    { "name": "NTPDC", "domain": "LEGACY", "os": "4.0" }
  ]
})";

// The server hands out the account policy in two halves, each with its own call; this keeps them
// together for the checks.
struct Policy {
  accountnetx::PasswordPolicy password;
  accountnetx::LockoutPolicy lockout;
};

// Asks the server instead of the dialog, so the tests see what was really stored. The checks are
// EXPECT because the framework's ASSERT macros can't be used in a function that returns a value.
Policy storedPolicy(const QString& server) {
  Policy p;
  EXPECT_TRUE(accountnetx::GetAccountPolicy1(server, p.password));
  EXPECT_TRUE(accountnetx::GetAccountPolicy2(server, p.lockout));
  return p;
}

class PolicyDialog : public ToolsTest {
protected:
  // The locale is fixed first because the boxes' texts depend on it: the tests expect a point in
  // 1.5.
  void SetUp() override {
    platform::runtime::setLocale(QStringLiteral("en-US"));
    open(kWorld);
  }
  std::unique_ptr<frmAccountModals> opened(const QString& domain) {
    useDomain(domain, domain == "CORP" ? DomainType::Native : DomainType::NT4, domain == "CORP" ? "DC=corp,DC=example,DC=test" : "");
    auto dlg = std::make_unique<frmAccountModals>();
    EXPECT_TRUE(dlg->InitForm());
    return dlg;
  }
  // Lists and boxes are numbered separately. Lists 0 to 5 are lockout, lockout duration, history,
  // maximum age, minimum age and blank passwords allowed; boxes 0 to 6 are bad attempts, window,
  // duration, maximum age, history, minimum age and minimum length. List 3 thus governs box 3, but
  // list 2 governs box 4.
  static QString list(frmAccountModals& d, int i) { return d.lblSecList[i]->currentText(); }
  static QString box(frmAccountModals& d, int i) { return d.txtSecText[i]->text(); }
  // Selecting the text from code is not a user's choice to Qt, so the click handler is called by
  // hand to run the form's rules.
  static void choose(frmAccountModals& d, int i, const QString& choice) {
    d.lblSecList[i]->setCurrentText(choice);
    d.lblSecList_Click(i);
  }
};

TEST_F(PolicyDialog, ShowsTheStoredPolicyInMinutesAndDays) {
  auto d = opened("CORP");
  EXPECT_EQ(d->windowTitle(), "Account Lockout / Password Policy - CORP");
  EXPECT_EQ(d->lblSecPrompt[7]->text(), "Should CORP maintain a list of passwords?");
  EXPECT_EQ(d->targetServer(), "\\\\DC1");
  // List 5 runs opposite to the value it stands for: a minimum length of 6 gives No, and a length
  // of 0 gives Yes.
  const QStringList lists{list(*d, 0), list(*d, 1), list(*d, 2), list(*d, 3), list(*d, 4), list(*d, 5)};
  EXPECT_EQ(lists, (QStringList{"Yes", "Yes", "Yes", "Yes", "Yes", "No"}));
  // Seconds are divided by the unit of the box: 90 / 60 is 1.5 minutes, 3888000 / 86400 is 45 days
  // and 129600 / 86400 is 1.5 days.
  const QStringList boxes{box(*d, 0), box(*d, 1), box(*d, 2), box(*d, 3), box(*d, 4), box(*d, 5), box(*d, 6)};
  EXPECT_EQ(boxes, (QStringList{"4", "1.5", "10", "45", "5", "1.5", "6"}));
}

// OK converts the texts in the boxes back to seconds, rounding to whole minutes or days first. An
// untouched dialog can therefore change the policy: a window of 90 seconds is shown as 1.5 and
// stored as 120.
TEST_F(PolicyDialog, OkWithoutChangesWritesBackTheRoundedValues) {
  auto d = opened("CORP");
  d->cmdOK->click();
  EXPECT_TRUE(messages().isEmpty());
  const Policy p = storedPolicy("\\\\DC1");
  EXPECT_EQ(p.lockout.ResetLockout, 120);     // 1.5 minutes rounds to 2
  EXPECT_EQ(p.lockout.LockoutSecs, 600);
  EXPECT_EQ(p.lockout.NumBadAttempts, 4);
  EXPECT_EQ(p.password.MaxPassAge, 45 * 86400);
  EXPECT_EQ(p.password.MinPassAge, 2 * 86400);  // 1.5 days rounds to the even 2
  // The grace period is in none of the boxes, so the write has to carry along the value that was
  // read.
  EXPECT_EQ(p.password.LogoffGracePeriod, 3600);
  EXPECT_EQ(p.password.PassHistory, 5);
  EXPECT_EQ(p.password.MinPassLength, 6);
}

TEST_F(PolicyDialog, NeverAndOffAreShownDisabledAndWrittenAsTheirValues) {
  auto d = opened("LEGACY");
  EXPECT_EQ(list(*d, 3), "No");
  EXPECT_FALSE(d->txtSecText[3]->isEnabled());
  EXPECT_EQ(list(*d, 0), "No");
  // Index -1 means that no item is selected: without a lockout, its duration is neither Yes nor
  // No.
  EXPECT_EQ(d->lblSecList[1]->currentIndex(), -1);
  EXPECT_FALSE(d->lblSecList[1]->isEnabled());
  for (int b : {0, 1, 2}) EXPECT_TRUE(box(*d, b).isEmpty()) << b;
  EXPECT_EQ(list(*d, 5), "Yes");
  d->cmdOK->click();
  const Policy p = storedPolicy("\\\\NTPDC");
  // The stored 4294967295 has all 32 bits set, which is -1 in a signed field. It means that
  // passwords never expire and must not be taken for a number of days.
  EXPECT_EQ(p.password.MaxPassAge, -1);
  EXPECT_EQ(p.lockout.NumBadAttempts, 0);
  // The window and duration boxes were empty, yet the values read at opening are kept and not
  // replaced by 0.
  EXPECT_EQ(p.lockout.ResetLockout, 900);
  EXPECT_EQ(p.lockout.LockoutSecs, 1800);
  EXPECT_EQ(p.password.MinPassLength, 0);
}

TEST_F(PolicyDialog, ChangeRulesFillTheDefaults) {
  auto d = opened("LEGACY");
  choose(*d, 0, "Yes");
  EXPECT_EQ(box(*d, 0), "7");
  EXPECT_EQ(box(*d, 1), "15");          // the window read, in minutes
  EXPECT_EQ(list(*d, 1), "Yes");        // the duration read is not 0
  EXPECT_EQ(box(*d, 2), "30");
  choose(*d, 3, "Yes");
  EXPECT_EQ(box(*d, 3), "45");
  choose(*d, 2, "Yes");
  EXPECT_EQ(box(*d, 4), "3");
  choose(*d, 4, "Yes");
  EXPECT_EQ(box(*d, 5), "7");
  choose(*d, 5, "No");
  EXPECT_EQ(box(*d, 6), "8");
  // Choosing Yes again puts in the default of 60 minutes over the 30 that came from the server,
  // hence the 3600 seconds stored at the end.
  choose(*d, 1, "Yes");
  EXPECT_EQ(box(*d, 2), "60");
  choose(*d, 3, "No");
  EXPECT_FALSE(d->txtSecText[3]->isEnabled());
  EXPECT_TRUE(box(*d, 3).isEmpty());
  EXPECT_EQ(box(*d, 4), "3");           // the history keeps its state
  d->cmdOK->click();
  const Policy p = storedPolicy("\\\\NTPDC");
  EXPECT_EQ(p.lockout.NumBadAttempts, 7);
  EXPECT_EQ(p.lockout.ResetLockout, 900);
  EXPECT_EQ(p.lockout.LockoutSecs, 3600);
  EXPECT_EQ(p.password.MaxPassAge, -1);
  EXPECT_EQ(p.password.PassHistory, 3);
  EXPECT_EQ(p.password.MinPassAge, 7 * 86400);
  EXPECT_EQ(p.password.MinPassLength, 8);
}

TEST_F(PolicyDialog, EntriesThatAreNoStorableNumberAreRefusedAndNothingIsWritten) {
  const char* entries[] = {"", "abc", "-3", "99999", "1e12"};
  for (const char* entry : entries) {
    auto d = opened("CORP");
    // Starts a new message list, so that the count of 1 below covers this entry alone.
    newScript();
    // 99999 days does not fit in seconds; the others are no count at all.
    const int boxIndex = QByteArray(entry) == "99999" ? 3 : 0;
    d->txtSecText[boxIndex]->setText(QString::fromLatin1(entry));
    // A valid change next to the bad one: had OK written anything before refusing, the stored
    // minimum length would be 9 and not 6.
    d->txtSecText[6]->setText("9");
    d->cmdOK->click();
    ASSERT_EQ(messages().size(), 1) << entry;
    EXPECT_TRUE(messages()[0].contains("is not a number that the account policy can hold")) << entry;
    EXPECT_EQ(d->result(), 0) << entry;
    EXPECT_EQ(storedPolicy("\\\\DC1").password.MinPassLength, 6) << entry;
  }
}

TEST_F(PolicyDialog, RefusedWritesAreToldAndKeepTheDialogOpen) {
  auto d = opened("CORP");
  // A history of 30 is more than the server keeps: the lockout part is
  // written, the password part refused, and the user is told which.
  d->txtSecText[4]->setText("30");
  d->txtSecText[0]->setText("9");
  // The two halves are written one after the other, lockout first, and a refusal of the second
  // does not undo the first. So 9 attempts are stored while the history stays at 5.
  d->cmdOK->click();
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].startsWith("The account lockout policy was saved, but the password policy could not be written to \\\\DC1"));
  EXPECT_EQ(d->result(), 0);
  const Policy p = storedPolicy("\\\\DC1");
  EXPECT_EQ(p.lockout.NumBadAttempts, 9);
  EXPECT_EQ(p.password.PassHistory, 5);
}

// Halves go to the even neighbour in both directions: 45.5 days shows as 46 but 44.5 as 44, and
// 2.5 minutes is stored as 2 * 60 = 120.
TEST(PolicyValues, Conversions) {
  platform::runtime::setLocale(QStringLiteral("en-US"));
  EXPECT_EQ(policyvalues::shown(90, 60), "1.5");
  EXPECT_EQ(policyvalues::shownWhole(45 * 86400 + 43200, 86400), "46");  // 45.5 days: halves to the even 46
  EXPECT_EQ(policyvalues::shownWhole(44 * 86400 + 43200, 86400), "44");
  EXPECT_EQ(policyvalues::stored("2.5", 60), 120);
  // The comma is the grouping sign of en-US; this test has no fixture, so it sets that locale
  // itself.
  EXPECT_EQ(policyvalues::stored("1,000", 1), 1000);
  // The limit is a signed 32-bit count of seconds, 2147483647. 24855 days make 2147472000 and fit,
  // one day more makes 2147558400 and does not. It applies to the product, so 24855 with a unit of
  // 1 is fine too.
  EXPECT_EQ(policyvalues::stored("24856", 86400), std::nullopt);  // past 2^31 seconds
  EXPECT_EQ(policyvalues::stored("24855", 86400), 24855 * 86400);
  EXPECT_EQ(policyvalues::stored("24855", 1), 24855);
  EXPECT_EQ(policyvalues::stored("x", 1), std::nullopt);
}

// Without a control, the account dialogs' calls and the main window's raise
// the same error instead of answering as if the control had said no.
TEST_F(PolicyDialog, CallsWithoutAControlRaiseAnError) {
  context().host.NetX = platform::com::Object();
  // Turns the outcome of a call into a number to compare: the error's own number, or S_OK when the
  // call returned without raising. Other exception types pass through and fail the test.
  const auto raised = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const platform::com::Error& e) {
      return e.number;
    }
    return platform::S_OK;
  };
  accountnetx::PasswordPolicy p;
  EXPECT_EQ(raised([&] { accountnetx::GetAccountPolicy1("\\\\DC1", p); }), platform::E_POINTER);
  EXPECT_EQ(raised([&] { accountnetx::SetLogonHours("\\\\DC1", "alice", QByteArray(21, '\xff')); }), platform::E_POINTER);
  // netx is handed the control as an argument, while the accountnetx calls find it themselves;
  // both ways must end in the same error.
  EXPECT_EQ(raised([&] { netx::DeleteUser(context().host.NetX, "\\\\DC1", "alice"); }), platform::E_POINTER);
}

}  // namespace

namespace {

// Every prompt of the policy dialog is shown whole once the dialog is up.
TEST_F(PolicyDialog, EveryPromptFitsTheDialog) {
  // Both domains are tried because a prompt can contain the domain's name, which changes its
  // width.
  for (const char* domain : {"CORP", "LEGACY"}) {
    auto d = opened(domain);
    d->show();
    // The layout gives the labels their final widths only once the dialog is shown and its events
    // are handled; measured earlier, the widths would mean nothing.
    QCoreApplication::processEvents();
    for (QLabel* prompt : d->lblSecPrompt) {
      // Entries of the prompt array may be null, and hidden prompts take no part in the layout, so
      // both are passed over.
      if (prompt && prompt->isVisible()) {
        EXPECT_GE(prompt->width(), prompt->sizeHint().width()) << domain << " " << prompt->text().toStdString();
      }
    }
  }
}

}  // namespace
