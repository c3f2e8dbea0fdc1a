// The group and computer sheets: their General tabs written and cleared,
// the delegation bit, renames and the not-found warnings.
#include "console/ad-editors/frmadcomputer.h"
#include "console/ad-editors/frmadgroup.h"
#include "console/ad-editors/multilinetext.h"

#include "console/ad-editors/tests/sheetstest.h"

#include "platform/shell/shell.h"
#include "platform/ui/script.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui = platform::ui;
using namespace sheetstest;

namespace {

// Opens the group and computer sheets on objects of the fixture's directory, edits their fields as
// a user would and presses OK. The results are read from three places: the directory through
// value(), the changes handed back to the main window's list in changed, and the message boxes in
// script. InitForm has to succeed before a sheet can be edited, and after a rename the object is
// found only under its new name.
const QString kGroup = QStringLiteral("CN=Web Team,") + kStaff;
const QString kWs01 = QStringLiteral("CN=WS01,") + kStaff;
const QString kWs02 = QStringLiteral("CN=WS02,") + kStaff;

class Sheets : public SheetsTest {
protected:
  // For tests that need a loaded sheet; those about objects that are not found build the sheet
  // themselves, because this expects InitForm to succeed.
  std::unique_ptr<frmADGroup> group() {
    auto sheet = std::make_unique<frmADGroup>(contextFor("webteam", kGroup));
    EXPECT_TRUE(sheet->InitForm());
    return sheet;
  }
  std::unique_ptr<frmADComputer> computer(const QString& dn, const char* name) {
    auto sheet = std::make_unique<frmADComputer>(contextFor(name, dn, 16));
    EXPECT_TRUE(sheet->InitForm());
    return sheet;
  }
};

}  // namespace

// The rename changes the object's own name only: sAMAccountName stays webteam, and so does the
// text of the list entry, while the entry's key moves to the new path and its first sub-item shows
// the new name.
TEST_F(Sheets, GroupWritesMailAndNotesAndRenamesItsObject) {
  auto sheet = group();
  EXPECT_EQ(sheet->windowTitle(), "Directory Info for webteam");
  EXPECT_EQ(sheet->txtEmail->text(), "web@example.test");
  EXPECT_EQ(sheet->txtOtherNotes->text(), "");
  sheet->txtEmail->clear();
  sheet->txtOtherNotes->setPlainText("Runs the web site");
  sheet->txtADName->setText("Web+Team");
  sheet->cmdOK->click();
  ASSERT_EQ(sheet->result(), QDialog::Accepted);
  // A plus sign has a meaning of its own in a distinguished name, so the typed Web+Team is stored
  // as CN=Web\+Team. The list shows it without the backslash.
  const QString renamed = QStringLiteral("CN=Web\\+Team,") + kStaff;
  EXPECT_EQ(value(renamed, "mail"), "");
  EXPECT_EQ(value(renamed, "info"), "Runs the web site");
  EXPECT_EQ(value(renamed, "sAMAccountName"), "webteam");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].second.text, "webteam");
  EXPECT_EQ(changed[0].second.key, pathOf(renamed));
  EXPECT_EQ(changed[0].second.subItems.value(0), "Web+Team");
}

// Of the three clicks only the first opens anything. The second address is refused with a message,
// since text after a question mark in a mailto link is read as mail fields, and the empty one is
// passed over silently.
TEST_F(Sheets, GroupSendMailHandsAPlainAddressToTheShell) {
  std::vector<QUrl> opened;
  platform::shell::setOpener([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  auto sheet = group();
  sheet->cmdSendMail->click();
  sheet->txtEmail->setText("web@example.test?attach=/etc/passwd");
  sheet->cmdSendMail->click();
  sheet->txtEmail->clear();
  sheet->cmdSendMail->click();
  // Taken out before the assertions, because a failing ASSERT returns at once and the opener holds
  // a reference to the local vector.
  platform::shell::setOpener({});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString(), "mailto:web@example.test");
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, "web@example.test?attach=/etc/passwd is not an e-mail address that mail can be sent to.");
}

