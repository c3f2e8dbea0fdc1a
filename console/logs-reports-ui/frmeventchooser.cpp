/*
 * Lets the user pick a live log or a saved file and opens a viewer on it. InitForm stores the
 * computer, domain and controller names that OK later copies into the viewer. Both source options
 * run through one method that keeps the option marks and the enabled fields in step. OK checks the
 * choice, fills the viewer's public fields, initializes it, and shows it after this dialog has
 * been accepted. The log type lists hold codes 1 to 6 in order, so position plus one is the code.
 */
#include "console/logs-reports-ui/frmeventchooser.h"

#include "console/logs-reports-ui/frmlogview.h"
#include "console/logs-reports-ui/hourglass.h"
#include "platform/ui/ui.h"
#include "console/core/formbuilder.h"
#include "console/core/machine.h"
#include "console/core/ostests.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui = platform::ui;

namespace {

// Adds the names in code order without storing the code. cmdOK_Click recovers it from the
// position, so sorting this list or leaving an entry out would open the wrong log.
QComboBox* logTypeList(QWidget* parent, const QString& name, const QString& accessibleName) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->setAccessibleName(accessibleName);
  for (qint32 code = 1; code <= 6; ++code) list->addItem(frmLogView::logName(code));
  return list;
}

}  // namespace

frmEventChooser::frmEventChooser(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmEventChooser"), QStringLiteral("Choose an Event Log to Open"), 0);
  auto* content = new QWidget(this);

  fraActiveEventLog = form::frame(content, QStringLiteral("fraActiveEventLog"), QStringLiteral("Open Active Event Log on "));
  optActiveLog = new QRadioButton(fraActiveEventLog);
  optActiveLog->setObjectName(QStringLiteral("optActiveLog"));
  optActiveLog->setAccessibleName(QStringLiteral("Open Active Event Log"));
  cmbActiveLogType = logTypeList(fraActiveEventLog, QStringLiteral("cmbActiveLogType"), QStringLiteral("Active log type"));
  auto* activeRow = new QHBoxLayout(fraActiveEventLog);
  activeRow->addWidget(optActiveLog);
  activeRow->addWidget(form::label(fraActiveEventLog, QStringLiteral("&Type:"), cmbActiveLogType));
  activeRow->addWidget(cmbActiveLogType, 1);

  fraSavedEventLog = form::frame(content, QStringLiteral("fraSavedEventLog"), QStringLiteral("Open Saved Event Log"));
  optSavedLog = new QRadioButton(fraSavedEventLog);
  optSavedLog->setObjectName(QStringLiteral("optSavedLog"));
  optSavedLog->setAccessibleName(QStringLiteral("Open Saved Event Log"));
  txtFileName = form::text(fraSavedEventLog, QStringLiteral("txtFileName"), QStringLiteral("File"));
  cmdBrowse = form::button(fraSavedEventLog, QStringLiteral("cmdBrowse"), QStringLiteral("..."));
  cmdBrowse->setAccessibleName(QStringLiteral("Browse for a saved log file"));
  cmbSavedLogType = logTypeList(fraSavedEventLog, QStringLiteral("cmbSavedLogType"), QStringLiteral("Saved log type"));
  auto* savedGrid = new QGridLayout(fraSavedEventLog);
  savedGrid->addWidget(optSavedLog, 0, 0);
  savedGrid->addWidget(form::label(fraSavedEventLog, QStringLiteral("&File:"), txtFileName), 0, 1);
  savedGrid->addWidget(txtFileName, 0, 2);
  savedGrid->addWidget(cmdBrowse, 0, 3);
  savedGrid->addWidget(form::label(fraSavedEventLog, QStringLiteral("T&ype:"), cmbSavedLogType), 1, 1);
  savedGrid->addWidget(cmbSavedLogType, 1, 2, 1, 2);

  optViewEvents[0] = form::option(content, QStringLiteral("optViewEvents"), 0, QStringLiteral("&oldest"));
  optViewEvents[1] = form::option(content, QStringLiteral("optViewEvents"), 1, QStringLiteral("&newest"));
  // Newest first is the starting choice; cmdBrowse_Click may override it for some files.
  optViewEvents[1]->setChecked(true);
  auto* orderRow = new QHBoxLayout;
  orderRow->addWidget(new QLabel(QStringLiteral("View"), content));
  orderRow->addWidget(optViewEvents[0]);
  orderRow->addWidget(optViewEvents[1]);
  orderRow->addWidget(new QLabel(QStringLiteral("events first."), content));
  orderRow->addStretch(1);

  auto* layout = new QVBoxLayout(content);
  layout->addWidget(fraActiveEventLog);
  layout->addWidget(fraSavedEventLog);
  layout->addLayout(orderRow);
  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  // The clicked signal reports user action and is not sent by setChecked, so code that changes the
  // source has to call the handler itself, as InitForm does.
  connect(optActiveLog, &QRadioButton::clicked, this, &frmEventChooser::optActiveLog_Click);
  connect(optSavedLog, &QRadioButton::clicked, this, &frmEventChooser::optSavedLog_Click);
  connect(cmdBrowse, &QPushButton::clicked, this, &frmEventChooser::cmdBrowse_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmEventChooser::cmdOK_Click);
  // The two options sit in two frames: they exclude each other by hand.
  optActiveLog->setAutoExclusive(false);
  optSavedLog->setAutoExclusive(false);
}

