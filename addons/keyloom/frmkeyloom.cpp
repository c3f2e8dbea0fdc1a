/*
 * Builds the add-on's window and runs its two lookups, account name to SID and SID to account
 * name, each a call by number on the control held in netX_. The constructor builds the tabs, then
 * the menus, then connects the signals, and near its end brings the export tab into its starting
 * state; the order matters because the later steps use widgets made by the earlier ones. The
 * file-format option decides how the export tab's fields behave, and fileFormat reports it to
 * Browse and to the export run. SetStatus handles waiting events, so clicks can arrive while a run
 * is under way.
 */
#include "addons/keyloom/frmkeyloom.h"

#include "addons/keyloom/contextids.h"
#include "addons/keyloom/keyloom.h"
#include "addons/keyloom/odbcwriter.h"
#include "addons/keyloom/sidtext.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <type_traits>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// The control's members are called by these numbers; exportrows.cpp holds its own 29, so a change
// must be made in both places.
constexpr qint32 kGetNameFromSid = 28, kGetSIDFromName = 29;
const QString kLanbridgeProgId = QStringLiteral("LANBRIDGE.LanbridgeCtrl.1");

// Takes out every ampersand, so "L&ookup SID" becomes "Lookup SID"; a doubled one, which Qt shows
// as a single sign, would vanish too.
QString withoutMnemonic(QString caption) { return caption.remove(u'&'); }

template <typename W>
W* named(W* widget, const QString& name, const QString& accessibleName = QString()) {
  widget->setObjectName(name);
  // Menu actions are named through here as well, and QAction has no accessible name, so the test
  // at compile time keeps the call out for them.
  if constexpr (std::is_base_of_v<QWidget, W>)
    if (!accessibleName.isEmpty()) widget->setAccessibleName(withoutMnemonic(accessibleName));
  return widget;
}

QLabel* label(const QString& name, const QString& caption) { return named(new QLabel(caption), name); }

QPushButton* button(const QString& name, const QString& caption) {
  auto* b = named(new QPushButton(caption), name, caption);
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text field
  // would then press one of them.
  b->setAutoDefault(false);
  return b;
}

QComboBox* computerList(const QString& name, const QString& accessibleName) {
  auto* list = named(new QComboBox, name, accessibleName);
  list->setEditable(true);
  // A name can be typed that the list does not hold, and this keeps Enter from adding it. Readers
  // use currentText, which covers typed and chosen names alike.
  list->setInsertPolicy(QComboBox::NoInsert);
  return list;
}

// A field's background: the button face of a read-only field, else the window background.
void useButtonFace(QLineEdit* field, bool buttonFace) {
  // Changes a copy of the field's palette but takes the colour from the application's palette, so
  // a later call with false brings back the normal background.
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(buttonFace ? QPalette::Button : QPalette::Base));
  field->setPalette(palette);
}

// A caption-less frame holding one read-only result line and its label.
QGroupBox* resultFrame(const QString& frameName, const QString& labelName, const QString& caption, QLineEdit* result) {
  auto* frame = named(new QGroupBox, frameName);
  auto* resultLabel = label(labelName, caption);
  resultLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  resultLabel->setBuddy(result);
  result->setReadOnly(true);
  useButtonFace(result, true);
  result->setAccessibleName(withoutMnemonic(caption));
  auto* row = new QHBoxLayout(frame);
  row->addWidget(resultLabel);
  row->addWidget(result, 1);
  return frame;
}

// A captioned frame holding one field.
QGroupBox* fieldFrame(const QString& frameName, const QString& caption, QWidget* field) {
  auto* frame = named(new QGroupBox(caption), frameName);
  field->setAccessibleName(withoutMnemonic(caption));
  auto* row = new QHBoxLayout(frame);
  row->addWidget(field, 1);
  return frame;
}

