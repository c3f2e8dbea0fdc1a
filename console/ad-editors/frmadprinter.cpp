/*
 * Loads and saves the directory entry of a published print queue on top of ADSheet. The
 * constructor lays out the General tab; InitForm then binds the entry, turns away other classes
 * and fills the boxes. Two tables pair boxes with attributes, and both InitializeGeneral and
 * SetGeneral walk them, so a row added there is loaded and saved alike. The typed values are
 * checked in validate, because SetGeneral passes the text on as it stands.
 */
#include "console/ad-editors/frmadprinter.h"

#include "console/ad-editors/attributes.h"
#include "console/ad-editors/generalpage.h"

#include "console/core/formbuilder.h"

#include "platform/adsi/objects.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const ManagerCaptions kCaptions = {
    QStringLiteral("Select the user or contact that manages this object:"), QStringLiteral("&Manager"),
    QStringLiteral("Current M&anager:"), QStringLiteral("&Change"), QStringLiteral("C&lear"), QStringLiteral("&Set"),
    QStringLiteral("C&ancel"), QStringLiteral("&Domain:"), QStringLiteral("&User/Contact:")};

// The text boxes of the General tab and the attributes behind them, in the
// order they are written. The model is the print queue's driver name.
struct TextField {
  // A pointer to member, not to a widget, so one constant table serves any instance: this->*f.box
  // is resolved at the time of use, when the constructor has already created the box.
  QLineEdit* frmADPrinter::*box;
  const char* attribute;
};
// The two server names are easily swapped: txtComputerName belongs to shortServerName, while
// txtDNSComputerName belongs to ServerName.
constexpr TextField kTextFields[] = {{&frmADPrinter::txtPrinterName, "printerName"},
                                     {&frmADPrinter::txtComputerName, "shortServerName"},
                                     {&frmADPrinter::txtDNSComputerName, "ServerName"},
                                     {&frmADPrinter::txtLocation, "location"},
                                     {&frmADPrinter::txtUNCname, "uNCName"},
                                     {&frmADPrinter::txtModel, "driverName"},
                                     {&frmADPrinter::txtDescription, "description"},
                                     {&frmADPrinter::txtPrtSpeed, "printRate"},
                                     {&frmADPrinter::txtMaxResolution, "printMaxResolutionSupported"}};

struct Flag {
  QCheckBox* frmADPrinter::*box;
  const char* attribute;
};
constexpr Flag kFlags[] = {{&frmADPrinter::chkColor, "printColor"},
                           {&frmADPrinter::chkStaple, "printStaplingSupported"},
                           {&frmADPrinter::chkDoubleSided, "printDuplexSupported"}};

QCheckBox* flagBox(QWidget* parent, const char* name, const char* caption, const char* toolTip) {
  QCheckBox* box = form::check(parent, QString::fromLatin1(name), QString::fromLatin1(caption));
  box->setToolTip(QString::fromLatin1(toolTip));
  box->setTristate(true);
  return box;
}

}  // namespace

frmADPrinter::frmADPrinter(SheetContext context, QWidget* parent)
    : ADSheet(std::move(context), {QString(), true}, QStringLiteral("Active Directory Information for Printers"),
              QStringLiteral("managedBy"), kCaptions, parent) {
  setObjectName(QStringLiteral("frmADPrinter"));
  renameChangesText_ = true;
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabGeneral"));
  auto* grid = new QGridLayout(page);
  auto text = [&](const char* name, const char* caption, const char* toolTip = "") {
    return adeditors::LabelledText(page, grid, QString::fromLatin1(name), QString::fromLatin1(caption), QString::fromLatin1(toolTip));
  };
  txtAdName = text("txtAdName", "Acti&ve Directory Name:");
  txtPrinterName = text("txtPrinterName", "&Printer Name:");
  txtComputerName = text("txtComputerName", "Computer &Name:");
  txtDNSComputerName = text("txtDNSComputerName", "&DNS Computer Name:");
  txtUNCname = text("txtUNCname", "&UNC Path:");
  txtLocation = text("txtLocation", "Locat&ion:", "Enter the Printer's Location here");
  txtModel = text("txtModel", "M&odel:", "Enter the Model Type here");
  txtDescription = text("txtDescription", "Descri&ption:", "Enter the printer's description here");

  QGroupBox* fraPrinterCapabilities = form::frame(page, QStringLiteral("fraPrinterCapabilities"), QStringLiteral("Printer Capabilities:"));
  auto* caps = new QGridLayout(fraPrinterCapabilities);
  chkColor = flagBox(fraPrinterCapabilities, "chkColor", "Colo&r", "Check if this is a color printer");
  chkStaple = flagBox(fraPrinterCapabilities, "chkStaple", "Stapl&e", "Check if these printers are stapled together");
  chkDoubleSided = flagBox(fraPrinterCapabilities, "chkDoubleSided", "Double&-sided", "Does this printer print double sided");
  caps->addWidget(chkColor, 0, 0);
  caps->addWidget(chkStaple, 1, 0);
  caps->addWidget(chkDoubleSided, 2, 0);
  auto unitRow = [&](int row, const char* name, const char* caption, const char* unit, const char* toolTip) {
    // The box gets its caption as plain words: "Printin&g Speed:" loses the ampersand and then,
    // through chopped(1), its last character, which leaves "Printing Speed". A caption passed here
    // must therefore end in its colon.
    QLineEdit* box = form::text(fraPrinterCapabilities, QString::fromLatin1(name), QString(QString::fromLatin1(caption)).remove(QLatin1Char('&')).chopped(1));
    box->setToolTip(QString::fromLatin1(toolTip));
    caps->addWidget(form::label(fraPrinterCapabilities, QString::fromLatin1(caption), box), row, 1);
    caps->addWidget(box, row, 2);
    caps->addWidget(new QLabel(QString::fromLatin1(unit), fraPrinterCapabilities), row, 3);
    return box;
  };
  txtPrtSpeed = unitRow(0, "txtPrtSpeed", "Printin&g Speed:", "ppm", "Enter the Printing Speed here");
  txtMaxResolution = unitRow(1, "txtMaxResolution", "Ma&ximum resolution:", "dpi", "Enter the Maimum Resolution here");
  grid->addWidget(fraPrinterCapabilities, grid->rowCount(), 0, 1, 2);
  addPage(page, QStringLiteral(" &General"));
  finishLayout();
}

