/*
 * Collects the choices for a report in a dialog and passes them to an automation object that
 * produces it. cmdOK_Click checks the input and calls buildReport, which creates the engine, sets
 * its properties, adds the reportable rows of the main window's list and then asks for the report.
 * Each engine call is guarded separately, so one that fails costs its own setting or object and
 * not the whole run. The engine reference is kept with the application and outlives the dialog.
 * showReporter opens the dialog, either for free choice or with preset categories.
 */
#include "console/logs-reports-ui/frmreporter.h"

#include "console/core/consolecontext.h"
#include "console/core/domaincontext.h"
#include "console/directory/domainlookup.h"
#include "console/directory/domainmode.h"
#include "console/logs-reports-ui/reportrequest.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "console/main-window/objectwindows.h"

#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/locale.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// The engine's Reporter class.
const QString kReporterClsid = QStringLiteral("{313849C4-4800-47A3-A57A-29B5E06147DD}");

// One output format as both the dialog and the engine need it. A row's position in kFormats is
// also the index of its radio button and of its entry in defaultPaths_.
struct FormatInfo {
  const char* caption;
  const char* extension;
  const char* browseTitle;
  const char* filter;
  // The name put forward in the Browse dialog, separate from the time-stamped name that first
  // stands in the filename box.
  const char* proposed;
  qint32 reportFormat;   // REPORT_OUTPUT_STYLE
};
// The engine's number is not the row number: the text file is row 1 but format 2, and the database
// is row 2 but format 1. optExportFormat_Click relies on the database being row 2.
const FormatInfo kFormats[] = {
    {"An HTM&L file", ".htm", "Choose an existing HTML file or type in a new name to create one.", "HTML Documents (*.htm;*.html)|*.htm;*.html",
     "CVReport.htm", 0},
    {"A &text file", ".txt", "Choose an existing text file or type in a new name to create one.", "Text files (*.txt)|*.txt", "CVReport.txt", 2},
    {"A &Microsoft Access database", ".db", "Choose an existing Access database or type in a new name to create one.",
     "Report databases (*.db)|*.db", "CVReport.db", 1},
};

// The order is fixed: caption i labels chkCategories[i], which buildReport pairs with
// reportrequest::kCategoryBits[i], and preset lists use the same numbers. Moving a caption alone
// would make its box request other data.
const char* const kCategoryCaptions[] = {
    "&Active Directory Information", "&General Info (OS, Service Pack, etc)", "&Installed Software", "&Drives and Disk Space Usage",
    "&Network Devices (e.g NICs)", "&Scheduled Tasks", "S&hares and Share Permissions", "&Printers", "Ser&vices", "D&evices",
    "Start&up Programs / Spyware Check",
};

// Strips the shortcut marks for screen readers, so "Ser&vices" becomes "Services".
QString plainCaption(const char* caption) { return QString::fromLatin1(caption).remove(QLatin1Char('&')); }

// "Corvana Report " + ddmmmyyyy@HhNnSs + extension, read off the clock.
QString defaultFileName(const char* extension) {
  // The clock is read once, so the date and time parts cannot disagree when the second or the day
  // turns over between them. Each part is padded to a fixed width: 09:07:02 gives 090702.
  const QDateTime now = platform::runtime::now();
  const QDate d = now.date();
  const QTime t = now.time();
  const QString stamp = QStringLiteral("%1%2%3@%4%5%6")
                            .arg(d.day(), 2, 10, QLatin1Char('0'))
                            .arg(platform::runtime::monthName(d.month(), true))
                            .arg(d.year(), 4, 10, QLatin1Char('0'))
                            .arg(t.hour(), 2, 10, QLatin1Char('0'))
                            .arg(t.minute(), 2, 10, QLatin1Char('0'))
                            .arg(t.second(), 2, 10, QLatin1Char('0'));
  return QStringLiteral("Corvana Report ") + stamp + QLatin1String(extension);
}

// One engine call: a failing call does not stop the next.
template <typename Call>
void engineCall(Call&& call) {
  // Failures of type com::Error are dropped without a message; other exceptions pass through.
  // Callers that need to know the outcome must test for it, as buildReport does after creating the
  // engine.
  try {
    call();
  } catch (const com::Error&) {
  }
}

// Takes the console's settings once, so that the domain properties and the list rows of one report
// are worked out from the same state.
reportrequest::ConsoleState consoleState(const frmMain& main) {
  const DomainContext& domain = console().domain;
  reportrequest::ConsoleState s;
  s.category = main.categoryText();
  s.singleComputerMode = domain.SingleComputerMode;
  s.adDomainMode = modMain::IsADDomainMode();
  s.consoleDomainType = domain.ConsoleDomainType;
  s.domainName = modMain::GetCurrentDomainName();
  return s;
}

}  // namespace

