// The user sheet on a small world: what it loads, the attributes of the five
// person pages written back and cleared, the OK sequence with its rename and
// its failures, and the sheet's refusals.
#include "console/ad-editors/frmaduser.h"
#include "console/ad-editors/multilinetext.h"

#include "console/ad-editors/tests/sheetstest.h"

#include "platform/ui/script.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace ui = platform::ui;
using namespace sheetstest;

namespace {

const QString kAnn = QStringLiteral("CN=Ann Lee,") + kStaff;

class UserSheet : public SheetsTest {
protected:
  // Returns the sheet even when InitForm fails and leaves the outcome in opened, so a test of a
  // refusal can use the same helper. Tests that go on to use the loaded fields check opened first.
  std::unique_ptr<frmADUser> open(const QString& name = QStringLiteral("alee"), const QString& dn = kAnn) {
    auto sheet = std::make_unique<frmADUser>(contextFor(name, dn));
    opened = sheet->InitForm();
    return sheet;
  }
  static QStringList entries(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  bool opened = false;
};

}  // namespace

TEST_F(UserSheet, LoadsTheUsersAttributes) {
  auto sheet = open();
  ASSERT_TRUE(opened);
  EXPECT_EQ(sheet->windowTitle(), "Directory Info for alee");
  PersonPages& p = *sheet->pages;
  EXPECT_EQ(p.txtName[3]->text(), "Ann Lee");
  EXPECT_EQ(p.txtName[4]->text(), "alee@corp.example.test");
  EXPECT_EQ(p.txtName[5]->text(), "Ann Lee");
  EXPECT_EQ(p.txtName[0]->text(), "Ann");
  // The list joins two attributes: the single telephoneNumber comes first and the values of
  // otherTelephone follow.
  EXPECT_EQ(entries(p.lstPhoneNumbers[1]), (QStringList{"555-0100", "555-0101", "555-0102"}));
  EXPECT_EQ(p.txtStreet->text(), "1 Main Street");
  // The directory stores a country code, and the combo shows the name that belongs to it.
  EXPECT_EQ(p.lstCountries->currentText(), "UNITED KINGDOM");
  EXPECT_EQ(p.txtEmail->text(), "ann.lee@example.test");
  // The manager is stored as a distinguished name with an escaped comma, but is shown by the plain
  // name.
  EXPECT_EQ(sheet->manager->txtManager->text(), "Smith, John");
  EXPECT_EQ(sheet->tabMain->currentIndex(), 0);
  // Five person pages and the manager page, which comes last at index 5.
  EXPECT_EQ(sheet->tabMain->count(), 6);
  EXPECT_EQ(sheet->tabMain->tabText(5), "&Manager");
}

// Direct reports are shown by name and not by path. Bo lives in another container than Ann Lee, so
// the list is not limited to the manager's own.
TEST_F(UserSheet, ListsDirectReportsByTheirNames) {
  auto sheet = open(QStringLiteral("jsmith"), QStringLiteral("CN=Smith\\, John,") + kStaff);
  ASSERT_TRUE(opened);
  EXPECT_EQ(entries(sheet->pages->lstManagerOf), (QStringList{"Ann Lee", "Bo"}));
}

// Edits one field per pass and checks its attribute after OK. The passes share one user, so the
// edits pile up, and a later sheet loads what earlier ones stored. Emptied fields must end up
// without a value.
TEST_F(UserSheet, WritesEachFieldAndClearsEmptiedOnes) {
  struct Case {
    const char* attribute;
    // Notable edits are the blanks around " Ann ", which are kept; the line break in the notes,
    // stored as a carriage return and line feed; and a country typed in lower case, which is still
    // matched and stored as its code FX.
    std::function<void(PersonPages&)> edit;
    const char* stored;   // "" = no value
  } cases[] = {
      {"givenName", [](PersonPages& p) { p.txtName[0]->setText("Annie"); }, "Annie"},
      {"initials", [](PersonPages& p) { p.txtName[1]->setText("Q"); }, "Q"},
      {"sn", [](PersonPages& p) { p.txtName[2]->clear(); }, ""},
      {"userPrincipalName", [](PersonPages& p) { p.txtName[4]->clear(); }, ""},
      {"displayName", [](PersonPages& p) { p.txtName[5]->setText(" Ann "); }, " Ann "},
      {"description", [](PersonPages& p) { p.txtDescription->setText("Lead"); }, "Lead"},
      {"info", [](PersonPages& p) { p.txtOtherNotes->setPlainText("line 1\nline 2"); }, "line 1\r\nline 2"},
      {"title", [](PersonPages& p) { p.txtTitle->clear(); }, ""},
      {"physicalDeliveryOfficeName", [](PersonPages& p) { p.txtOffice->setText("B 12"); }, "B 12"},
      {"department", [](PersonPages& p) { p.txtDepartment->setText("R&D"); }, "R&D"},
      {"company", [](PersonPages& p) { p.txtCompany->setText("Corp"); }, "Corp"},
      {"streetAddress", [](PersonPages& p) { p.txtStreet->clear(); }, ""},
      {"postOfficeBox", [](PersonPages& p) { p.txtAddress[1]->setText("PO 7"); }, "PO 7"},
      {"l", [](PersonPages& p) { p.txtAddress[2]->clear(); }, ""},
      {"st", [](PersonPages& p) { p.txtAddress[3]->setText("Kent"); }, "Kent"},
      {"c", [](PersonPages& p) { p.lstCountries->setEditText("france, metropolitan"); }, "FX"},
      {"mail", [](PersonPages& p) { p.txtEmail->clear(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    auto sheet = open();
    ASSERT_TRUE(opened);
    c.edit(*sheet->pages);
    sheet->cmdOK->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    // A cleared attribute reads as an empty string, so the same comparison serves both written and
    // cleared fields.
    EXPECT_EQ(value(kAnn, QString::fromLatin1(c.attribute)), QString::fromLatin1(c.stored));
  }
  // Untouched fields were written back as they were.
  EXPECT_EQ(value(kAnn, "telephoneNumber"), "555-0100");
  // The other two work numbers, 555-0101 and 555-0102, survive all those saves because loading and
  // saving split the list the same way.
  EXPECT_EQ(values(kAnn, "otherTelephone").size(), 2);
}

// Checks the split used when saving: the first entry goes to the single attribute and the rest go
// to the attribute with several values.
TEST_F(UserSheet, ValueListsGoToTheirAttributePairs) {
  auto sheet = open();
  ASSERT_TRUE(opened);
  PersonPages& p = *sheet->pages;
  // Work phones: drop the first; the second becomes telephoneNumber.
  p.lstPhoneNumbers[1]->setCurrentRow(0);
  // Delete acts on the current row, so the row has to be selected beforehand.
  p.phones(1).Delete();
  // Pager: four numbers typed.
  for (const char* n : {"p1", "p2", "p3", "p4"}) {
    // Queues the answer for the input box that Add opens, so it must come before the call.
    script.type(QString::fromLatin1(n));
    p.phones(2).Add();
  }
  // Web pages: one.
  script.type("https://example.test/ann");
  p.webPages().Add();
  sheet->cmdOK->click();
  ASSERT_EQ(sheet->result(), QDialog::Accepted);
  EXPECT_EQ(value(kAnn, "telephoneNumber"), "555-0101");
  EXPECT_EQ(values(kAnn, "otherTelephone"), QStringList{"555-0102"});
  EXPECT_EQ(value(kAnn, "pager"), "p1");
  QStringList others = values(kAnn, "otherPager");
  // The order of the other numbers is not promised by the directory; just p1 has a fixed place, in
  // pager.
  others.sort();
  EXPECT_EQ(others, (QStringList{"p2", "p3", "p4"}));
  EXPECT_EQ(value(kAnn, "wWWHomePage"), "https://example.test/ann");
  // A single page fills wWWHomePage and leaves nothing for url.
  EXPECT_TRUE(values(kAnn, "url").isEmpty());

  // Reopened, the sheet shows what was written; emptying both lists clears both attributes.
  auto again = open();
  EXPECT_EQ(entries(again->pages->lstPhoneNumbers[2]).size(), 4);
  // Clears the widget directly, without the list's own Delete; saving goes by what the widget
  // shows, so both attributes still become empty.
  again->pages->lstPhoneNumbers[1]->clear();
  again->cmdOK->click();
  EXPECT_TRUE(values(kAnn, "telephoneNumber").isEmpty());
  EXPECT_TRUE(values(kAnn, "otherTelephone").isEmpty());
}

// Saving without an edit is not neutral here: the list loads as 1, 2, 3, and the save puts its
// first entry into homePhone and leaves 2 and 3 in otherHomePhone.
TEST_F(UserSheet, AListLoadedFromTheOtherAttributeAloneMovesItsFirstValue) {
  const QString bo = QStringLiteral("CN=Bo,OU=Sales,") + kStaff;
  auto sheet = open(QStringLiteral("bo"), bo);
  ASSERT_TRUE(opened);
  EXPECT_EQ(entries(sheet->pages->lstPhoneNumbers[0]), (QStringList{"1", "2", "3"}));
  sheet->cmdOK->click();
  EXPECT_EQ(value(bo, "homePhone"), "1");
  QStringList others = values(bo, "otherHomePhone");
  others.sort();
  EXPECT_EQ(others, (QStringList{"2", "3"}));
}

// Ann starts with three work numbers. The duplicate is refused, then a, b and c bring the list to
// its limit of six, and one more Add is refused.
TEST_F(UserSheet, ListEditorsRefuseDuplicatesAndASeventhEntry) {
  auto sheet = open();
  ValueList& work = sheet->pages->phones(1);
  script.type("555-0101");   // already listed
  work.Add();
  // Three answers for four calls of Add: the last call has none left to take, as the limit is
  // checked before a number is asked for.
  script.type("a").type("b").type("c");
  work.Add();
  work.Add();
  work.Add();
  work.Add();   // the seventh
  sheet->pages->lstPhoneNumbers[1]->setCurrentRow(0);
  script.type("555-0100");   // unchanged: a duplicate of itself
  // The comparison includes the row being edited, so confirming a number unchanged counts as a
  // duplicate.
  work.Edit();
  script.type("   ");        // blanks are an answer
  sheet->pages->lstPhoneNumbers[1]->setCurrentRow(3);
  // Row 3 holds "a", the first number added above, and becomes three blanks.
  work.Edit();
  QStringList texts;
  // The script also records other kinds of windows, so the message boxes are picked out by kind.
  for (const ui::Shown& s : script.shown())
    if (s.kind == "MsgBox") texts << s.text;
  // The wording tells which editor refused: Add asks for a new number, Edit for another number.
  EXPECT_EQ(texts, (QStringList{"555-0101 is already in the list of numbers.  Please choose a new number and try again.",
                                "You can only add up to 6 phone numbers in any given category.",
                                "555-0100 is already in the list of numbers.  Please choose another number and try again."}));
  EXPECT_EQ(entries(sheet->pages->lstPhoneNumbers[1]), (QStringList{"555-0100", "555-0101", "555-0102", "   ", "b", "c"}));
}

// The list is told the old key, to find the row, and the complete new item, whose key has changed
// with the name.
TEST_F(UserSheet, RenamesTheUserAndHandsTheNewKeyToTheList) {
  auto sheet = open();
  sheet->pages->txtName[3]->setText("Lee, Ann");
  sheet->cmdOK->click();
  ASSERT_EQ(sheet->result(), QDialog::Accepted);
  const QString renamed = QStringLiteral("CN=Lee\\, Ann,") + kStaff;
  // Finding the same logon name under the new path shows that the object was moved and not created
  // anew.
  EXPECT_EQ(value(renamed, "sAMAccountName"), "alee");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].first, pathOf(kAnn));
  EXPECT_EQ(changed[0].second.key, pathOf(renamed));
  // A user's list text is the logon name, so a rename leaves it alone and changes the first column
  // instead.
  EXPECT_EQ(changed[0].second.text, "alee");
  EXPECT_EQ(changed[0].second.subItems.value(0), "Lee, Ann");

  // A change of letter case alone is a rename too.
  auto second = std::make_unique<frmADUser>(contextFor("alee", renamed));
  ASSERT_TRUE(second->InitForm());
  second->pages->txtName[3]->setText("lee, ann");
  second->cmdOK->click();
  EXPECT_EQ(changed.size(), 2u);
}

// The empty name is caught when OK runs, the missing user when the sheet opens. Unlike the contact
// and printer sheets, this one explains with a message why it did not open.
TEST_F(UserSheet, RefusesAnEmptyNameAndReportsAUserItCannotFind) {
  auto sheet = open();
  sheet->pages->txtName[3]->clear();
  sheet->cmdOK->click();
  EXPECT_EQ(sheet->result(), 0);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, "You must enter an Active Directory Name for this object.");
  EXPECT_EQ(script.shown()[0].icon, ui::vbExclamation);

  // Tries an empty path, the entry Web Team and a name that does not exist; none of them opens.
  for (const QString& dn : {QString(), QStringLiteral("CN=Web Team,") + kStaff, QStringLiteral("CN=Nobody,") + kStaff}) {
    auto missing = open(QStringLiteral("nobody"), dn);
    EXPECT_FALSE(opened);
  }
  // Compares the last message, which belongs to the last of the three paths.
  EXPECT_EQ(script.shown().back().text,
            "User nobody could not be found in the directory on \\\\DC1.  This can often occur when 1.) you do not have access "
            "permission on the Active Directory server, or 2.) when the Active Directory server is no longer on the network.");
}

// A refused save must be all or nothing: neither the title nor the new name may reach the
// directory, and the sheet must keep both for another try.
TEST_F(UserSheet, ARefusedWriteKeepsTheSheetOpenAndTheNextOKWritesItAll) {
  auto sheet = open();
  sheet->pages->txtTitle->setText("Architect");
  sheet->pages->txtName[3]->setText("Ann B. Lee");
  refuseDirectory();
  sheet->cmdOK->click();
  EXPECT_EQ(sheet->result(), 0);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text,
            "An error occured when writing alee's Active Directory information to server \\\\DC1.  Possible causes for this "
            "error include 1.) duplicate name assignment, 2.) excessive field lengths, and/or 3.) the Active Directory server "
            "is no longer on the network.  Please double check your settings, and try the operation again.");
  EXPECT_EQ(value(kAnn, "title"), "Engineer");   // nothing was written, and no rename
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(sheet->pages->txtTitle->text(), "Architect");