// The labelled rows of a lookup tab: its computer, what to look up, its button and the result.
QWidget* lookupTab(const std::array<std::pair<QLabel*, QWidget*>, 2>& rows, QPushButton* action, QGroupBox* result) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  for (int r = 0; r < 2; ++r) {
    rows[size_t(r)].first->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The buddy is what makes the label's mnemonic work: Alt+T on "&Target Computer Name:" moves
    // the focus to the field beside it.
    rows[size_t(r)].first->setBuddy(rows[size_t(r)].second);
    grid->addWidget(rows[size_t(r)].first, r, 0);
    grid->addWidget(rows[size_t(r)].second, r, 1);
  }
  grid->addWidget(action, 2, 1, Qt::AlignLeft);
  grid->addWidget(result, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  return page;
}

// The hourglass for as long as a lookup asks its computer.
class Hourglass {
public:
  // Override cursors stack, so each one set needs one restore; leaving that to the destructor
  // covers early returns and exceptions.
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace

frmKeyloom::frmKeyloom(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmKeyloom"));
  setWindowTitle(keyloom::kTitle);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  netX_ = com::CreateObject(kLanbridgeProgId);

  // The build functions create the fields and buttons as well as the pages, so they must run
  // before the connections below, which would otherwise use unset pointers.
  tabMain = named(new QTabWidget, QStringLiteral("tabMain"));
  tabMain->addTab(buildLookupSidTab(), QStringLiteral("&Lookup SID"));
  tabMain->addTab(buildLookupAccountTab(), QStringLiteral("Loo&kup Account Name"));
  tabMain->addTab(buildExportTab(), QStringLiteral("Export S&IDs"));
  lblStatus = named(new QLabel, QStringLiteral("lblStatus"), QStringLiteral("Status"));
  prgExport = named(new QProgressBar, QStringLiteral("prgExport"), QStringLiteral("Export progress"));
  prgExport->setTextVisible(false);
  prgExport->setVisible(false);
  // Its room is kept while it is hidden, so showing it leaves the window's size as it is.
  QSizePolicy barPolicy = prgExport->sizePolicy();
  barPolicy.setRetainSizeWhenHidden(true);
  prgExport->setSizePolicy(barPolicy);
  cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("Close"));

  auto* status = new QVBoxLayout;
  status->addWidget(lblStatus);
  status->addWidget(prgExport);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(status, 1);
  bottom->addWidget(cmdClose);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);   // a window of one size, which the user cannot change
  layout->addWidget(tabMain);
  layout->addLayout(bottom);
  // Needs the layout made above, because the menu bar is attached through layout().
  buildMenus();

  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);   // Esc presses it too
  connect(cmdLookupSID, &QPushButton::clicked, this, &frmKeyloom::cmdLookupSID_Click);
  connect(cmdLookupAccountName, &QPushButton::clicked, this, &frmKeyloom::cmdLookupAccountName_Click);
  connect(cmdBrowse, &QPushButton::clicked, this, &frmKeyloom::cmdBrowse_Click);
  connect(cmdBeginExport, &QPushButton::clicked, this, &frmKeyloom::cmdBeginExport_Click);
  // Each lambda keeps its own copy of i, so the button at index 2 calls optFileFormat_Click(2).
  for (int i = 0; i < int(optFileFormat.size()); ++i)
    connect(optFileFormat[size_t(i)], &QRadioButton::clicked, this, [this, i] { optFileFormat_Click(i); });

  // Load.
  keyloom::ContextIDs::InitHelp(this);
  qApp->installEventFilter(this);   // F1 wherever the focus is in this window
  // Called directly because setChecked in buildExportTab does not emit clicked; without this call
  // the fields would not match the checked option, and the user name would start empty instead of
  // as "Admin".
  optFileFormat_Click(ffDatabase);
  tabMain->setCurrentIndex(0);
}

frmKeyloom::~frmKeyloom() { keyloom::ContextIDs::CloseHelp(); }