frmReporter::frmReporter(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmReporter"));
  setWindowTitle(QStringLiteral("Corvana Domain Object Reporter"));

  auto* what = new QGroupBox(QStringLiteral("Build a report on:"), this);
  auto* whatLayout = new QVBoxLayout(what);
  const char* const whatCaptions[] = {"All objects currentl&y displayed", "&Only objects currently selected"};
  for (int i = 0; i < 2; ++i) {
    optWhatObjects[size_t(i)] = new QRadioButton(QLatin1String(whatCaptions[i]), what);
    optWhatObjects[size_t(i)]->setObjectName(QStringLiteral("optWhatObjects(%1)").arg(i));
    optWhatObjects[size_t(i)]->setAccessibleName(plainCaption(whatCaptions[i]));
    whatLayout->addWidget(optWhatObjects[size_t(i)]);
  }
  // The dialog opens on the selected objects, the HTML format and every category ticked;
  // showReporter changes this for presets.
  optWhatObjects[1]->setChecked(true);

  auto* into = new QGroupBox(QStringLiteral("Export data into:"), this);
  auto* intoLayout = new QGridLayout(into);
  for (int i = 0; i < 3; ++i) {
    QRadioButton* option = optExportFormat[size_t(i)] = new QRadioButton(QLatin1String(kFormats[i].caption), into);
    option->setObjectName(QStringLiteral("optExportFormat(%1)").arg(i));
    option->setAccessibleName(plainCaption(kFormats[i].caption));
    intoLayout->addWidget(option, i, 0, 1, 3);
    // clicked is emitted for the user's action and not for setChecked. The handler uses the
    // filename and comments boxes, which do not exist yet when the first option is checked just
    // below.
    connect(option, &QRadioButton::clicked, this, [this, i] { optExportFormat_Click(i); });
  }
  optExportFormat[0]->setChecked(true);
  auto* fileLabel = new QLabel(QStringLiteral("Output &filename:"), into);
  txtOutputFilename = new QLineEdit(into);
  txtOutputFilename->setObjectName(QStringLiteral("txtOutputFilename"));
  txtOutputFilename->setAccessibleName(QStringLiteral("Output filename"));
  fileLabel->setBuddy(txtOutputFilename);
  cmdBrowse = new QPushButton(QStringLiteral("..."), into);
  cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
  cmdBrowse->setAccessibleName(QStringLiteral("Browse for the output file"));
  connect(cmdBrowse, &QPushButton::clicked, this, &frmReporter::cmdBrowse_Click);
  intoLayout->addWidget(fileLabel, 3, 0);
  intoLayout->addWidget(txtOutputFilename, 3, 1);
  intoLayout->addWidget(cmdBrowse, 3, 2);
  chkOverwrite = new QCheckBox(QStringLiteral("Over&write existing output file"), into);
  chkOverwrite->setObjectName(QStringLiteral("chkOverwrite"));
  chkOverwrite->setAccessibleName(QStringLiteral("Overwrite existing output file"));
  intoLayout->addWidget(chkOverwrite, 4, 0, 1, 3);
  auto* commentsLabel = new QLabel(QStringLiteral("&Comments:"), into);
  txtComments = new QPlainTextEdit(into);
  txtComments->setObjectName(QStringLiteral("txtComments"));
  txtComments->setAccessibleName(QStringLiteral("Comments"));
  txtComments->setToolTip(QStringLiteral("Enter comments that are pertinent to the data the report will contain."));
  // Tab moves on to the next control instead of entering a tab in the comments.
  txtComments->setTabChangesFocus(true);
  commentsLabel->setBuddy(txtComments);
  intoLayout->addWidget(commentsLabel, 5, 0, 1, 3);
  intoLayout->addWidget(txtComments, 6, 0, 1, 3);

  auto* categories = new QGroupBox(QStringLiteral("Computer reporting subcategories:"), this);
  auto* categoriesLayout = new QGridLayout(categories);
  auto* note = new QLabel(QStringLiteral("As computer data can be lengthy, please select only the subcategories that should be included "
                                         "in your exported report or database."),
                          categories);
  note->setWordWrap(true);
  categoriesLayout->addWidget(note, 0, 0, 1, 2);
  for (int i = 0; i < 11; ++i) {
    QCheckBox* box = chkCategories[size_t(i)] = new QCheckBox(QLatin1String(kCategoryCaptions[i]), categories);
    box->setObjectName(QStringLiteral("chkCategories(%1)").arg(i));
    box->setAccessibleName(plainCaption(kCategoryCaptions[i]));
    box->setChecked(true);
    // Row 0 holds the note, so the boxes fill two columns from row 1: box 0 goes to row 1, column
    // 0; box 7 to row 4, column 1; box 10 to row 6, column 0.
    categoriesLayout->addWidget(box, 1 + i / 2, i % 2);
  }

  cmdOK = new QPushButton(QStringLiteral("Build Report"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmReporter::cmdOK_Click);
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  left->addWidget(what);
  left->addWidget(into);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdClose);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addWidget(categories);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);

  // The names are stamped when the dialog is built, so switching between formats brings back the
  // same name for each.
  for (int i = 0; i < 3; ++i) defaultPaths_[size_t(i)] = QDir(reportsFolder()).filePath(defaultFileName(kFormats[i].extension));
  txtOutputFilename->setText(defaultPaths_[0]);
}

