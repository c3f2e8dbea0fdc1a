// The contact and published share sheets: creating their objects where the
// main window's view says, the list entries of new objects, editing,
// keywords, and the refusals and failures of creation.
#include "console/ad-editors/frmadcontact.h"
#include "console/ad-editors/frmadshare.h"

#include "console/ad-editors/tests/sheetstest.h"

#include "console/main-window/imagelists.h"
#include "platform/ui/script.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace ui = platform::ui;
using namespace sheetstest;

namespace {

const QString kShare = QStringLiteral("CN=FS1-Projects,OU=Resources,") + kDomainDn;
const QString kPat = QStringLiteral("CN=Pat Vendor,") + kStaff;

// Reads the texts in row order, so comparisons also check the order of the list.
QStringList entries(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

}  // namespace

// Runs one creation per placement rule: the organizational-unit view, single-OU mode, and the
// domain's Users container. The container is put into the context by hand, so what is tested is
// the sheet's use of it and not the choice made by TargetContainer.
TEST_F(SheetsTest, NewContactGoesWhereTheViewSaysAndIntoTheList) {
  struct Case {
    int viewType;
    bool singleOU;
    QString container;
    // In view 256 the new item's columns are its name and type; in view 32 the single column is
    // the name of the container it went into.
    QStringList subItems;
  } cases[] = {
      {256, false, pathOf(QStringLiteral("OU=Sales,") + kStaff), {"Kim, Jo", "Contact"}},
      {32, true, pathOf(kStaff), {"Staff"}},
      {32, false, pathOf(QStringLiteral("CN=Users,") + kDomainDn), {"Users"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewType);
    // The hand-back of the previous case would otherwise still be counted by the size check below.
    added.clear();
    SheetContext context = contextFor(QString(), QString(), c.viewType);
    context.singleOUMode = c.singleOU;
    context.targetContainer = c.container;
    auto sheet = std::make_unique<frmADContact>(context);
    // An empty path together with true is how this sheet is told to create an object instead of
    // loading one.
    ASSERT_TRUE(sheet->InitForm(QString(), true));
    EXPECT_EQ(sheet->windowTitle(), "Add New Contact");
    EXPECT_EQ(sheet->pages->lstCountries->currentText(), "UNITED STATES");
    sheet->pages->txtName[3]->setText("Kim, Jo");
    sheet->pages->txtEmail->setText("jo@kim.test");
    sheet->cmdOK->click();
    ASSERT_EQ(sheet->result(), QDialog::Accepted) << (script.shown().empty() ? "" : script.shown().back().text.toStdString());
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].text, "Kim, Jo");
    EXPECT_EQ(added[0].smallIcon, ObjectKind::contact);
    EXPECT_EQ(added[0].subItems, c.subItems);
    QString dn = c.container.mid(QStringLiteral("LDAP://DC1/").size());
    // A comma inside a name must be escaped in a distinguished name, so Kim, Jo is stored as
    // CN=Kim\, Jo while the list shows the plain text.
    dn = QStringLiteral("CN=Kim\\, Jo,") + dn;
    EXPECT_EQ(added[0].key, pathOf(dn));
    EXPECT_EQ(value(dn, "mail"), "jo@kim.test");
    EXPECT_EQ(value(dn, "c"), "US");   // left at UNITED STATES
    // Removes the contact again, so that a case leaves nothing behind for the next one.
    fresh(c.container.mid(QStringLiteral("LDAP://DC1/").size())).call("Delete", {QStringLiteral("contact"), QStringLiteral("CN=Kim\\, Jo")});
  }
}

