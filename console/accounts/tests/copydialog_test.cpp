// The copy dialog on a small NT 4 domain (minimum password length 8): the
// checks of a user copy and of a group copy, the copies themselves through
// the hidden user and group dialogs, and what it says when they fail.
#include "console/accounts/tests/toolstest.h"

#include "console/accounts/frmcopy.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"

#include "console/main-window/tests/mainwindowpeer.h"
#include "platform/adsi/adsi.h"
#include "platform/adsi/objects.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace adsi = platform::adsi;
using test::ToolsTest;

// The names of a WinNT group's members, sorted.
QStringList membersOf(const QString& path) {
  const platform::com::Object group = adsi::GetObject(path);
  const platform::com::Object collection = group.call("Members").value<platform::com::Object>();
  // The member paths are read from the collection object itself, so path must name an existing
  // group.
  const auto* members = qobject_cast<const adsi::AdsMembers*>(collection.qobject());
  QStringList out;
  for (const QString& p : members->paths()) out << p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
  // Sorting makes comparisons independent of the order in which members were added. It is
  // case-sensitive, so "Old Staff" comes before "larry".
  out.sort();
  return out;
}

// Asks with TryGetObject, which answers a result code, so that a missing account is an answer here
// and not an error.
bool exists(const QString& path) {
  platform::com::Object object;
  return adsi::TryGetObject(path, object) == platform::S_OK;
}

// Keeps the domain and the main window's list apart on purpose: an account can be in the one and
// not in the other, which is how the tests reach the failures behind the dialog's own name check.
class CopyDialog : public ToolsTest {
protected:
  void SetUp() override {
    open(R"({ "local": { "computer": "ADMIN01", "domain": "LEGACY" },
      "domains": [ { "netbios": "LEGACY", "kind": "nt4", "mode": 1, "controllers": ["NTPDC"],
        "policy": { "minPasswordLength": 8 },
        "accounts": [ { "name": "larry", "fullName": "Larry Lane", "comment": "Print room" }, { "name": "lisa" },
                      { "name": "taken" },
                      { "name": "Old Staff", "kind": "global", "members": ["larry", "lisa"] },
                      { "name": "Printing", "kind": "local", "members": ["larry", "Old Staff"] } ] } ],
      "computers": [ { "name": "ADMIN01", "domain": "LEGACY" }, { "name": "NTPDC", "domain": "LEGACY", "os": "4.0", "roles": ["pdc"] } ] })");
    useDomain("LEGACY", DomainType::NT4);
    // Only these two users are listed from the start. "taken" exists in the domain but is not
    // listed, and the groups are listed by the tests that need them.
    for (const char* user : {"larry", "lisa"}) list(user, ObjectKind::user);
  }
  // An item of the main window's list; select makes it the only selected one.
  void list(const QString& name, int icon, bool select = false) {
    ObjectListModel& items = *test::inside(window()).lstViewNetItems;
    const QString key = QStringLiteral("WinNT://LEGACY/") + name;
    items.add({name, key, icon, {}});
    if (!select) return;
    // The old selection goes first, since the copy dialog takes its source from the selected item.
    window().clearSelection();
    window().selectItem(items.rowOfKey(key));
  }
  // Opens the dialog for the list's current selection, so a test must call list with select set
  // beforehand. objectType is 1 for a user and 2 for a group. The script is renewed first, so
  // messages() holds only what this dialog says.
  std::unique_ptr<frmCopy> copying(int objectType) {
    newScript();
    auto copy = std::make_unique<frmCopy>();
    copy->listHandBack = window().windowRequest(ObjectWindow::Copy, objectType);
    copy->InitForm(objectType);
    return copy;
  }
};