QString frmReporter::reportsFolder() {
  const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("corvana/Reports"));
  // mkpath creates missing parent folders too and leaves an existing folder alone, so this can run
  // on each call.
  QDir().mkpath(folder);
  return folder;
}

void frmReporter::ClearAllCompCategories() {
  for (QCheckBox* box : chkCategories) box->setChecked(false);
}

// Checking the second option unchecks the first, so the disabled choice cannot remain the active
// one.
void frmReporter::ShowAllObjectsDisabled() {
  optWhatObjects[1]->setChecked(true);
  optWhatObjects[0]->setEnabled(false);
}

// Returns an index that is valid in kFormats, falling back to the HTML row if no option is
// checked.
int frmReporter::chosenFormat() const {
  for (int i = 0; i < 3; ++i)
    if (optExportFormat[size_t(i)]->isChecked()) return i;
  return 0;
}

void frmReporter::optExportFormat_Click(int index) {
  // Replaces whatever path was typed or browsed to, so that the extension fits the new format.
  txtOutputFilename->setText(defaultPaths_[size_t(index)]);
  const bool database = index == 2;
  // A database report takes no comments. The text is cleared here and does not come back when
  // another format is chosen.
  if (database) txtComments->clear();
  txtComments->setEnabled(!database);
  txtComments->setBackgroundRole(database ? QPalette::Button : QPalette::Base);
}

void frmReporter::cmdBrowse_Click() {
  const FormatInfo& f = kFormats[chosenFormat()];
  ui::FileDialog dialog;
  dialog.title = QLatin1String(f.browseTitle);
  dialog.filter = QLatin1String(f.filter);
  dialog.initialDir = reportsFolder();
  dialog.fileName = QLatin1String(f.proposed);
  dialog.flags = ui::cdlOFNCreatePrompt;
  const QString chosen = ui::GetSaveFileName(dialog);
  // An empty result leaves the present path in place.
  if (!chosen.isEmpty()) txtOutputFilename->setText(chosen);
}