void frmKeyloom::buildMenus() {
  auto* bar = named(new QMenuBar(this), QStringLiteral("mnuBar"));
  QMenu* file = named(bar->addMenu(QStringLiteral("&File")), QStringLiteral("mnuFile"));
  named(file->addAction(QStringLiteral("&Exit"), this, &QDialog::reject), QStringLiteral("mnuExit"));
  QMenu* help = named(bar->addMenu(QStringLiteral("&Help")), QStringLiteral("mnuHelp"));
  named(help->addAction(QStringLiteral("&View Help File"), this, [] { keyloom::ContextIDs::ShowHelpContents(); }),
        QStringLiteral("mnuHelpFile"));
  named(help->addSeparator(), QStringLiteral("mnuDash1"));
  named(help->addAction(QStringLiteral("&About The Corvana Keyloom"), this, &frmKeyloom::mnuHelpAbout_Click),
        QStringLiteral("mnuHelpAbout"));
  // Given to the layout so that the bar gets its own room above the tabs instead of lying over
  // them.
  layout()->setMenuBar(bar);
}

QWidget* frmKeyloom::buildLookupSidTab() {
  txtServerName = computerList(QStringLiteral("txtServerName"), QStringLiteral("Target Computer Name"));
  txtAccountName = named(new QLineEdit, QStringLiteral("txtAccountName"), QStringLiteral("Target Account Name"));
  cmdLookupSID = button(QStringLiteral("cmdLookupSID"), QStringLiteral("L&ookup SID"));
  txtSID = named(new QLineEdit, QStringLiteral("txtSID"));
  return lookupTab({{{label(QStringLiteral("lblServerName"), QStringLiteral("&Target Computer Name:")), txtServerName},
                     {label(QStringLiteral("lblAccountName"), QStringLiteral("Target &Account Name:")), txtAccountName}}},
                   cmdLookupSID, resultFrame(QStringLiteral("fraLookupSID"), QStringLiteral("lblSID"), QStringLiteral("SID:"), txtSID));
}

QWidget* frmKeyloom::buildLookupAccountTab() {
  txtServerName2 = computerList(QStringLiteral("txtServerName2"), QStringLiteral("Target Computer Name"));
  txtTargetSID = named(new QLineEdit, QStringLiteral("txtTargetSID"), QStringLiteral("Target SID"));
  cmdLookupAccountName = button(QStringLiteral("cmdLookupAccountName"), QStringLiteral("Lookup A&ccount"));
  txtLookupAccountName = named(new QLineEdit, QStringLiteral("txtLookupAccountName"));
  return lookupTab(
      {{{label(QStringLiteral("lblComputerName2"), QStringLiteral("Target Co&mputer Name:")), txtServerName2},
        {label(QStringLiteral("lblTargetSID"), QStringLiteral("Target SI&D:")), txtTargetSID}}},
      cmdLookupAccountName,
      resultFrame(QStringLiteral("fraAccount"), QStringLiteral("lblLookupAccountName"), QStringLiteral("Account Name:"),
                  txtLookupAccountName));
}

