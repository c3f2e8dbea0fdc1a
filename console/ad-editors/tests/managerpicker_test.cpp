// The manager tab: the forest's domains, the users and contacts of the
// chosen one, and what OK writes for Set, Clear and the picker's Cancel.
#include "console/ad-editors/frmadgroup.h"

#include "console/ad-editors/tests/sheetstest.h"

#include "platform/ui/script.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui = platform::ui;
using namespace sheetstest;

namespace {

// Works the manager tab through the group sheet that owns it. Change opens the lists of domains
// and people, Set or Cancel closes them, and the directory's managedBy is checked once the sheet's
// own OK has been pressed. The picker keeps the loaded manager and the pending one side by side,
// and comparing the two shows whether there is anything to write.
const QString kGroup = QStringLiteral("CN=Web Team,") + kStaff;
const QString kAnn = QStringLiteral("CN=Ann Lee,") + kStaff;

class Picker : public SheetsTest {
protected:
  std::unique_ptr<frmADGroup> open() {
    auto sheet = std::make_unique<frmADGroup>(contextFor("webteam", kGroup));
    EXPECT_TRUE(sheet->InitForm());
    return sheet;
  }
  static QStringList items(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }
  // findText gives -1 for an unknown text, which would empty the selection, so the ASSERT stops
  // here first. It ends this function only, not the test.
  static void choose(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
  }
};

}  // namespace

TEST_F(Picker, ChangeListsTheForestAndSetWritesTheChosenPerson) {
  auto sheet = open();
  ManagerPicker& m = *sheet->manager;
  // isHidden asks whether the list itself was hidden, so it gives the right answer while the sheet
  // is not on screen.
  EXPECT_TRUE(m.lstDomain->isHidden());
  m.cmdChange->click();
  EXPECT_FALSE(m.lstDomain->isHidden());
  EXPECT_FALSE(m.cmdChange->isEnabled());
  EXPECT_EQ(items(m.lstDomain), (QStringList{"CORP", "LAB (lab.example.test)"}));
  // Contacts such as Pat Vendor are offered along with users, but computers are not.
  EXPECT_TRUE(items(m.lstUsers).contains("Pat Vendor"));
  EXPECT_TRUE(items(m.lstUsers).contains("Smith, John"));
  EXPECT_FALSE(items(m.lstUsers).contains("WS01"));
  choose(m.lstUsers, "Smith, John");
  m.cmdSet->click();
  EXPECT_EQ(m.txtManager->text(), "Smith, John");
  EXPECT_TRUE(m.cmdChange->isEnabled());
  sheet->cmdOK->click();
  // The comma inside the name is escaped in the stored value, although the list and the text box
  // show plain Smith, John.
  EXPECT_EQ(value(kGroup, "managedBy"), QStringLiteral("CN=Smith\\, John,") + kStaff);
}

TEST_F(Picker, AManagerFromAnotherDomainOfTheForest) {
  auto sheet = open();
  ManagerPicker& m = *sheet->manager;
  m.cmdChange->click();
  choose(m.lstDomain, "LAB (lab.example.test)");
  // choose() only moves the index, which does not count as a user's pick in Qt, so the handler
  // that reloads the people is called by hand.
  m.lstDomain_Click();
  EXPECT_EQ(items(m.lstUsers), QStringList{"Lab Chief"});
  // Nothing is chosen first: Lab Chief is the only entry, and a combo box selects the first item
  // it is given.
  m.cmdSet->click();
  sheet->cmdOK->click();
  EXPECT_EQ(value(kGroup, "managedBy"), "CN=Lab Chief,DC=lab,DC=example,DC=test");
}

TEST_F(Picker, WhatOKWritesForEachWayOfLeavingThePicker) {
  setAttribute(kGroup, "managedBy", kAnn);
  // Each row starts with Ann Lee as manager. Cancel must leave her, Clear must remove her, and
  // setting her again after Clear must end where it began. The null QString of the second row
  // equals the empty text that is read back.
  struct Case {
    const char* what;
    std::function<void(ManagerPicker&)> steps;
    QString stored;
  } cases[] = {
      {"cancelled picker", [](ManagerPicker& m) { m.cmdChange->click(); m.cmdAbort->click(); }, kAnn},
      {"cleared", [](ManagerPicker& m) { m.cmdClear->click(); }, QString()},
      {"cleared, then the same person set again",
       [](ManagerPicker& m) {
         m.cmdClear->click();
         m.cmdChange->click();
         choose(m.lstUsers, "Ann Lee");
         m.cmdSet->click();
       },
       kAnn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew in each round, because the row that clears the manager would otherwise leave
    // nothing for the next.
    setAttribute(kGroup, "managedBy", kAnn);
    auto sheet = open();
    c.steps(*sheet->manager);
    sheet->cmdOK->click();
    EXPECT_EQ(value(kGroup, "managedBy"), c.stored);
  }
  // With no manager, Clear then OK writes nothing for the manager.
  setAttribute(kGroup, "managedBy", QVariant());
  auto sheet = open();
  sheet->manager->cmdClear->click();
  // Clearing an empty manager leaves the pending value equal to the loaded one, so there is no
  // change to store.
  EXPECT_EQ(sheet->manager->pendingManager(), sheet->manager->loadedManager());
}

TEST_F(Picker, AnUnavailableDomainIsSaidAndSetThenClearsTheManager) {
  setAttribute(kGroup, "managedBy", kAnn);
  auto sheet = open();
  ManagerPicker& m = *sheet->manager;
  m.cmdChange->click();
  // The forest has only CORP and LAB, so a domain that cannot be reached is added by hand.
  m.lstDomain->addItem("NOWHERE");
  choose(m.lstDomain, "NOWHERE");
  m.lstDomain_Click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text,
            "The NOWHERE domain is not available.  Please try again later, or select a manager from another domain.");
  EXPECT_FALSE(m.lstUsers->isEnabled());
  // With no person left to choose, Set takes the empty selection as no manager, and OK then
  // removes Ann Lee.
  m.lstUsers->clear();
  m.cmdSet->click();
  EXPECT_EQ(m.txtManager->text(), "");
  sheet->cmdOK->click();
  EXPECT_EQ(value(kGroup, "managedBy"), "");
}

// The name runs from the first equals sign to the first comma that is not escaped. In CN=Smith\,
// John,OU=Staff the first comma is skipped and loses its backslash, giving Smith, John. Without a
// comma the rest of the text is taken, and the part before the equals sign is not checked.
TEST(ManagerName, IsTheRelativeNamesValue) {
  EXPECT_EQ(ManagerPicker::shownName("CN=Smith\\, John,OU=Staff,DC=x"), "Smith, John");
  EXPECT_EQ(ManagerPicker::shownName("CN=Lee,OU=Staff,DC=example"), "Lee");
  EXPECT_EQ(ManagerPicker::shownName("CN=Lee"), "Lee");
  EXPECT_EQ(ManagerPicker::shownName("garbage=Lee,x"), "Lee");
}