// Covers two causes of failure, a name already in use and a refusal by the directory, which lead
// to the same message. In both the sheet must stay usable: the same instance is clicked three
// times and succeeds on the last.
TEST_F(SheetsTest, ContactCreationFailuresLeaveTheSheetOpen) {
  auto sheet = std::make_unique<frmADContact>(contextFor(QString(), QString()));
  ASSERT_TRUE(sheet->InitForm(QString(), true));
  sheet->pages->txtName[3]->setText("Pat Vendor");   // taken
  sheet->cmdOK->click();
  // Zero is the result a dialog starts with, so it shows that OK did not accept the sheet.
  EXPECT_EQ(sheet->result(), 0);
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(script.shown().back().text,
            "Contact Pat Vendor could not be created.  Are you sure this name is unique in the Active Directory, and that "
            "you have sufficient rights to perform this operation?");

  // A creation the directory refuses is said the same way; the next OK creates it.
  sheet->pages->txtName[3]->setText("Lee Wong");
  sheet->pages->txtTitle->setText("Buyer");
  // The refusal is spent on the next click, so the click after it succeeds with the same fields.
  refuseDirectory(1);
  sheet->cmdOK->click();
  EXPECT_TRUE(script.shown().back().text.startsWith("Contact Lee Wong could not be created."));
  sheet->cmdOK->click();
  ASSERT_EQ(sheet->result(), QDialog::Accepted);
  // The title was typed before the refused attempt, so finding it here proves that the failure
  // lost none of the input.
  EXPECT_EQ(value(QStringLiteral("CN=Lee Wong,") + kStaff, "title"), "Buyer");
  EXPECT_EQ(added.size(), 1u);
}

// The two passes depend on each other: view 32 renames Pat Vendor to Pat V, and view 256 starts
// from Pat V and renames it back. Swapping the views would make the first pass look for an entry
// that does not exist yet.
TEST_F(SheetsTest, ContactEditsAndRenamesShowTheNewNameAsTheItemsText) {
  for (int view : {32, 256}) {
    SCOPED_TRACE(view);
    changed.clear();
    const QString dn = view == 32 ? kPat : QStringLiteral("CN=Pat V,") + kStaff;
    auto sheet = std::make_unique<frmADContact>(contextFor(view == 32 ? "Pat Vendor" : "Pat V", dn, view));
    ASSERT_TRUE(sheet->InitForm(pathOf(dn), false));
    // The display name is a separate attribute from the directory name, so it still reads Pat
    // Vendor in the second pass, when the entry itself is called Pat V.
    EXPECT_EQ(sheet->pages->txtName[4]->text(), "Pat Vendor");
    sheet->pages->txtName[3]->setText(view == 32 ? "Pat V" : "Pat Vendor");
    sheet->cmdOK->click();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].second.text, sheet->pages->txtName[3]->text());
    // The first column follows the directory name in the organizational-unit view. In view 32 it
    // is Pat Vendor even though the entry has just become Pat V.
    EXPECT_EQ(changed[0].second.subItems.value(0), view == 256 ? sheet->pages->txtName[3]->text() : QStringLiteral("Pat Vendor"));
  }
  auto gone = std::make_unique<frmADContact>(contextFor("x", QStringLiteral("CN=Nobody,") + kStaff));
  EXPECT_FALSE(gone->InitForm(pathOf(QStringLiteral("CN=Nobody,") + kStaff), false));
  // A contact that cannot be found is signalled by the return value alone, with no message box.
  EXPECT_TRUE(script.shown().empty());
}

// The cases build on one another, since all three save to the same share: three keywords, then
// one, then none. The last case proves that an empty list clears the stored values instead of
// leaving solo behind.
TEST_F(SheetsTest, ShareKeywordsAreWrittenAsTheListHasThem) {
  struct Case {
    QStringList keywords;
  } cases[] = {{{"k1", "k2", "k3"}}, {{"solo"}}, {{}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords.join(",").toStdString());
    auto sheet = std::make_unique<frmADShare>(contextFor("FS1-Projects", kShare, 64));
    ASSERT_TRUE(sheet->InitForm(pathOf(kShare), false));
    // Drops the keywords loaded from the directory, so the list holds exactly what the case adds.
    sheet->lstKeywords->clear();
    for (const QString& k : c.keywords) {
      sheet->txtKeyword->setText(k);
      sheet->cmdAdd->click();
    }
    sheet->cmdOK->click();
    QStringList stored = values(kShare, "keywords");
    // A directory attribute with several values promises no order, so the stored values are sorted
    // before the comparison.
    stored.sort();
    EXPECT_EQ(stored, c.keywords);
  }
}