QWidget* frmKeyloom::buildExportTab() {
  auto* formats = named(new QGroupBox(QStringLiteral("I want to export Account Names and SIDs to:")), QStringLiteral("fraFileFormat"));
  // A caption's place here is its button's number in fileFormat and optFileFormat_Click, so the
  // order must stay that of ffDatabase, ffText and ffOdbc.
  const QString captions[] = {QStringLiteral("A&n Access(*.mdb) database"), QStringLiteral("A comma-d&elimited .txt file"),
                              QStringLiteral("An ODBC connection to a S&QL Server")};
  auto* group = new QButtonGroup(this);
  auto* formatGrid = new QGridLayout(formats);
  for (int i = 0; i < 3; ++i) {
    optFileFormat[size_t(i)] = named(new QRadioButton(captions[i]), QStringLiteral("optFileFormat(%1)").arg(i), captions[i]);
    group->addButton(optFileFormat[size_t(i)], i);
  }
  formatGrid->addWidget(optFileFormat[0], 0, 0);
  formatGrid->addWidget(optFileFormat[1], 0, 1);
  formatGrid->addWidget(optFileFormat[2], 1, 0, 1, 2);
  optFileFormat[ffDatabase]->setChecked(true);

  txtPathFileName = named(new QLineEdit, QStringLiteral("txtPathFileName"));
  cmdBrowse = button(QStringLiteral("cmdBrowse"), QStringLiteral("..."));
  // Replaces the "..." that button took from the caption, which would tell a screen reader's user
  // nothing.
  cmdBrowse->setAccessibleName(QStringLiteral("Browse"));
  fraFileName = fieldFrame(QStringLiteral("fraFileName"), QStringLiteral("Path and &Filename:"), txtPathFileName);
  fraFileName->layout()->addWidget(cmdBrowse);
  txtTableName = named(new QLineEdit, QStringLiteral("txtTableName"));
  fraTableName = fieldFrame(QStringLiteral("fraTableName"), QStringLiteral("Ta&ble Name:"), txtTableName);
  txtUserName = named(new QLineEdit, QStringLiteral("txtUserName"));
  fraUserName = fieldFrame(QStringLiteral("fraUserName"), QStringLiteral("&User Name:"), txtUserName);
  txtPassword = named(new QLineEdit, QStringLiteral("txtPassword"));
  txtPassword->setEchoMode(QLineEdit::Password);
  fraPassword = fieldFrame(QStringLiteral("fraPassword"), QStringLiteral("&Password:"), txtPassword);
  txtSourceServer = computerList(QStringLiteral("txtSourceServer"), QStringLiteral("Source Server"));
  auto* source = fieldFrame(QStringLiteral("fraSourceServer"), QStringLiteral("Source Ser&ver:"), txtSourceServer);
  cmdBeginExport = button(QStringLiteral("cmdBeginExport"), QStringLiteral("Begin E&xport"));

  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(formats, 0, 0, 1, 3);
  grid->addWidget(fraFileName, 1, 0, 1, 3);
  grid->addWidget(fraTableName, 2, 0);
  grid->addWidget(fraUserName, 2, 1);
  grid->addWidget(fraPassword, 2, 2);
  grid->addWidget(source, 3, 0, 1, 2);
  grid->addWidget(cmdBeginExport, 3, 2, Qt::AlignBottom);
  return page;
}

int frmKeyloom::fileFormat() const {
  for (int i = 0; i < int(optFileFormat.size()); ++i)
    if (optFileFormat[size_t(i)]->isChecked()) return i;
  return ffDatabase;
}

void frmKeyloom::SetStatus(const QString& text) {
  lblStatus->setText(text);
  // Handling events here paints the text although the caller keeps the thread busy. It also
  // delivers waiting clicks and keystrokes, so other handlers can run before this returns;
  // cmdBeginExport_Click guards itself with exporting_.
  QCoreApplication::processEvents();
}