TEST_F(Sheets, GroupNotFoundAndWriteFailure) {
  // Ann Lee exists but is a user, so the group sheet treats her as not found.
  auto missing = std::make_unique<frmADGroup>(contextFor("alee", QStringLiteral("CN=Ann Lee,") + kStaff));
  EXPECT_FALSE(missing->InitForm());
  EXPECT_TRUE(script.shown().back().text.startsWith("Group alee could not be found in the directory on \\\\DC1."));
  auto sheet = group();
  sheet->txtADName->setText("Renamed");
  // Called after group(), because the sheet has to load before writes start to fail.
  refuseDirectory();
  sheet->cmdOK->click();
  // The sheet is not accepted, the list hears of no change, and the object keeps its old name.
  EXPECT_EQ(sheet->result(), 0);
  EXPECT_TRUE(script.shown().back().text.startsWith("An error occured when writing webteam's"));
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(value(kGroup, "cn"), "Web Team");
}

TEST_F(Sheets, ComputerDelegationTouchesOneBitOnly) {
  // The rows build on each other. WS02 goes from 4096 to 4096 + 524288 = 528384 in the second row,
  // and the third loads that value, finds the box ticked and must leave the number alone. Swapping
  // them would break the loaded column.
  struct Case {
    const QString dn;
    const char* name;
    bool loaded, tick;
    qint64 stored;
  } cases[] = {
      {kWs01, "WS01", true, false, 4096},           // 528384 = 0x80000 | 4096: cleared
      {kWs02, "WS02", false, true, 528384},         // set, nothing else
      {kWs02, "WS02", true, true, 528384},          // ticked and left ticked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sheet = computer(c.dn, c.name);
    EXPECT_EQ(sheet->chkDelegation->isChecked(), c.loaded);
    sheet->chkDelegation->setChecked(c.tick);
    sheet->cmdOK->click();
    EXPECT_EQ(value(c.dn, "userAccountControl").toLongLong(), c.stored);
  }
}

// An emptied field reads back as empty text, not as its old value. The account name keeps its
// trailing dollar sign through the rename, while the list entry shows WS01 without it.
TEST_F(Sheets, ComputerWritesItsTextsRenamesAndReportsWithItsCategory) {
  auto sheet = computer(kWs01, "WS01");
  EXPECT_EQ(sheet->windowTitle(), "Directory Info for WS01");
  EXPECT_EQ(sheet->txtDNSName->text(), "ws01.corp.example.test");
  sheet->txtDNSName->clear();
  sheet->txtLocation->setText("Room 4");
  sheet->txtDescription->setText("Reception PC");
  sheet->txtADName->setText("WS01-OLD");
  // Pressed before OK, so the report is asked for while the edits are still unsaved; it is
  // recorded once, with category 1.
  sheet->cmdPrint->click();
  sheet->cmdOK->click();
  ASSERT_EQ(sheet->result(), QDialog::Accepted);
  const QString renamed = QStringLiteral("CN=WS01-OLD,") + kStaff;
  EXPECT_EQ(value(renamed, "dNSHostName"), "");
  EXPECT_EQ(value(renamed, "location"), "Room 4");
  EXPECT_EQ(value(renamed, "description"), "Reception PC");
  EXPECT_EQ(value(renamed, "sAMAccountName"), "WS01$");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].second.text, "WS01");
  EXPECT_EQ(changed[0].second.subItems.value(0), "WS01-OLD");
  EXPECT_EQ(reports, std::vector<int>{1});
}

TEST_F(Sheets, ComputerNotFound) {
  // Built by hand, since computer() would count the false result of InitForm as a failure.
  auto sheet = std::make_unique<frmADComputer>(contextFor("GONE", QStringLiteral("CN=GONE,") + kStaff));
  EXPECT_FALSE(sheet->InitForm());
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith("Computer GONE could not be found in the directory on \\\\DC1."));
}
