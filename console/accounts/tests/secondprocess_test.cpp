// What the user dialog saved, as another program reads it from the same world
// file: the account object through the WinNT provider, a group's members, and
// the dial-in record and rights through the Lanbridge control, each read by
// corvana-call in a process of its own.
#include "console/accounts/tests/userdialogtest.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/logonhoursgrid.h"
#include "console/accounts/rightspage.h"

#include "platform/ui/script.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ui = platform::ui;
using accountstest::addRight;
using accountstest::selectText;

namespace {

// A multi-valued property as Get answers it: one value alone, or a list.
QStringList values(const QJsonValue& v) {
  // A single workstation comes back as a plain string and several as an array. Both become a list
  // here, so the tests can compare them the same way.
  if (!v.isArray()) return {v.toString()};
  QStringList out;
  for (const QJsonValue& item : v.toArray()) out << item.toString();
  return out;
}

// Each test edits through the dialog in this process and then reads back through helpers that
// start corvana-call on the same world file. A value held only in the dialog's memory would
// therefore not be seen.
class SavedUserInAnotherProcess : public accountstest::UserDialogTest {
protected:
  void SetUp() override {
    open("users-nt.json");
    // dialin() and rights() name the Lanbridge control by its ProgID, so its module has to be
    // registered before they run.
    test::registerModule(QStringLiteral(LANBRIDGE_MODULE));
    chooseDomain(QStringLiteral("LEGACY"));
    chooseCategory(QStringLiteral("User Accounts"));
  }

  // Runs corvana-call on the world with the script; one JSON object a line.
  std::vector<QJsonObject> call(const QStringList& target, const QByteArray& script) {
    const test::Outcome r =
        test::runProgram(QStringLiteral(CORVANA_CALL), QStringList{QStringLiteral("--world"), worldPath()} + target + QStringList{"--script", "-"}, script);
    // An EXPECT is used because the fatal ASSERT form does not compile in a function that returns
    // a value. The lines received are returned even after a failure.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    std::vector<QJsonObject> lines;
    // Splitting at newlines leaves an empty last piece when the output ends in one, and that piece
    // is not a result.
    for (const QByteArray& line : r.out.split('\n'))
      if (!line.isEmpty()) lines.push_back(QJsonDocument::fromJson(line).object());
    return lines;
  }

  // The account's properties: full name, description, flags, workstations,
  // logon hours (hex) and primary group.
  std::vector<QJsonValue> account(const QString& name) {
    // Six Get lines give six results in the same order, and the tests read them by position: flags
    // are at 2, workstations at 3, hours at 4 and the primary group at 5. A new property belongs
    // at the end.
    std::vector<QJsonValue> out;
    for (const QJsonObject& line : call({QStringLiteral("--object"), QStringLiteral("WinNT://LEGACY/%1,user").arg(name)},
                                        "Get s:FullName\nGet s:Description\nGet s:UserFlags\nGet s:LoginWorkstations\n"
                                        "Get s:LoginHours\nGet s:PrimaryGroupID\n"))
      out.push_back(line.value(QStringLiteral("result")));
    return out;
  }

  bool isMember(const QString& group, const QString& name) {
    const auto lines = call({QStringLiteral("--object"), QStringLiteral("WinNT://LEGACY/%1,group").arg(group)},
                            QStringLiteral("IsMember s:WinNT://LEGACY/%1\n").arg(name).toUtf8());
    // No output counts as not being a member, so a test that expects false relies on the exit code
    // check in call() to notice a failed run.
    return !lines.empty() && lines[0].value(QStringLiteral("result")).toBool();
  }

  // The dial-in flags and number, and the rights held, through the control.
  QJsonArray dialin(const QString& name) {
    // The arguments marked with & are passed by reference and come back in "byref" in their own
    // order: the flags first, then the number.
    const auto lines = call({QStringLiteral("LANBRIDGE.LanbridgeCtrl.1")},
                            QStringLiteral("GetDialupInfo s:\\\\NTPDC s:%1 &i:0 &s:\n").arg(name).toUtf8());
    return lines.empty() ? QJsonArray() : lines[0].value(QStringLiteral("byref")).toArray();
  }
  QStringList rights(const QString& name) {
    // The first call passes 1 and the next four pass 0, all in one script and so in one process.
    // Five calls can return five rights at most.
    QStringList held;
    QByteArray script = QStringLiteral("EnumAccountRights s:\\\\NTPDC s:%1 &s: i:1\n").arg(name).toUtf8();
    for (int i = 0; i < 4; ++i) script += QStringLiteral("EnumAccountRights s:\\\\NTPDC s:%1 &s: i:0\n").arg(name).toUtf8();
    for (const QJsonObject& line : call({QStringLiteral("LANBRIDGE.LanbridgeCtrl.1")}, script)) {
      const QString right = line.value(QStringLiteral("byref")).toArray().at(0).toString();
      // The right is taken before the result is looked at, so a line that answers false can still
      // add one. Repeated names are dropped.
      if (!right.isEmpty() && !held.contains(right)) held << right;
      if (!line.value(QStringLiteral("result")).toBool()) break;
    }
    return held;
  }