// Each case passes the checks before the one it is meant to fail: blank fields, a name in use, the
// password length, a UNC home without a drive, and a drive without a UNC home. "LISA" is refused
// because of the listed "lisa", so case does not matter, and "short#1" has 7 characters, one fewer
// than the policy's 8.
TEST_F(CopyDialog, AUserCopyChecksItsFieldsInOrder) {
  list("larry", ObjectKind::user, true);
  struct Case {
    const char *name, *password, *drive, *home, *message;
  } cases[] = {
      {"", "", "<local>", "", "One or more required fields have been left blank.  Please complete all required fields and try again."},
      {"LISA", "longenough", "<local>", "", "Username LISA already exists.  Please select a new one."},
      {"newbie", "short#1", "<local>", "",
       "The new password must conform to the domain/computer account policy of being 8 characters long or greater.  Please try again."},
      {"newbie", "longenough", "<local>", "\\\\FILES\\home",
       "If the Home Directory references a remote UNC path, you must specify a drive letter to map to the share."},
      {"newbie", "longenough", "H:", "C:\\home", "In order to map a drive for the user's home directory, you must specify a valid UNC path."},
  };
  for (const Case& c : cases) {
    auto copy = copying(1);
    copy->txtCopyParam[0]->setText(c.name);
    copy->txtCopyParam[3]->setText(c.password);
    copy->lstHomeDrive->setCurrentText(c.drive);
    copy->txtCopyParam[4]->setText(c.home);
    // Drops the calls made while the dialog was being filled, so that the policy read found below
    // belongs to the click on OK.
    clearCalls();
    copy->cmdOK->click();
    EXPECT_EQ(messages(), QStringList{c.message}) << c.message;
    // A dialog that was never accepted has the result 0, so the administrator can correct the
    // fields and try again.
    EXPECT_EQ(copy->result(), 0);
    // The policy is read first, even for a blank name.
    EXPECT_EQ(recordedCalls({"NetUserModalsGet"}).value(0), "NetUserModalsGet") << c.message;
  }
  EXPECT_FALSE(exists("WinNT://LEGACY/newbie,user"));
}

// Follows one copy from the captions of the dialog to the account in the domain and its row in the
// main window. The name, full name, password and home directory are typed in; the group membership
// has to come from larry.
TEST_F(CopyDialog, AUserCopyShowsItsRowsAndCreatesTheAccountWithTheSourcesSettings) {
  list("larry", ObjectKind::user, true);
  auto copy = copying(1);
  EXPECT_EQ(copy->windowTitle(), "Copy larry to new user account");
  EXPECT_EQ(copy->lblCopyParam[0]->text(), "&Username:");
  EXPECT_EQ(copy->lblCopyParam[6]->text(), "Use&r Profile Path:");
  EXPECT_EQ(copy->lstHomeDrive->currentText(), "<local>");
  EXPECT_EQ(copy->lstHomeDrive->count(), 27);
  EXPECT_EQ(copy->txtCopyParam[3]->echoMode(), QLineEdit::Password);
  // A screen reader names each box for what it holds.
  QStringList spoken;
  for (QWidget* box : {static_cast<QWidget*>(copy->txtCopyParam[0]), static_cast<QWidget*>(copy->txtCopyParam[3]),
                       static_cast<QWidget*>(copy->lstHomeDrive), static_cast<QWidget*>(copy->txtCopyParam[5])})
    spoken << box->accessibleName();
  // The spoken names are the captions without the mnemonic ampersand and the colon: "Use&r Profile
  // Path:" is read as "User Profile Path".
  EXPECT_EQ(spoken, (QStringList{"Username", "Password", "Home Dir. Drive", "User Profile Path"}));
  copy->txtCopyParam[0]->setText("newbie");
  copy->txtCopyParam[1]->setText("New Bie");
  copy->txtCopyParam[3]->setText("longenough");
  copy->lstHomeDrive->setCurrentText("H:");
  copy->txtCopyParam[4]->setText("\\\\FILES\\home\\newbie");   // a UNC path with a drive passes
  copy->cmdOK->click();
  // The messages are added to the output because a refused copy explains itself only there. The
  // test stops here, since the account read next would not exist.
  ASSERT_EQ(copy->result(), QDialog::Accepted) << messages().join("|").toStdString();
  const platform::com::Object user = adsi::GetObject("WinNT://LEGACY/newbie,user");
  EXPECT_EQ(user.get("FullName").toString(), "New Bie");
  EXPECT_EQ(user.get("HomeDirectory").toString(), "\\\\FILES\\home\\newbie");
  // The source's groups come with the copy.
  EXPECT_TRUE(membersOf("WinNT://LEGACY/Old Staff,group").contains("newbie"));
  // The new account must also appear in the main window's list without a reload by the test; a row
  // of 0 or more means its key was found.
  EXPECT_GE(test::inside(window()).lstViewNetItems->rowOfKey("WinNT://LEGACY/newbie"), 0);
}