// Call before showing the dialog. It selects the active log source and the first type in both
// lists, whatever was chosen earlier.
void frmEventChooser::InitForm(frmEventChooser*, const QString& computer, const QString& domain, const QString& pdc) {
  domain_ = domain;
  computer_ = computer;
  pdc_ = pdc;
  // Must be true before the next call, because chooseSource returns without doing anything while
  // the guard is down.
  optionGuard_ = true;
  optActiveLog_Click();
  cmbActiveLogType->setCurrentIndex(0);
  cmbSavedLogType->setCurrentIndex(0);
  fraActiveEventLog->setTitle(QStringLiteral("&Open Active Event Log on ") + computer);
}

// Sets both options explicitly, since automatic exclusion is off. That also covers a click on the
// option already chosen: Qt toggles it off, and this turns it on again, so one of the two stays
// marked. The guard makes a nested call return at once.
void frmEventChooser::chooseSource(bool active) {
  if (!optionGuard_) return;
  optionGuard_ = false;
  optActiveLog->setChecked(active);
  optSavedLog->setChecked(!active);
  cmbActiveLogType->setEnabled(active);
  txtFileName->setEnabled(!active);
  cmdBrowse->setEnabled(!active);
  cmbSavedLogType->setEnabled(!active);
  optionGuard_ = true;
}

void frmEventChooser::optActiveLog_Click() { chooseSource(true); }
void frmEventChooser::optSavedLog_Click() { chooseSource(false); }

// The title and filter depend on the local system: EVTX files are offered when it is Vista or
// later by IsLocalVista's answer.
void frmEventChooser::cmdBrowse_Click() {
  const bool vista = modMain::IsLocalVista();
  ui::FileDialog dialog;
  dialog.title = vista ? QStringLiteral("Choose an EVT or EVTX file to open...") : QStringLiteral("Choose an EVT file to open...");
  dialog.filter = vista ? QStringLiteral("Event Log Files (*.evt,*.evtx)|*.evt;*.evtx") : QStringLiteral("Event Log Files (*.evt)|*.evt");
  dialog.flags = ui::cdlOFNFileMustExist;
  const QString file = ui::GetOpenFileName(dialog);
  txtFileName->setText(file);
  // Undoes the restriction a previously chosen file may have left, before the new name is
  // examined.
  optViewEvents[1]->setEnabled(true);
  optViewEvents[1]->setChecked(true);
  // Five characters is the shortest name with a stem and an extension, such as "a.evt"; anything
  // shorter, including an empty result, keeps newest first.
  if (file.size() < 5) return;
  // Compares the last three characters: "old.evt" gives "EVT" and is limited to oldest first,
  // while "new.evtx" gives "VTX" and keeps both orders.
  if (vista && file.right(3).toUpper() == QLatin1String("EVT")) {
    // Checked explicitly because disabling the other option does not take its mark away.
    optViewEvents[0]->setChecked(true);
    optViewEvents[1]->setEnabled(false);
  }
}

// For an active log that is not found the user decides, and Yes counts as valid. For a saved log
// the path must merely be non-empty; whether the file exists is not tested here.
bool frmEventChooser::ValidateFormFields() {
  if (optActiveLog->isChecked()) {
    if (modMain::EventLogExists(computer_, cmbActiveLogType->currentText())) return true;
    return ui::MsgBox(QStringLiteral("It appears as though the log you selected is not available on this server.  Would you like to try "
                                     "and connect anyway?"),
                      ui::vbYesNo | ui::vbExclamation) == ui::vbYes;
  }
  if (txtFileName->text().isEmpty()) {
    form::warn(QStringLiteral("You must enter a path to a saved EVT file before you can open an event log."));
    return false;
  }
  return true;
}

void frmEventChooser::cmdOK_Click() {
  // Stays false for a saved log, because the remote system is queried just for the active source.
  bool remoteVista = false;
  {
    // The inner block limits the pointer object's life to the checks and the viewer's setup; it is
    // gone before the dialog closes and the viewer appears.
    Hourglass pointer;
    const bool active = optActiveLog->isChecked();
    if (active) {
      remoteVista = modMain::IsRemoteMachineVista(computer_);
      // Tested before validation, so the user is not asked about a log that this system could not
      // open anyway.
      if (!modMain::IsLocalVista() && remoteVista) {
        form::warn(QStringLiteral("You cannot open logs from Microsoft Windows Vista or later operating systems when Corvana is running on "
                                  "an earlier version of Windows."));
        return;
      }
    }
    if (!ValidateFormFields() && !remoteVista) return;
    auto* viewer = new frmLogView;
    // These fields are filled before InitForm runs on the viewer, so that it starts with the
    // chosen order, log type, path and names.
    viewer->blnSeekMostRecent = !optViewEvents[0]->isChecked();
    // Turns the position into the log code: the fourth entry, index 3, gives 4. The list read is
    // the one belonging to the chosen source.
    viewer->ltCurrentLogType = (active ? cmbActiveLogType : cmbSavedLogType)->currentIndex() + 1;
    if (!active) viewer->strLogPath = txtFileName->text();
    viewer->strComputerName = computer_;
    viewer->strDomainName = domain_;
    // The first argument tells the viewer its source: 1 for an active log, 2 for a saved file.
    viewer->InitForm(active ? 1 : 2, pdc_, viewer);
    viewer_ = viewer;
  }
  // Lets pending events, such as repaints, be handled before this dialog closes; the viewer is
  // shown last so that it comes up after the chooser has gone.
  QApplication::processEvents();
  accept();
  ui::show(*viewer_);
}