QString frmADPrinter::adNameText() const { return txtAdName->text(); }

bool frmADPrinter::InitForm(const QString& PrinterAdsPath, bool NewPrinter) {
  creating_ = NewPrinter;
  if (!bindExisting<platform::adsi::AdsObject>(PrinterAdsPath)) return false;
  // The class is tested before anything is loaded, ignoring case. An object of another class is
  // released again, so that a refused sheet does not keep it in bound_.
  if (bound_.get("Class").toString().compare(QLatin1String("printQueue"), Qt::CaseInsensitive) != 0) {
    bound_.release();
    return false;
  }
  captionFrom(QStringLiteral("name"));
  InitializeGeneral();
  finishOpen();
  return true;
}

// cn names the entry, and a directory changes that by a rename rather than by writing the
// attribute. It is therefore loaded on its own and has no row in kTextFields. An attribute without
// a value is loaded as empty text.
void frmADPrinter::InitializeGeneral() {
  adeditors::LoadText(txtAdName, adeditors::GetText(bound_, QStringLiteral("cn")).value_or(QString()));
  for (const TextField& f : kTextFields)
    adeditors::LoadText(this->*f.box, adeditors::GetText(bound_, QString::fromLatin1(f.attribute)).value_or(QString()));
  for (const Flag& f : kFlags) {
    // A stored True checks the box, a stored False clears it, and a value that is not a Boolean,
    // such as a missing one, shows as partially checked. The type is tested first because toBool()
    // would turn a missing value into false.
    const QVariant v = adeditors::GetValue(bound_, QString::fromLatin1(f.attribute));
    (this->*f.box)->setCheckState(v.typeId() != QMetaType::Bool ? Qt::PartiallyChecked : v.toBool() ? Qt::Checked : Qt::Unchecked);
  }
}

void frmADPrinter::SetGeneral() {
  for (const TextField& f : kTextFields) adeditors::WriteText(bound_, QString::fromLatin1(f.attribute), (this->*f.box)->text());
  for (const Flag& f : kFlags)
    adeditors::Put(bound_, QString::fromLatin1(f.attribute), (this->*f.box)->checkState() == Qt::Checked);
}

bool frmADPrinter::validate() {
  if (!ADSheet::validate() || !requireUNCPath(txtUNCname->text())) return false;
  // The message names four fields, but this test covers just two of them; the UNC path has already
  // been through requireUNCPath.
  if (txtPrinterName->text().isEmpty() || txtComputerName->text().isEmpty()) {
    form::warn(QStringLiteral("One or more required fields have been left blank.  Please make sure that the Active Directory "
                              "Name, Printer Name, Computer Name, and UNC Path fields have valid entries."));
    return false;
  }
  return wholeNumberOrEmpty(txtPrtSpeed, "The printing speed must be a whole number of pages per minute.") &&
         wholeNumberOrEmpty(txtMaxResolution, "The maximum resolution must be a whole number of dots per inch.");
}

// The directory keeps the speed and the resolution as numbers: anything else
// is refused before a value is written.
bool frmADPrinter::wholeNumberOrEmpty(QLineEdit* box, const char* message) {
  const QString text = box->text();
  bool ok = text.isEmpty();
  if (!ok) {
    // Both tests are needed. toInt also accepts a sign, so "-5" would convert, and the digit test
    // has no upper limit. Together they pass "600", refuse "12.5" and "-5" for their characters,
    // and refuse "2147483648" because it does not fit a 32-bit int.
    const bool digits = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    text.toInt(&ok);
    ok = ok && digits;
  }
  if (ok) return true;
  form::warn(QString::fromLatin1(message));
  // Page 0 is the General tab, which holds the box. It is raised first because the manager tab may
  // be in front, and the user could not see the focus on a hidden page.
  tabMain->setCurrentIndex(0);
  box->setFocus();
  box->selectAll();
  return false;
}