TEST_F(CopyDialog, AGroupCopyChecksTheNameAndShowsTwoRows) {
  list("Old Staff", ObjectKind::global, true);
  struct Case {
    const char *name, *message;
  } cases[] = {
      {"", "One or more required fields have been left blank.  Please complete all required fields and try again."},
      {"LARRY", "Group name LARRY already exists.  Please select a new one."},
      {"a/b", "Group name a/b has one or more invalid characters (e.g. /,?).  Please remove them and try again."},
      {"a,b", "Group name a,b has one or more invalid characters (e.g. /,?).  Please remove them and try again."},
  };
  for (const Case& c : cases) {
    auto copy = copying(2);
    EXPECT_EQ(copy->windowTitle(), "Copy Old Staff to new group account");
    EXPECT_EQ(copy->lblCopyParam[0]->text(), "&Group name:");
    EXPECT_EQ(copy->lblCopyParam[1]->text(), "&Description:");
    EXPECT_EQ(copy->txtCopyParam[0]->accessibleName(), "Group name");
    // Rows 0 and 1 carry the name and the description; the labels from 2 on belong to user copies
    // and must be disabled.
    for (int i = 2; i < frmCopy::kLabels; ++i) EXPECT_FALSE(copy->lblCopyParam[i]->isEnabled()) << i;
    EXPECT_FALSE(copy->lstHomeDrive->isEnabled());
    copy->txtCopyParam[0]->setText(c.name);
    copy->cmdOK->click();
    EXPECT_EQ(messages(), QStringList{c.message}) << c.name;
    EXPECT_EQ(copy->result(), 0);
  }
}

// A global group must be copied as a global group and a local one as a local one. The local group
// also has another group as a member, so the copy has to carry over more than users.
TEST_F(CopyDialog, GroupCopiesKeepTheirKindAndMembers) {
  struct Case {
    const char *source, *copy;
    int icon;
    QStringList members;
  } cases[] = {
      {"Old Staff", "New Staff", ObjectKind::global, {"larry", "lisa"}},
      {"Printing", "Printing Too", ObjectKind::local, {"Old Staff", "larry"}},
  };
  for (const Case& c : cases) {
    // Lists the source with the icon of its kind and makes it the sole selection, from which
    // copying then opens the dialog.
    list(c.source, c.icon, true);
    auto copy = copying(2);
    copy->txtCopyParam[0]->setText(c.copy);
    copy->txtCopyParam[1]->setText("copied");
    copy->cmdOK->click();
    EXPECT_EQ(copy->result(), QDialog::Accepted) << messages().join("|").toStdString();
    const QString path = QStringLiteral("WinNT://LEGACY/") + c.copy;
    // The expected members are written in the sorted order of membersOf, hence "Old Staff" ahead
    // of "larry".
    EXPECT_EQ(membersOf(path + ",group"), c.members) << c.copy;
    EXPECT_EQ(adsi::GetObject(path + ",group").get("Description").toString(), "copied");
    const int row = test::inside(window()).lstViewNetItems->rowOfKey(path);
    ASSERT_GE(row, 0) << c.copy;
    // The icon shows the group's kind in the list, so it must equal the source's.
    EXPECT_EQ(test::inside(window()).lstViewNetItems->item(row).smallIcon, c.icon);
  }
}

// Covers two failures that come after the dialog's own checks: the new name is already in the
// domain, and the source no longer exists there. Neither may close the dialog as accepted.
TEST_F(CopyDialog, FailuresAreToldAndTheDialogStaysOpen) {
  // A name the domain holds but the list does not show: the copy itself fails.
  list("Old Staff", ObjectKind::global, true);
  auto copy = copying(2);
  copy->txtCopyParam[0]->setText("taken");
  copy->cmdOK->click();
  EXPECT_EQ(messages(), QStringList{"There was an error while attempting to copy group Old Staff.  Please verify that group "
                                    "account's information and try again."});
  EXPECT_EQ(copy->result(), 0);
  // A selected group that is gone: the group dialog's warning, then the copy's.
  list("Vanished", ObjectKind::global, true);
  // The new dialog is built before the assignment destroys the previous one, so for a moment both
  // exist.
  copy = copying(2);
  copy->txtCopyParam[0]->setText("Another");
  copy->cmdOK->click();
  // The first message comes from the hidden group dialog and only its presence is checked; the
  // copy's own message must follow it.
  ASSERT_EQ(messages().size(), 2);
  EXPECT_EQ(messages().at(1), "There was an error retrieving properties for group Vanished.  The copy operation will not continue.");
  // The source has to be read before anything is created, or an empty group would be left behind
  // here.
  EXPECT_FALSE(exists("WinNT://LEGACY/Another,group"));
}

}  // namespace