// Each refusal returns with the dialog still open, so the choices are kept. The row count covers
// what is displayed, whether or not it is selected. Once buildReport returns, the dialog closes
// whatever the engine did, since no result is passed back.
void frmReporter::cmdOK_Click() {
  if (ui::MsgBox(QStringLiteral("Are you satisfied with your report selections?  Press 'Yes' to create the report, 'No' to cancel."),
                 ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
    return;
  if (MainWindow().listItems().count() == 0) {
    ui::MsgBox(QStringLiteral("There are no items displayed in the current view.  Please select a category which displays items before "
                              "attempting a report."),
               ui::vbExclamation);
    return;
  }
  if (txtOutputFilename->text().isEmpty()) {
    ui::MsgBox(QStringLiteral("You must enter a filename that will receive the report data."), ui::vbExclamation);
    return;
  }
  buildReport();
  accept();
}

void frmReporter::buildReport() {
  const frmMain& main = MainWindow();
  // This is a reference to the application-wide object, so the engine made below stays alive after
  // the dialog has gone.
  com::Object& engine = reportfrontend::engineReference();
  // Lets go of the engine from an earlier report first. If creation then fails, the reference is
  // empty and the test below ends the run, rather than the old engine being used again.
  engine.release();
  engineCall([&] { engine = com::CreateObjectByClsid(kReporterClsid); });
  if (!engine) return;
  const auto put = [&engine](const char* property, const QVariant& value) {
    engineCall([&] { engine.put(QString::fromLatin1(property), value); });
  };
  put("SortDirection", 0);
  put("OpMode", 1);
  const reportrequest::ConsoleState state = consoleState(main);
  // The two domain queries are passed as functions, so domainPropertiesOf can decide whether to
  // call them.
  const reportrequest::DomainProperties domain = reportrequest::domainPropertiesOf(
      state, modMain::GetCurrentDomainPDC(), [](const QString& pdc) { return modMain::GetPDCDomainDN(pdc); },
      [](const QString& pdc) { return modMain::QueryDomainModeCode(pdc); });
  // A property without a value is not set at all, which leaves the engine's own setting untouched.
  if (domain.DomainMode) put("DomainMode", *domain.DomainMode);
  if (domain.FunctionalityModeName) put("FunctionalityModeName", *domain.FunctionalityModeName);
  if (domain.DomainDistinguishedName) put("DomainDistinguishedName", *domain.DomainDistinguishedName);
  if (domain.DomainName) put("DomainName", *domain.DomainName);
  if (domain.MachineName) put("MachineName", *domain.MachineName);
  // Takes the engine's number from the table, not the index of the radio button.
  put("ReportFormat", kFormats[chosenFormat()].reportFormat);
  put("PersistenceBehavior", chkOverwrite->isChecked() ? 1 : 0);
  put("ReportOutputPath", txtOutputFilename->text());
  // The edit box separates lines with a single line feed; the engine is given carriage return and
  // line feed pairs.
  put("ReportComments", txtComments->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  // The loop below adds bits to what is already there, so the value has to start from zero.
  put("ComputerData", 0);
  for (size_t box = 0; box < chkCategories.size(); ++box) {
    if (!chkCategories[box]->isChecked()) continue;
    engineCall([&] {
      // Reads the current value back and adds one category's bit. With bits 1 and 4, say, the
      // property goes from 0 to 1 and then to 5. If the read or the write fails, that one bit is
      // left out and the loop goes on.
      const qint32 data = engine.get(QStringLiteral("ComputerData")).toInt();
      engine.put(QStringLiteral("ComputerData"), data | reportrequest::kCategoryBits[box]);
    });
  }
  const bool all = optWhatObjects[0]->isChecked();
  const QList<int> selectedRows = main.selectedRows();
  // A set keeps the membership test quick, as it is made for each row of the list.
  const QSet<int> selected(selectedRows.begin(), selectedRows.end());
  const ObjectListModel& items = main.listItems();
  for (int row = 0; row < items.count(); ++row) {
    if (!all && !selected.contains(row)) continue;
    const ListItem& item = items.item(row);
    const std::optional<reportrequest::ReportableEntry> entry = reportrequest::mapListItem(item.text, item.key, item.smallIcon, state);
    // Rows that mapListItem gives no entry for are passed over without a message.
    if (!entry) continue;
    engineCall([&] { engine.call(QStringLiteral("AddReportableObject"), QVariantList{entry->path, entry->type}); });
    // Lets the windows repaint during a long list, after rows 255, 511 and so on when those rows
    // were handed to the engine. User input is held back, so nobody can press Build Report again
    // or change the selection halfway through.
    if (row % 256 == 255) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  // Comes last, because the engine needs its settings and objects before it builds anything.
  engineCall([&] { engine.call(QStringLiteral("Report")); });
}

namespace reportfrontend {

namespace {

// Holds the engine reference with the application, so that it is let go
// while the automation layer still stands.
class EngineHolder : public QObject {
public:
  using QObject::QObject;
  com::Object engine;
};

}  // namespace

// The holder is created on first use as a child of the application object, which deletes it. The
// QPointer then turns null, so a later call would make a new holder instead of using a dead one.
// The engine inside is empty until buildReport fills it.
com::Object& engineReference() {
  static QPointer<EngineHolder> holder;
  if (!holder) holder = new EngineHolder(QCoreApplication::instance());
  return holder->engine;
}

// A null pointer leaves the choices to the user. A list, even an empty one, restricts the report
// to selected objects and ticks just the boxes it names.
void showReporter(const QList<int>* presetBoxes) {
  // MainWindow() is called when that window is loaded and not otherwise; without it the dialog has
  // no parent.
  frmReporter window(isMainWindowLoaded() ? &MainWindow() : nullptr);
  if (presetBoxes) {
    window.ShowAllObjectsDisabled();
    // Needed before the loop, because the constructor ticks every box. Numbers outside the range
    // of boxes, such as -1, are skipped.
    window.ClearAllCompCategories();
    for (const int box : *presetBoxes)
      if (box >= 0 && box < int(window.chkCategories.size())) window.chkCategories[size_t(box)]->setChecked(true);
  }
  ui::exec(window);
}

}  // namespace reportfrontend

namespace logsreports {

void registerReporterWindow() {
  objectwindows::setOpener(ObjectWindow::Reporter, [](ObjectWindowRequest&) {
    reportfrontend::showReporter(nullptr);
    return true;
  });
  // The second way in, for callers that bring preset categories. The list is passed by address and
  // read before the dialog is shown, so it need not outlive the call.
  console().ShowReporterPreset = [](const QList<int>& boxes) { reportfrontend::showReporter(&boxes); };
}

}  // namespace logsreports
