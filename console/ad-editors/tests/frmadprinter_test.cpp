// The printer sheet: its fields and flags read and written, its checks, and
// a value the directory refuses at the commit.
#include "console/ad-editors/frmadprinter.h"

#include "console/ad-editors/tests/sheetstest.h"

#include "platform/ui/script.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui = platform::ui;
using namespace sheetstest;

namespace {

const QString kLaser = QStringLiteral("CN=FS1-Laser,OU=Resources,") + kDomainDn;

class PrinterSheet : public SheetsTest {
protected:
  // Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot be used in a
  // function that returns the sheet.
  std::unique_ptr<frmADPrinter> open() {
    auto sheet = std::make_unique<frmADPrinter>(contextFor("FS1-Laser", kLaser, 128));
    EXPECT_TRUE(sheet->InitForm(pathOf(kLaser), false));
    return sheet;
  }
};

}  // namespace

// The flags are three-state boxes: a stored true shows as checked, while a flag the entry has no
// value for shows as partially checked, so it can be told apart from a stored false.
TEST_F(PrinterSheet, LoadsFieldsAndGreysFlagsItDoesNotHold) {
  auto sheet = open();
  EXPECT_EQ(sheet->windowTitle(), "Directory Info for FS1-Laser");
  EXPECT_EQ(sheet->txtPrinterName->text(), "Laser");
  EXPECT_EQ(sheet->txtDNSComputerName->text(), "fs1.corp.example.test");
  EXPECT_EQ(sheet->txtModel->text(), "HP LaserJet");
  EXPECT_EQ(sheet->txtDescription->text(), "");
  EXPECT_EQ(sheet->txtMaxResolution->text(), "600");
  EXPECT_EQ(sheet->chkColor->checkState(), Qt::Checked);
  EXPECT_EQ(sheet->chkStaple->checkState(), Qt::PartiallyChecked);
}

// Changes, clears and renames in a single OK, so the attribute writes and the rename have to work
// together.
TEST_F(PrinterSheet, WritesFieldsFlagsAndClears) {
  auto sheet = open();
  sheet->txtDNSComputerName->clear();
  sheet->txtLocation->clear();
  sheet->txtModel->setText("HP LaserJet 4250");
  sheet->txtPrtSpeed->setText("45");
  sheet->txtAdName->setText("FS1-Laser 1");
  sheet->cmdOK->click();
  ASSERT_EQ(sheet->result(), QDialog::Accepted);
  // The values are read under the new name, since the old path no longer leads to the printer
  // after the rename.
  const QString dn = QStringLiteral("CN=FS1-Laser 1,OU=Resources,") + kDomainDn;
  EXPECT_EQ(value(dn, "serverName"), "");
  EXPECT_EQ(value(dn, "location"), "");
  EXPECT_EQ(value(dn, "driverName"), "HP LaserJet 4250");
  EXPECT_EQ(value(dn, "printRate"), "45");
  EXPECT_EQ(value(dn, "printColor"), "true");
  EXPECT_EQ(value(dn, "printStaplingSupported"), "false");   // greyed writes FALSE
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].second.text, "FS1-Laser 1");
}

// Fixes one field between clicks so that the next check is reached: first the directory name, then
// the UNC path, then the general message that covers the remaining required fields.
TEST_F(PrinterSheet, ChecksItsRequiredFieldsInOrder) {
  auto sheet = open();
  sheet->txtAdName->clear();
  sheet->txtUNCname->clear();
  // Name and path are both empty here, yet one message appears, because checking stops at the
  // first failure.
  sheet->cmdOK->click();
  sheet->txtAdName->setText("FS1-Laser");
  sheet->cmdOK->click();
  sheet->txtUNCname->setText("\\\\FS1\\Laser");
  sheet->txtComputerName->clear();
  sheet->cmdOK->click();
  QStringList texts;
  for (const ui::Shown& s : script.shown()) texts << s.text;
  EXPECT_EQ(texts, (QStringList{"You must enter an Active Directory Name for this object.",
                                "You must enter a UNC Path for this object.",
                                "One or more required fields have been left blank.  Please make sure that the Active "
                                "Directory Name, Printer Name, Computer Name, and UNC Path fields have valid entries."}));
  EXPECT_EQ(sheet->result(), 0);
}

TEST_F(PrinterSheet, ASpeedOrResolutionThatIsNoWholeNumberIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    // A pointer to member lets one loop fill either box, whichever the case names.
    QLineEdit* frmADPrinter::*box;
    const char* text;
    const char* message;
  } cases[] = {
      {&frmADPrinter::txtPrtSpeed, "abc", "The printing speed must be a whole number of pages per minute."},
      {&frmADPrinter::txtPrtSpeed, "-3", "The printing speed must be a whole number of pages per minute."},
      {&frmADPrinter::txtPrtSpeed, " 12", "The printing speed must be a whole number of pages per minute."},
      {&frmADPrinter::txtMaxResolution, "high", "The maximum resolution must be a whole number of dots per inch."},
      {&frmADPrinter::txtMaxResolution, "99999999999", "The maximum resolution must be a whole number of dots per inch."},
  };
  for (const Case& c : cases) {
    auto sheet = open();
    // Serves as a marker: if the number were checked after writing had begun, this text would show
    // up in the directory.
    sheet->txtDescription->setText("changed");
    (sheet.get()->*c.box)->setText(QString::fromLatin1(c.text));
    // A script of its own for this pass, so the count below covers the messages of this click
    // alone.
    ui::Script shown;
    sheet->cmdOK->click();
    EXPECT_EQ(sheet->result(), 0) << c.text;
    // The five inputs fail for different reasons: letters, a sign, a leading blank, and
    // 99999999999, which does not fit in 32 bits.
    ASSERT_EQ(shown.shown().size(), 1u) << c.text;
    EXPECT_EQ(shown.shown()[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(value(kLaser, "description"), "") << c.text;
    EXPECT_EQ(value(kLaser, "printMaxResolutionSupported"), "600") << c.text;
    EXPECT_EQ(value(kLaser, "printRate"), "") << c.text;
  }
  // The plain 12 is accepted where the same number with a leading blank was refused, so it is the
  // blank that mattered above.
  auto sheet = open();
  sheet->txtPrtSpeed->setText("12");
  sheet->cmdOK->click();
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  EXPECT_EQ(value(kLaser, "printRate"), "12");
}

// Tries an entry of another kind and one that does not exist. Both are refused through the return
// value without a message, and the same sheet can be asked again after a refusal.
TEST_F(PrinterSheet, AnEntryThatIsNoPrinterDoesNotOpen) {
  auto sheet = std::make_unique<frmADPrinter>(contextFor("x", kStaff));
  EXPECT_FALSE(sheet->InitForm(pathOf(QStringLiteral("CN=FS1-Projects,OU=Resources,") + kDomainDn), false));
  EXPECT_FALSE(sheet->InitForm(pathOf(QStringLiteral("CN=Gone,OU=Resources,") + kDomainDn), false));
  EXPECT_TRUE(script.shown().empty());
}