  // The refusal has been used up, so the second click writes the title and renames in one go, with
  // nothing typed again.
  sheet->cmdOK->click();
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  EXPECT_EQ(value(QStringLiteral("CN=Ann B. Lee,") + kStaff, "title"), "Architect");
}

// The sheet has already loaded its object when the entry disappears, so the loss comes to light at
// the save and is reported with the same message as a refused write.
TEST_F(UserSheet, AUserDeletedMeanwhileIsReportedAtOK) {
  auto sheet = open(QStringLiteral("bo"), QStringLiteral("CN=Bo,OU=Sales,") + kStaff);
  ASSERT_TRUE(opened);
  deleteObject(QStringLiteral("OU=Sales,") + kStaff, QStringLiteral("user"), QStringLiteral("CN=Bo"));
  sheet->cmdOK->click();
  EXPECT_EQ(sheet->result(), 0);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith("An error occured when writing bo's Active Directory information"));
}

// Length limits restrict what is typed, not what is stored: a value longer than its box allows
// must be shown in full and survive a save unchanged.
TEST_F(UserSheet, LimitsAndLongStoredValues) {
  setAttribute(kAnn, "l", QString(40, QLatin1Char('x')));
  auto sheet = open();
  PersonPages& p = *sheet->pages;
  EXPECT_EQ(p.txtAddress[2]->text().size(), 40);   // shown whole, not cut
  EXPECT_EQ(p.txtAddress[3]->maxLength(), 30);
  EXPECT_EQ(p.txtOtherNotes->maxLength(), 1024);
  // 14 letters, a line break counted as two and 20 letters make 36, so the text is cut to 30 and
  // 14 of the b's remain.
  p.txtStreet->setPlainText(QString(14, QLatin1Char('a')) + "\n" + QString(20, QLatin1Char('b')));
  EXPECT_EQ(p.txtStreet->text().size(), 30);   // the line break counts two
  sheet->cmdOK->click();
  // Writing back a shortened text would damage data the user never touched.
  EXPECT_EQ(value(kAnn, "l").size(), 40);
}

// The report button hands over category 0, so no kind of data is ticked in advance, and it leaves
// the sheet open for the Cancel that follows.
TEST_F(UserSheet, CancelWritesNothingAndTheReportButtonPresetsTheItem) {
  auto sheet = open();
  sheet->pages->txtTitle->setText("Changed");
  sheet->cmdPrint->click();
  sheet->cmdCancel->click();
  EXPECT_EQ(value(kAnn, "title"), "Engineer");
  EXPECT_EQ(reports, std::vector<int>{0});
  // Cancel also lets go of the directory object the sheet was bound to.
  EXPECT_TRUE(sheet->boundObject().isNull());
}
