// The user dialog in an NT 4 domain: loading every tab, creating an account
// with every tab filled, editing and renaming, and the refusals and failed
// writes that keep the dialog open.
#include "console/accounts/tests/userdialogtest.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/frmcompuchooser.h"
#include "console/accounts/logonhoursgrid.h"
#include "console/accounts/rightspage.h"

#include "platform/adsi/adsi.h"
#include "platform/com/object.h"
#include "platform/fixtures/fixtures.h"
#include "platform/ui/script.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QTimeZone>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QJsonArray>
#include <QJsonObject>

namespace ui = platform::ui;
using accountstest::addRight;
using accountstest::selectText;

namespace {

// The first column of a list, sorted, so that comparisons do not depend on the order in which the
// list shows its rows.
QStringList texts(const QTreeWidget& list) {
  QStringList out;
  for (int i = 0; i < list.topLevelItemCount(); ++i) out << list.topLevelItem(i)->text(0);
  out.sort();
  return out;
}

// The entries in the combo's own order. Unlike texts(), nothing is sorted, so an expected list has
// to match the order too.
QStringList entries(const QComboBox& box) {
  QStringList out;
  for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
  return out;
}

// Opens the dialog on accounts of the NT 4 domain LEGACY. Tests usually save with OK and then call
// edit() again, so that what they compare has passed through the stored account.
class NTUserDialog : public accountstest::UserDialogTest {
protected:
  void SetUp() override {
    open("users-nt.json");
    chooseDomain(QStringLiteral("LEGACY"));
    chooseCategory(QStringLiteral("User Accounts"));
  }
  // Selection comes first because dialog() is given no name: the account to edit is the one
  // selected in the main window. The caller owns the dialog returned.
  std::unique_ptr<frmUser> edit(const QString& name) {
    select(name);
    return dialog(false);
  }
};

TEST_F(NTUserDialog, EditingLoadsEveryTabFromTheAccount) {
  auto d = edit(QStringLiteral("jdoe"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("User Properties For jdoe"));
  EXPECT_EQ(d->txtUserName->text(), QStringLiteral("jdoe"));
  EXPECT_EQ(d->txtFullName->text(), QStringLiteral("Jane Doe"));
  EXPECT_EQ(d->txtDescription->text(), QStringLiteral("Payroll"));
  // Windows does not give a stored password back, so this text is not jdoe's password but a fixed
  // one shown in its place.
  EXPECT_EQ(d->txtPassword->text(), QStringLiteral("Default#1"));
  EXPECT_TRUE(d->chkUserParams[0]->isChecked());
  EXPECT_FALSE(d->chkUserParams[1]->isEnabled());
  // The check boxes with index 5 to 10 do not apply to an NT 4 account and are hidden. The index
  // is streamed so that a failure tells which one was left showing.
  for (int i = 5; i < 11; ++i) EXPECT_TRUE(d->chkUserParams[size_t(i)]->isHidden()) << i;
  EXPECT_TRUE(d->optAccountExpiration[0]->isChecked());
  // Groups: the memberships, the primary group, the domain's groups.
  EXPECT_EQ(texts(*d->lstMember), (QStringList{QStringLiteral("Accounting"), QStringLiteral("Domain Users")}));
  EXPECT_EQ(d->lblPrimaryGroup->text(), QStringLiteral("Primary Group: Domain Users"));
  EXPECT_TRUE(texts(*d->lstDomainGroups).contains(QStringLiteral("Print Operators")));
  EXPECT_EQ(d->fraDomainGroups->title(), QStringLiteral("Available Groups on LEGACY"));
  // Login info: the two workstations, every hour permitted.
  EXPECT_EQ(entries(*d->lstWorkstations), (QStringList{QStringLiteral("WKS1"), QStringLiteral("WKS2")}));
  EXPECT_TRUE(d->lstWorkstations->isEnabled());
  EXPECT_EQ(d->fraWkstnLogon->title(), QStringLiteral("jdoe Can Log&in To:"));
  // One bit per hour of the week: 7 days of 24 hours are 168 bits, or 21 bytes. All bits set means
  // no hour is forbidden.
  EXPECT_EQ(d->fraLogonHours->Bits(), QByteArray(21, char(0xFF)));
  EXPECT_EQ(d->lblLogonTxt->text(), QStringLiteral("Not Available"));
  // Rights and dial-in: flags 8 + 4 tick the permission and the caller's number.
  EXPECT_EQ(d->Rights->lvwRightsHeld->topLevelItemCount(), 1);
  EXPECT_TRUE(d->chkDialin->isChecked());
  EXPECT_TRUE(d->optCallback[1]->isChecked());
  EXPECT_EQ(d->txtPhoneNumber->text(), QStringLiteral("555-0100"));
  EXPECT_EQ(d->fraDialin->title(), QStringLiteral("Remote Access Settings for jdoe:"));
}

// Fills the tabs in the order a user could, saves once, then compares a freshly opened dialog with
// what was entered. Rights, dial-in, hours and groups all go through the same OK.
TEST_F(NTUserDialog, ANewAccountWithEveryTabFilledIsSavedAsShown) {
  auto d = dialog(true);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Create a New User"));
  // One entry in a disabled combo is how the dialog shows that there is no restriction. Choosing
  // WKS2 below replaces this entry instead of joining it.
  EXPECT_EQ(entries(*d->lstWorkstations), QStringList{QStringLiteral("All Workstations/Servers")});
  EXPECT_FALSE(d->lstWorkstations->isEnabled());
  EXPECT_EQ(d->lstMember->topLevelItemCount(), 0);
  EXPECT_EQ(d->Rights->lvwRightsHeld->topLevelItemCount(), 0);

  d->txtUserName->setText(QStringLiteral("newbie"));
  d->txtFullName->setText(QStringLiteral("New Bie"));
  d->txtDescription->setText(QStringLiteral("Trainee"));
  d->chkUserParams[3]->setChecked(true);
  // Sales is first moved into the member list and selected there, because the primary group is
  // chosen from the members.
  selectText(*d->lstDomainGroups, QStringLiteral("Sales"));
  d->cmdAdd->click();
  selectText(*d->lstMember, QStringLiteral("Sales"));
  d->cmdChangePriGroup->click();
  d->fraLogonHours->cmdDay_Click(1);   // Monday forbidden
  {
    // This script lives only for the chooser. Its scope ends before the next script is made, so
    // the chooser's entry is not counted among what OK shows.
    ui::Script script;
    // Queued before the click, since cmdAddWkstn does not return until the modal chooser is closed
    // by its own OK.
    script.dialog([](QDialog& chooser) {
      auto& c = static_cast<frmCompuChooser&>(chooser);
      c.lstComputers->setCurrentText(QStringLiteral("WKS2"));
      c.cmdOK->click();
    });
    d->cmdAddWkstn->click();
  }
  EXPECT_EQ(entries(*d->lstWorkstations), QStringList{QStringLiteral("WKS2")});
  d->chkDialin->setChecked(true);
  d->optCallback[2]->setChecked(true);
  d->txtPhoneNumber->setText(QStringLiteral("555-0199"));
  addRight(*d, QStringLiteral("SeServiceLogonRight"));

  ui::Script script;
  d->cmdOK->click();
  // The streamed text is evaluated only when the expectation fails, that is when something was
  // shown, so front() is not called on an empty list.
  EXPECT_TRUE(script.shown().empty()) << script.shown().front().text.toStdString();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  const ListItem* item = listed(QStringLiteral("newbie"));
  ASSERT_TRUE(item);
  // The new list item's key is the account's path, built from the domain and the name typed.
  EXPECT_EQ(item->key, QStringLiteral("WinNT://LEGACY/newbie"));
  EXPECT_EQ(main().GetSelectedItemText(), QStringLiteral("newbie"));

  auto again = edit(QStringLiteral("newbie"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->txtFullName->text(), QStringLiteral("New Bie"));
  EXPECT_EQ(again->txtDescription->text(), QStringLiteral("Trainee"));
  EXPECT_TRUE(again->chkUserParams[3]->isChecked());
  // Looks for Sales alone instead of comparing the whole list, because the account may belong to
  // other groups as well.
  EXPECT_TRUE(texts(*again->lstMember).contains(QStringLiteral("Sales")));
  EXPECT_EQ(again->lblPrimaryGroup->text(), QStringLiteral("Primary Group: Sales"));
  // Each day takes three bytes, 24 hours at 8 to a byte. Day 1 therefore fills bytes 1*3 to 1*3+2,
  // which are 3, 4 and 5, and the other 18 bytes keep every hour permitted.
  QByteArray hours(21, char(0xFF));
  hours[3] = 0;   // Monday: hours 24 to 47
  hours[4] = 0;
  hours[5] = 0;
  // Compared as hex so that a failure prints readable bytes.
  EXPECT_EQ(again->fraLogonHours->Bits().toHex(), hours.toHex());
  EXPECT_EQ(entries(*again->lstWorkstations), QStringList{QStringLiteral("WKS2")});
  EXPECT_TRUE(again->chkDialin->isChecked());
  EXPECT_TRUE(again->optCallback[2]->isChecked());
  EXPECT_EQ(again->txtPhoneNumber->text(), QStringLiteral("555-0199"));
  ASSERT_EQ(again->Rights->lvwRightsHeld->topLevelItemCount(), 1);
  // The right is checked by the key stored with the row, not by the text the row displays.
  EXPECT_EQ(again->Rights->lvwRightsHeld->topLevelItem(0)->data(0, listitems::KeyRole).toString(), QStringLiteral("SeServiceLogonRight"));
}

// The refusals come from an empty name and from a drive and path that do not fit together: a UNC
// path without a drive letter, or a drive letter with a local path. Each has its own message.
TEST_F(NTUserDialog, RefusedInputKeepsTheDialogOpenAndWritesNothing) {
  struct Case {
    const char* name;
    const char* drive;
    const char* home;
    const char* message;
  } cases[] = {
      {"", "<local>", "", "You must enter a valid username before trying to create a new user."},
      {"homer", "<local>", "\\\\srv\\home\\homer",
       "If Home Directory references a remote UNC path, you must specify a drive letter to map to the share."},
      {"marge", "H:", "D:\\home", "In order to map a drive for the user's home directory, you must specify a valid UNC path."},
  };
  for (const Case& c : cases) {
    // A new dialog and a new script for each row, so that a count of one means this row's message
    // and nothing left over from the row before.
    auto d = dialog(true);
    ASSERT_TRUE(d);
    d->txtUserName->setText(QString::fromLatin1(c.name));
    d->lstHomeDrive->setCurrentText(QString::fromLatin1(c.drive));
    d->txtLogonInfo[1]->setText(QString::fromLatin1(c.home));
    ui::Script script;
    d->cmdOK->click();
    ASSERT_EQ(script.shown().size(), 1u) << c.message;
    EXPECT_EQ(script.shown()[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(script.shown()[0].icon, ui::vbExclamation);
    EXPECT_NE(d->result(), QDialog::Accepted);
  }
  // The account made before a refused home directory exists once, and a
  // second OK after the correction does not create it again.
  auto d = dialog(true);
  d->txtUserName->setText(QStringLiteral("bart"));
  d->lstHomeDrive->setCurrentText(QStringLiteral("H:"));
  d->txtLogonInfo[1]->setText(QStringLiteral("D:\\home"));
  // One script covers both clicks. The first OK adds the message about the UNC path. If the second
  // tried to create bart again and was refused, the count would be 2.
  ui::Script script;
  d->cmdOK->click();
  d->txtLogonInfo[1]->setText(QStringLiteral("\\\\srv\\home\\bart"));
  d->cmdOK->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

// Three names the server refuses, with a separator, with forbidden punctuation and with 40
// characters, and one acceptable name whose password is too short for the policy.
TEST_F(NTUserDialog, HostileNamesAndPasswordsAgainstThePolicyCreateNothing) {
  struct Case {
    QString name;
    QString password;
  } cases[] = {
      {QStringLiteral("a/b"), QStringLiteral("Default#1")},
      {QStringLiteral("semi;colon*"), QStringLiteral("Default#1")},
      {QString(40, QLatin1Char('x')), QStringLiteral("Default#1")},
      {QStringLiteral("shortpw"), QStringLiteral("abc")},
  };
  for (const Case& c : cases) {
    // The password box is not filled in by the loop, so the password comes from this setting. It
    // has to be changed before dialog(true) opens.
    context().settings.DefaultPassword = c.password;
    auto d = dialog(true);
    ASSERT_TRUE(d);
    d->txtUserName->setText(c.name);
    ui::Script script;
    d->cmdOK->click();
    ASSERT_EQ(script.shown().size(), 1u) << c.name.toStdString();
    // Only the opening of the message is compared. What follows the name is left open.
    EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("There was an error when attempting to create user ") + c.name + "."))
        << script.shown()[0].text.toStdString();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_FALSE(listed(c.name));
    platform::com::Object none;
    // Asks the directory provider and not just the list. The name shortpw is acceptable in itself,
    // so an account added first and then refused over its password would be found here.
    EXPECT_NE(platform::adsi::TryGetObject(QStringLiteral("WinNT://LEGACY/shortpw,user"), none), platform::S_OK);
  }
}

// Walks one open dialog through two refusals to a successful save. The script is shared, so the
// message count runs from 1 to 2 and has to stay there.
TEST_F(NTUserDialog, RemovingThePrimaryGroupIsRefusedUntilAnotherIsChosen) {
  auto d = edit(QStringLiteral("jdoe"));
  ASSERT_TRUE(d);
  selectText(*d->lstMember, QStringLiteral("Domain Users"));
  // Delete takes the group out of the dialog's list without complaint. The missing primary group
  // is noticed when OK is clicked.
  d->cmdDelete->click();
  ui::Script script;
  d->cmdOK->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("It appears that the primary group has been deleted.\r\nSelect a new primary group to continue."));
  // Besides the message, the refusal brings the tab with index 2 to the front.
  EXPECT_EQ(d->tabMain->currentIndex(), 2);

  // A local group cannot be primary.
  selectText(*d->lstDomainGroups, QStringLiteral("Print Operators"));
  d->cmdAdd->click();
  selectText(*d->lstMember, QStringLiteral("Print Operators"));
  d->cmdChangePriGroup->click();
  // This refusal comes at the Change button, before any OK, so the primary group is still unset
  // afterwards.
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[1].text, QStringLiteral("The primary group can only be a global (domain) group.  Group Print Operators is local."));

  // Accounting was among jdoe's groups from the start, so it can be made primary without being
  // added first.
  selectText(*d->lstMember, QStringLiteral("Accounting"));
  d->cmdChangePriGroup->click();
  d->cmdOK->click();
  EXPECT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  auto again = edit(QStringLiteral("jdoe"));
  EXPECT_EQ(again->lblPrimaryGroup->text(), QStringLiteral("Primary Group: Accounting"));
  // Domain Users is gone. Print Operators stays as an ordinary membership: being refused as
  // primary group did not undo its addition.
  EXPECT_EQ(texts(*again->lstMember), (QStringList{QStringLiteral("Accounting"), QStringLiteral("Print Operators")}));
}

// The box names the last day on which the account works, while the account stores the moment at
// which it stops working. Saving adds a day and loading takes it off again.
TEST_F(NTUserDialog, ExpirationIsTheEndOfTheChosenDayOrNever) {
  auto d = edit(QStringLiteral("ann"));
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->optAccountExpiration[0]->isChecked());
  EXPECT_FALSE(d->dtAccountExpiration->isEnabled());
  // Clicked, not just checked, so that the button's click handling runs as it would for a user.
  // The date box becomes usable as a result.
  d->optAccountExpiration[1]->click();
  EXPECT_TRUE(d->dtAccountExpiration->isEnabled());
  d->dtAccountExpiration->setDate(QDate(2005, 3, 31));
  ui::Script script;
  d->cmdOK->click();
  const platform::com::Object ann = platform::adsi::GetObject(QStringLiteral("WinNT://LEGACY/ann,user"));
  // 31 March is stored as midnight UTC at the start of 1 April. The value is read through ADSI
  // because a dialog that was a day off both in saving and in loading would still show the right
  // date.
  EXPECT_EQ(ann.get("AccountExpirationDate").toDateTime(), QDateTime(QDate(2005, 4, 1), QTime(0, 0), QTimeZone::utc()));
  auto again = edit(QStringLiteral("ann"));
  EXPECT_TRUE(again->optAccountExpiration[1]->isChecked());
  EXPECT_EQ(again->dtAccountExpiration->date(), QDate(2005, 3, 31));
  again->optAccountExpiration[0]->click();
  again->cmdOK->click();
  // A third dialog confirms that the earlier date was cleared in the account, not just hidden by
  // the option.
  EXPECT_TRUE(edit(QStringLiteral("ann"))->optAccountExpiration[0]->isChecked());
  EXPECT_TRUE(script.shown().empty());
}

// The limit of 8 applies to adding, not to what an account already holds: roamer's 12 entries
// load, can be removed one at a time, and are saved even while more than 8 are left.
TEST_F(NTUserDialog, MoreThanEightWorkstationsAreKeptAndNoneCanBeAdded) {
  auto d = edit(QStringLiteral("roamer"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->lstWorkstations->count(), 12);
  ui::Script script;
  script.dialog([](QDialog& chooser) { static_cast<frmCompuChooser&>(chooser).cmdOK->click(); });
  d->cmdAddWkstn->click();
  // The chooser opens and is accepted before the limit is reported, so "exec" comes before
  // "MsgBox".
  ASSERT_EQ(script.kinds(), (QStringList{QStringLiteral("exec"), QStringLiteral("MsgBox")}));
  EXPECT_EQ(script.shown()[1].text, QStringLiteral("Only 8 workstations can be specified for logon purposes."));
  // Delete on the first entry selects the new first one.
  d->lstWorkstations->setCurrentIndex(0);
  d->cmdRemoveWkstn->click();
  EXPECT_EQ(d->lstWorkstations->currentText(), QStringLiteral("W02"));
  d->cmdOK->click();
  auto again = edit(QStringLiteral("roamer"));
  EXPECT_EQ(again->lstWorkstations->count(), 11);
  // Deleting down to the last entry returns to every workstation, stored as none.
  while (again->lstWorkstations->isEnabled()) again->cmdRemoveWkstn->click();
  EXPECT_EQ(entries(*again->lstWorkstations), QStringList{QStringLiteral("All Workstations/Servers")});
  again->cmdOK->click();
  // A disabled combo on reopening shows that the account was stored without a workstation list,
  // and not with the placeholder text as a computer name.
  EXPECT_FALSE(edit(QStringLiteral("roamer"))->lstWorkstations->isEnabled());
}

TEST_F(NTUserDialog, RenamingChangesTheListItemsTextAndKey) {
  auto d = edit(QStringLiteral("ann"));
  ASSERT_TRUE(d);
  d->txtUserName->setText(QStringLiteral("ann2"));
  ui::Script script;
  d->cmdOK->click();
  EXPECT_TRUE(script.shown().empty());
  const ListItem* item = listed(QStringLiteral("ann2"));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->key, QStringLiteral("WinNT://LEGACY/ann2"));
  EXPECT_FALSE(listed(QStringLiteral("ann")));
}

TEST_F(NTUserDialog, AFailedWriteIsReportedAndTheDialogStaysOpen) {
  auto d = edit(QStringLiteral("jdoe"));
  ASSERT_TRUE(d);
  d->txtDescription->setText(QStringLiteral("Payroll lead"));
  QString error;
  // The fault is added after the dialog has loaded, so that opening succeeds and only the dial-in
  // write made by OK runs into it.
  ASSERT_TRUE(platform::fixtures::addFixture(
      QJsonObject{{"faults", QJsonArray{QJsonObject{{"computer", "NTPDC"}, {"call", "RasAdminUserSetInfo"}, {"code", 5}}}}}, &error))
      << error.toStdString();
  ui::Script script;
  d->cmdOK->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("dial-in settings"))) << script.shown()[0].text.toStdString();
  // One failed write is enough to keep the dialog from being accepted, even though the description
  // was saved.
  EXPECT_NE(d->result(), QDialog::Accepted);
  // What could be written was written.
  auto again = edit(QStringLiteral("jdoe"));
  EXPECT_EQ(again->txtDescription->text(), QStringLiteral("Payroll lead"));
}

TEST_F(NTUserDialog, AnAccountDeletedMeanwhileCannotBeOpened) {
  select(QStringLiteral("ann"));
  frmMain& m = main();
  ASSERT_TRUE(m.deleteListedUser(QStringLiteral("ann")));
  // Built directly and not through the dialog() helper, because the value InitForm returns is what
  // is being checked.
  frmUser d;
  ui::Script script;
  // Loading binds to the account, which is gone although it had been selected. InitForm reports
  // that with one message and returns false, so the caller knows not to show the dialog.
  EXPECT_FALSE(d.InitForm(false));
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("The operation could not be completed.\r\n")));
}

}  // namespace