TEST_F(SheetsTest, ShareKeywordEditing) {
  auto sheet = std::make_unique<frmADShare>(contextFor("FS1-Projects", kShare, 64));
  ASSERT_TRUE(sheet->InitForm(pathOf(kShare), false));
  EXPECT_EQ(entries(sheet->lstKeywords), (QStringList{"a", "b"}));
  sheet->cmdAdd->click();   // empty box: nothing
  sheet->lstKeywords->setCurrentRow(1);
  // Selecting a row from code does not emit itemClicked, so the signal that copies the keyword
  // into the box is raised by hand.
  emit sheet->lstKeywords->itemClicked(sheet->lstKeywords->item(1));
  EXPECT_EQ(sheet->txtKeyword->text(), "b");
  sheet->txtKeyword->clear();
  sheet->cmdEdit->click();   // an empty box makes an empty entry
  EXPECT_EQ(entries(sheet->lstKeywords), (QStringList{"a", ""}));
  sheet->lstKeywords->setCurrentRow(0);
  sheet->txtKeyword->setText("kept");
  // Row 0 is current, so "a" goes and the empty entry stays. The box keeps its text, because
  // removing does not touch what the user has typed.
  sheet->cmdRemove->click();
  EXPECT_EQ(entries(sheet->lstKeywords), QStringList{""});
  EXPECT_EQ(sheet->txtKeyword->text(), "kept");
}

// Follows a new share from its checks to its list entry, then tries to create a second share with
// the same name in the same container.
TEST_F(SheetsTest, NewShareIsValidatedCreatedWithItsFieldsAndListed) {
  SheetContext context = contextFor(QString(), QString(), 256);
  context.targetContainer = pathOf(QStringLiteral("OU=Resources,") + kDomainDn);
  auto sheet = std::make_unique<frmADShare>(context);
  ASSERT_TRUE(sheet->InitForm(QString(), true));
  EXPECT_EQ(sheet->windowTitle(), "Add New File Share");
  // With both boxes empty there is one message, about the name; the path is complained about once
  // the name is filled in. Two clicks therefore give two messages.
  sheet->cmdOK->click();
  sheet->txtAdName->setText("Docs");
  sheet->cmdOK->click();
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[0].text, "You must enter an Active Directory Name for this object.");
  EXPECT_EQ(script.shown()[1].text, "You must enter a UNC Path for this object.");
  sheet->txtUNCname->setText("FS1-docs");   // written as typed
  sheet->txtDescription->setText("Documents");
  sheet->cmdOK->click();
  ASSERT_EQ(sheet->result(), QDialog::Accepted);
  const QString dn = QStringLiteral("CN=Docs,OU=Resources,") + kDomainDn;
  EXPECT_EQ(value(dn, "uNCName"), "FS1-docs");
  EXPECT_EQ(value(dn, "description"), "Documents");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].subItems, (QStringList{"Docs", "File Share"}));
  EXPECT_EQ(added[0].smallIcon, ObjectKind::fileshare);

  // Uses the same context, so the name Docs collides with the share created above. Its path
  // differs, which shows that the name alone decides.
  auto twin = std::make_unique<frmADShare>(context);
  twin->InitForm(QString(), true);
  twin->txtAdName->setText("Docs");
  twin->txtUNCname->setText("\\\\FS1\\Docs");
  twin->cmdOK->click();
  EXPECT_EQ(script.shown().back().text,
            "File share Docs could not be created.  Are you sure this name is unique in the Active Directory, and that you "
            "have sufficient rights to perform this operation?");
}

// The new name differs from the old one in letter case alone, and this must still count as a
// rename that reaches the list.
TEST_F(SheetsTest, ShareEditClearsTheDescriptionAndRenames) {
  auto sheet = std::make_unique<frmADShare>(contextFor("FS1-Projects", kShare, 64));
  ASSERT_TRUE(sheet->InitForm(pathOf(kShare), false));
  EXPECT_EQ(sheet->windowTitle(), "Directory Info for FS1-Projects");
  sheet->txtDescription->clear();
  sheet->txtAdName->setText("fs1-projects");
  sheet->cmdOK->click();
  ASSERT_EQ(sheet->result(), QDialog::Accepted);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].second.text, "fs1-projects");
  // An attribute without a value reads as an empty string here.
  EXPECT_EQ(value(QStringLiteral("CN=fs1-projects,OU=Resources,") + kDomainDn, "description"), "");
}