bool frmKeyloom::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The filter sees events from the whole application, so the key counts only when its receiver
    // is a widget of this window. Releases that come from auto-repeat are passed over, so holding
    // F1 down opens the page once, on the real release. F1 with Shift, Ctrl or Alt is left to
    // others.
    if (widget && widget->window() == this && key->key() == Qt::Key_F1 && !key->isAutoRepeat() &&
        (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
      keyloom::ContextIDs::ShowHelpContents();
      // True ends the event here, so the focused widget does not get it as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Lookups ----

void frmKeyloom::cmdLookupSID_Click() {
  Hourglass busy;
  // The call answers inside this list: entries 2 and 3 go in empty and come back as the domain and
  // the SID text, of which entry 3 is shown.
  QVariantList args{txtServerName->currentText(), txtAccountName->text(), QString(), QString()};
  bool found = false;
  try {
    found = netX_.call(kGetSIDFromName, args).toBool();
  } catch (const com::Error&) {
    found = false;   // a control that fails answers as one that finds nothing
  }
  // A miss overwrites the field too, so an earlier SID cannot be taken for the answer to the
  // present question.
  txtSID->setText(found ? args.at(3).toString() : QStringLiteral("SID not found"));
}

void frmKeyloom::cmdLookupAccountName_Click() {
  Hourglass busy;
  QString account;
  const bool found = SidStringToName(txtServerName2->currentText(), account, txtTargetSID->text());
  txtLookupAccountName->setText(found ? account : QStringLiteral("Account name could not be found."));
}

bool frmKeyloom::SidStringToName(const QString& ServerName, QString& AccountName, const QString& SidText) {
  const auto sid = keyloom::readSidText(SidText);
  if (!sid) return false;
  // Four fixed arguments come first and each entry of subs adds one more, so two entries make a
  // call of six. Entry 1 carries the name, both as sent and as answered.
  QVariantList args{ServerName, AccountName, sid->authority, sid->count};
  for (qint32 sub : sid->subs) args << sub;
  try {
    if (!netX_.call(kGetNameFromSid, args).toBool()) return false;
  } catch (const com::Error&) {
    return false;
  }
  // Reached only after a successful call, so on false the caller's text is untouched.
  AccountName = args.at(1).toString();
  return true;
}

// ---- Export tab ----

void frmKeyloom::optFileFormat_Click(int Index) {
  if (Index < ffDatabase || Index > ffOdbc) return;
  const bool database = Index == ffDatabase, odbc = Index == ffOdbc;
  fraTableName->setEnabled(!(Index == ffText));
  txtTableName->setEnabled(!(Index == ffText));
  fraUserName->setEnabled(database);
  txtUserName->setEnabled(database);
  fraPassword->setEnabled(database);
  txtPassword->setEnabled(database);
  // This field holds a file path or connection text depending on the format, so nothing is carried
  // over. A click on the option already checked clears it too.
  txtPathFileName->clear();
  if (!database) txtTableName->clear();
  // The log-on in dbfilewriter.cpp accepts this name with an empty password and nothing else, so
  // the values set here and just below pass it.
  txtUserName->setText(database ? QStringLiteral("Admin") : QString());
  txtPassword->clear();
  fraFileName->setTitle(odbc ? QStringLiteral("&Data Source Information:") : QStringLiteral("Path and &Filename:"));
  // Read back from the title, so it must come after the title is set: for ODBC the name becomes
  // "Data Source Information:".
  txtPathFileName->setAccessibleName(withoutMnemonic(fraFileName->title()));
  txtPathFileName->setReadOnly(odbc);
  useButtonFace(txtPathFileName, odbc);
}

void frmKeyloom::cmdBrowse_Click() {
  if (fileFormat() == ffOdbc) {
    QString connectText;
    // When no connection is opened the field is blanked, and the empty-field check in
    // cmdBeginExport_Click then stops a run.
    txtPathFileName->setText(keyloom::OpenOdbcConnection(*this, connectText) ? connectText : QString());
    return;
  }
  ui::FileDialog dialog;
  dialog.filter = fileFormat() == ffDatabase ? QStringLiteral("Microsoft Access Database (*.mdb)| *.mdb")
                                             : QStringLiteral("Text File (*.txt)| *.txt");
  // Whatever the dialog returns replaces the field's text, an empty answer included.
  txtPathFileName->setText(ui::GetOpenFileName(dialog));
}

void frmKeyloom::mnuHelpAbout_Click() {
  ui::MsgBox(QStringLiteral("Brightmoor Software's Keyloom, a wizard of Corvana.\r\n"
                            "Copyright (C) 2001-2008 Brightmoor Software.\r\n"
                            "Find us online at http://www.brightmoorsoft.com"),
             ui::vbInformation, keyloom::kTitle);
}