  void pressOK(frmUser& d) {
    // The script must exist before the click, so that it catches whatever the dialog shows. The
    // text of the first box is read only when the check fails.
    ui::Script script;
    d.cmdOK->click();
    EXPECT_TRUE(script.shown().empty()) << script.shown().front().text.toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
};

TEST_F(SavedUserInAnotherProcess, ReadsTheCreatedAccountAsSaved) {
  auto d = dialog(true);
  ASSERT_TRUE(d);
  d->txtUserName->setText(QStringLiteral("newbie"));
  d->txtFullName->setText(QStringLiteral("New Bie"));
  d->txtDescription->setText(QStringLiteral("Trainee"));
  d->chkUserParams[3]->setChecked(true);   // the password never expires
  // The order matters: Sales has to be added to the member list before it can be selected there
  // and made the primary group.
  selectText(*d->lstDomainGroups, QStringLiteral("Sales"));
  d->cmdAdd->click();
  selectText(*d->lstMember, QStringLiteral("Sales"));
  d->cmdChangePriGroup->click();
  d->fraLogonHours->cmdDay_Click(1);   // Monday forbidden
  d->addWorkstation(QStringLiteral("WKS2"));
  d->chkDialin->setChecked(true);
  d->optCallback[2]->setChecked(true);
  d->txtPhoneNumber->setText(QStringLiteral("555-0199"));
  addRight(*d, QStringLiteral("SeServiceLogonRight"));
  pressOK(*d);

  const auto saved = account(QStringLiteral("newbie"));
  ASSERT_EQ(saved.size(), 6u);
  EXPECT_EQ(saved[0].toString(), QStringLiteral("New Bie"));
  EXPECT_EQ(saved[1].toString(), QStringLiteral("Trainee"));
  // Only the bit for a password that never expires is compared, since the account may carry other
  // flags.
  EXPECT_EQ(saved[2].toInt() & 0x10000, 0x10000);
  EXPECT_EQ(values(saved[3]), QStringList{QStringLiteral("WKS2")});
  // The hours are 21 bytes, one bit an hour: 7 days of 3 bytes, Sunday first. Monday is bytes 3 to
  // 5, hence the six zeros after the first six digits.
  EXPECT_EQ(saved[4].toString(), QStringLiteral("ffffff000000ffffffffffffffffffffffffffffff"));
  EXPECT_EQ(saved[5].toInt(), 1201);   // Sales
  EXPECT_TRUE(isMember(QStringLiteral("Sales"), QStringLiteral("newbie")));
  // The 8 is the dial-in permission and the 2 is callback to a preset number, so the flags read
  // 10.
  EXPECT_EQ(dialin(QStringLiteral("newbie")), (QJsonArray{8 | 2, QStringLiteral("555-0199")}));
  EXPECT_EQ(rights(QStringLiteral("newbie")), QStringList{QStringLiteral("SeServiceLogonRight")});
}

TEST_F(SavedUserInAnotherProcess, ReadsTheEditedAccountAsSaved) {
  select(QStringLiteral("jdoe"));
  auto d = dialog(false);
  ASSERT_TRUE(d);
  d->txtDescription->setText(QStringLiteral("Payroll lead"));
  selectText(*d->lstMember, QStringLiteral("Accounting"));
  d->cmdDelete->click();
  selectText(*d->lstDomainGroups, QStringLiteral("Sales"));
  d->cmdAdd->click();
  d->lstWorkstations->setCurrentText(QStringLiteral("WKS1"));
  d->cmdRemoveWkstn->click();
  // The order matters. The day button switches a day over: it forbade Monday in the test above,
  // and here it allows Sunday only because every hour was forbidden just before.
  d->fraLogonHours->cmdAllHours_Click();   // every hour forbidden
  d->fraLogonHours->cmdDay_Click(0);       // but Sunday
  d->chkDialin->setChecked(false);
  d->optCallback[0]->setChecked(true);
  // Jane's list must be empty at the end, so this first row has to be the only right she holds.
  selectText(*d->Rights->lvwRightsHeld, d->Rights->lvwRightsHeld->topLevelItem(0)->text(0));
  d->Rights->cmdDeletePriv->click();
  pressOK(*d);

  const auto saved = account(QStringLiteral("jdoe"));
  ASSERT_EQ(saved.size(), 6u);
  EXPECT_EQ(saved[0].toString(), QStringLiteral("Jane Doe"));
  EXPECT_EQ(saved[1].toString(), QStringLiteral("Payroll lead"));
  EXPECT_EQ(values(saved[3]), QStringList{QStringLiteral("WKS2")});
  EXPECT_EQ(saved[4].toString(), QStringLiteral("ffffff000000000000000000000000000000000000"));
  // 513 is the well-known number of Domain Users. Leaving Accounting and joining Sales must not
  // change the primary group.
  EXPECT_EQ(saved[5].toInt(), 513);
  EXPECT_FALSE(isMember(QStringLiteral("Accounting"), QStringLiteral("jdoe")));
  EXPECT_TRUE(isMember(QStringLiteral("Sales"), QStringLiteral("jdoe")));
  // With dial-in off the 8 is gone, and 1 stands for no callback.
  EXPECT_EQ(dialin(QStringLiteral("jdoe")).at(0).toInt(), 1);
  EXPECT_TRUE(rights(QStringLiteral("jdoe")).isEmpty());
}

}  // namespace
