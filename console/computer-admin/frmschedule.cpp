/*
 * Lists the scheduled jobs of one computer and lets the user add, replace or delete them through
 * the inventorynetx calls. InitForm stores the computer name, on which the other steps depend,
 * checks the service and loads the list; FillScheduleList rebuilds both the rows and jobs_, and a
 * row finds its job again through a shared key. The window is either browsing, with the list
 * usable and the fields locked, or editing, with the reverse. The captions of cmdSubmit and
 * cmdClose carry that state and are compared as text, so changing a caption changes behaviour.
 * Submitting, aborting and deleting end by reading the jobs again from the computer.
 */
#include "console/computer-admin/frmschedule.h"

#include "console/computer-admin/adminwidgets.h"
#include "console/computer-admin/reportlist.h"
#include "console/computer-admin/scheduletexts.h"
#include "console/core/formbuilder.h"

#include "platform/scm/manager.h"
#include "platform/scm/service.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace scm = platform::scm;
namespace ui = platform::ui;
using inventorynetx::ATJob;

namespace {

constexpr int kJobImage = 19;
constexpr qint32 kReportScheduledJobs = 32;
// The index is also the bit number in ATJob::DaysOfWeek, so Monday is bit 0 and Sunday bit 6.
// Reordering the names would put wrong labels on the bits.
const char* const kWeekdays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

}  // namespace

// Builds the controls and starts in browsing mode. The property fields stay enabled until InitForm
// locks them.
frmSchedule::frmSchedule(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmSchedule"), QStringLiteral("Tasks Scheduled on"), 0);
  auto* layout = new QVBoxLayout(this);
  lvwTasks = new ReportList(this, QStringLiteral("lvwTasks"), QStringLiteral("Scheduled tasks"),
                            {QStringLiteral("Command:"), QStringLiteral("Frequency:"), QStringLiteral("Status:"), QStringLiteral("JobId:")});
  layout->addWidget(lvwTasks, 1);
  txtWhen = new QPlainTextEdit(this);
  txtWhen->setObjectName(QStringLiteral("txtWhen"));
  txtWhen->setAccessibleName(QStringLiteral("When the selected task runs"));
  txtWhen->setReadOnly(true);
  txtWhen->setTabChangesFocus(true);
  txtWhen->setMaximumHeight(48);
  layout->addWidget(txtWhen);

  QGroupBox* frame = form::frame(this, QStringLiteral("fraProperties"), QStringLiteral("Properties:"));
  auto* grid = new QGridLayout(frame);
  dtTime = new QTimeEdit(frame);
  dtTime->setObjectName(QStringLiteral("dtTime"));
  dtTime->setAccessibleName(QStringLiteral("Time"));
  dtTime->setDisplayFormat(QStringLiteral("hh:mm:ss"));
  grid->addWidget(form::label(frame, QStringLiteral("&Time:"), dtTime), 0, 0);
  grid->addWidget(dtTime, 0, 1);
  txtCommand = form::text(frame, QStringLiteral("txtCommand"), QStringLiteral("Command"));
  cmdBrowse = form::button(frame, QStringLiteral("cmdBrowse"), QStringLiteral("..."));
  cmdBrowse->setAccessibleName(QStringLiteral("Browse for the command"));
  grid->addWidget(form::label(frame, QStringLiteral("Co&mmand:"), txtCommand), 1, 0);
  grid->addWidget(txtCommand, 1, 1, 1, 7);
  grid->addWidget(cmdBrowse, 1, 8);
  for (int i = 0; i < 7; ++i) {
    chkDayOfWeek[i] = form::check(frame, QStringLiteral("chkDayOfWeek"), i, QString::fromLatin1(kWeekdays[i]));
    grid->addWidget(chkDayOfWeek[i], 2, 1 + i);
  }
  // Days fill rows of eight from grid row 3, column 1. Day 31 has i = 30 and lands in row 3 + 3 =
  // 6, column 1 + 6 = 7, which leaves row 7 free for the two run options.
  for (int i = 0; i < 31; ++i) {
    chkDayOfMonth[i] = form::check(frame, QStringLiteral("chkDayOfMonth"), i, QString::number(i + 1));
    chkDayOfMonth[i]->setAccessibleName(QStringLiteral("Day ") + QString::number(i + 1));
    grid->addWidget(chkDayOfMonth[i], 3 + i / 8, 1 + i % 8);
  }
  chkRunInteractively = form::check(frame, QStringLiteral("chkRunInteractively"), QStringLiteral("&Run Interactively"));
  chkRunOnce = form::check(frame, QStringLiteral("chkRunOnce"), QStringLiteral("Run O&nly Once"));
  grid->addWidget(chkRunInteractively, 7, 1, 1, 3);
  grid->addWidget(chkRunOnce, 7, 4, 1, 3);
  layout->addWidget(frame);

  auto* buttons = new QHBoxLayout;
  QToolButton* cmdPrint = adminwidgets::reportButton(this, kReportScheduledJobs);
  cmdAdd = form::button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
  cmdEdit = form::button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
  cmdDelete = form::button(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
  cmdSubmit = form::button(this, QStringLiteral("cmdSubmit"), QStringLiteral("Schedule"));
  cmdClose = form::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
  cmdSubmit->setDefault(true);
  buttons->addWidget(cmdPrint);
  buttons->addStretch();
  for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdSubmit, cmdClose}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // Has to come after the buttons and the list are created, because setBrowsing uses them without
  // a null check.
  setBrowsing(true);

  connect(lvwTasks, &ReportList::rowClicked, this, &frmSchedule::ShowJob);
  connect(cmdAdd, &QPushButton::clicked, this, &frmSchedule::cmdAdd_Click);
  connect(cmdEdit, &QPushButton::clicked, this, &frmSchedule::cmdEdit_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmSchedule::cmdDelete_Click);
  connect(cmdSubmit, &QPushButton::clicked, this, &frmSchedule::cmdSubmit_Click);
  connect(cmdClose, &QPushButton::clicked, this, &frmSchedule::cmdClose_Click);
  connect(cmdBrowse, &QPushButton::clicked, this, &frmSchedule::cmdBrowse_Click);
}

// computer_ is set first because the service check and the refill both read it. The check precedes
// the refill, so a service the user agrees to start has been asked to start before the jobs are
// read. The result is true even when the service is unavailable or the list is empty.
bool frmSchedule::InitForm(frmSchedule* frmSched, const QString& computer) {
  self_ = frmSched;
  computer_ = computer;
  CheckScheduleService();
  setWindowTitle(QStringLiteral("Tasks Scheduled on \\\\") + computer);
  FillScheduleList();
  LockJobProperties();
  return true;
}

// Stores a copy of the job and adds its row under a key of computer name, underscore and job ID,
// such as "PC1_7". jobOfRow builds the same key to find the job, so both must change together.
void frmSchedule::addRow(const ATJob& job, bool onlyJob) {
  jobs_.push_back(job);
  lvwTasks->rows().add({{job.Command, scheduletexts::frequencyText(job, onlyJob), scheduletexts::statusText(job), QString::number(job.JobID)},
                        computer_ + QLatin1Char('_') + QString::number(job.JobID),
                        kJobImage});
}

// Clearing jobs_ invalidates any pointer obtained earlier from jobOfRow, so callers must be
// finished with theirs before refilling.
void frmSchedule::FillScheduleList() {
  lvwTasks->rows().clear();
  jobs_.clear();
  ATJob job;
  // The second argument is 1 on the first call and 0 on the following ones. The result tells
  // whether another job is still to be fetched, not whether this one is valid.
  bool more = inventorynetx::EnumATJobs(computer_, 1, job);
  // An empty command with nothing to follow means there are no jobs, so the fields are cleared
  // rather than left showing an earlier job.
  if (job.Command.isEmpty() && !more) {
    ClearJobProperties();
    return;
  }
  addRow(job, !more);
  // The job fetched by the last call is added too, although that call returns false. With three
  // jobs the calls give true, true, false, and three rows result. Only a single job gets onlyJob
  // set to true.
  while (more) {
    more = inventorynetx::EnumATJobs(computer_, 0, job);
    addRow(job, false);
  }
  lvwTasks->selectRow(0);
  ShowJob(0);
}

// Searches by key and not by position, so the rows need not stand in the order of jobs_. A row out
// of range, such as -1, gives nullptr. The pointer refers into jobs_ and lasts only until that
// vector is changed.
const ATJob* frmSchedule::jobOfRow(int row) const {
  if (row < 0 || row >= lvwTasks->rows().count()) return nullptr;
  const QString& key = lvwTasks->rows().row(row).key;
  for (const ATJob& job : jobs_)
    if (computer_ + QLatin1Char('_') + QString::number(job.JobID) == key) return &job;
  return nullptr;
}

// Copies a job into the property fields; gatheredJob is the reverse. An unknown row leaves the
// fields as they are.
void frmSchedule::ShowJob(int row) {
  const ATJob* job = jobOfRow(row);
  if (!job) return;
  // Both flags mean the opposite of their check box: the box is ticked when the flag is absent.
  // gatheredJob inverts them in the same way.
  chkRunInteractively->setChecked(!(job->Flags & scheduletexts::kNonInteractive));
  chkRunOnce->setChecked(!(job->Flags & scheduletexts::kRunsPeriodically));
  dtTime->setTime(scheduletexts::timeOf(*job));
  txtCommand->setText(job->Command);
  // Bit 0 is Monday, so a mask of 5 (binary 101) ticks Mon and Wed.
  for (int bit = 0; bit < 7; ++bit) chkDayOfWeek[bit]->setChecked(job->DaysOfWeek & (1 << bit));
  // Bit 0 is the 1st of the month, so a mask of 16385 (bits 0 and 14) ticks days 1 and 15. The
  // highest bit is 30, which still fits a signed 32-bit shift.
  for (int bit = 0; bit < 31; ++bit) chkDayOfMonth[bit]->setChecked(job->DaysOfMonth & (1 << bit));
  txtWhen->setPlainText(scheduletexts::whenText(*job));
}

void frmSchedule::setPropertiesEnabled(bool enabled) {
  dtTime->setEnabled(enabled);
  txtCommand->setEnabled(enabled);
  txtCommand->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
  for (QCheckBox* box : chkDayOfWeek) box->setEnabled(enabled);
  for (QCheckBox* box : chkDayOfMonth) box->setEnabled(enabled);
  chkRunInteractively->setEnabled(enabled);
  chkRunOnce->setEnabled(enabled);
}

void frmSchedule::LockJobProperties() { setPropertiesEnabled(false); }
void frmSchedule::UnlockJobProperties() { setPropertiesEnabled(true); }

void frmSchedule::ClearJobProperties() {
  txtWhen->clear();
  txtCommand->clear();
  dtTime->setTime(QTime(0, 0));
  for (QCheckBox* box : chkDayOfWeek) box->setChecked(false);
  for (QCheckBox* box : chkDayOfMonth) box->setChecked(false);
  chkRunInteractively->setChecked(false);
  chkRunOnce->setChecked(false);
}

// Switches between browsing and editing. While editing, the list is disabled, so the user cannot
// select another row before cmdSubmit_Click looks up the selected one.
void frmSchedule::setBrowsing(bool browsing) {
  for (QWidget* w : {static_cast<QWidget*>(lvwTasks), static_cast<QWidget*>(cmdAdd), static_cast<QWidget*>(cmdEdit),
                     static_cast<QWidget*>(cmdDelete)})
    w->setEnabled(browsing);
  cmdSubmit->setVisible(!browsing);
  cmdSubmit->setEnabled(!browsing);
  // Only the way into editing sets the caption. Callers that return to browsing must set it before
  // calling here, because the accessible name is taken from it on the next line.
  if (!browsing) cmdClose->setText(QStringLiteral("Abort"));
  cmdClose->setAccessibleName(cmdClose->text().remove(QLatin1Char('&')));
}

// Resets the time, days and options but keeps the command text, so a new task starts with the
// command that was last shown.
void frmSchedule::cmdAdd_Click() {
  UnlockJobProperties();
  dtTime->setTime(QTime(0, 0));
  for (QCheckBox* box : chkDayOfWeek) box->setChecked(false);
  for (QCheckBox* box : chkDayOfMonth) box->setChecked(false);
  chkRunInteractively->setChecked(false);
  chkRunOnce->setChecked(false);
  cmdSubmit->setText(QStringLiteral("Schedule"));
  setBrowsing(false);
  dtTime->setFocus();
}

void frmSchedule::cmdEdit_Click() {
  // With no job selected there is nothing to replace, so the window stays in browsing mode.
  if (!jobOfRow(lvwTasks->selectedRow())) return;
  UnlockJobProperties();
  cmdSubmit->setText(QStringLiteral("Update"));
  setBrowsing(false);
  dtTime->setFocus();
}

// Turns the fields into a new job without an ID; the caller takes the ID of a job being replaced
// from the selected row. The masks are built by OR, which relies on a new ATJob starting with no
// bits set.
ATJob frmSchedule::gatheredJob() const {
  ATJob job;
  const QTime t = dtTime->time();
  // Seconds since midnight: 17:30:15 gives 61200 + 1800 + 15 = 63015.
  job.JobTimeInSecs = t.hour() * 3600 + t.minute() * 60 + t.second();
  for (int i = 0; i < 31; ++i)
    if (chkDayOfMonth[i]->isChecked()) job.DaysOfMonth |= qint32(1u << i);
  for (int i = 0; i < 7; ++i)
    if (chkDayOfWeek[i]->isChecked()) job.DaysOfWeek |= 1 << i;
  if (!chkRunOnce->isChecked()) job.Flags |= scheduletexts::kRunsPeriodically;
  if (!chkRunInteractively->isChecked()) job.Flags |= scheduletexts::kNonInteractive;
  job.Command = txtCommand->text();
  return job;
}

void frmSchedule::cmdSubmit_Click() {
  const QString caption = cmdSubmit->text();
  // The caption selects between adding and replacing. After a submit it reads "OK" or "&OK", so a
  // further call does nothing until Add or Edit sets it again.
  if (caption != QLatin1String("Schedule") && caption != QLatin1String("Update")) return;
  // The fields must be read before the refill at the end, which overwrites them with the first
  // listed job or clears them.
  const ATJob job = gatheredJob();
  qint32 newJobId = 0;
  if (caption == QLatin1String("Schedule")) {
    if (!inventorynetx::AddATJob(computer_, job, newJobId))
      ui::MsgBox(QStringLiteral("The new task could not be scheduled.  You may not have permission to schedule a task on this computer, "
                                "or the schedule service may not be started."),
                 ui::vbExclamation);
    cmdSubmit->setText(QStringLiteral("&OK"));
    cmdClose->setText(QStringLiteral("&Close"));
  } else {
    const ATJob* old = jobOfRow(lvwTasks->selectedRow());
    // A job is changed by deleting it and adding the new one. The && chain stops at the first
    // failure, so a job that could not be deleted is not added a second time. The old pointer
    // stays usable because jobs_ is not refilled until later.
    const bool replaced = old && inventorynetx::DeleteATJob(computer_, old->JobID, old->JobID) &&
                          inventorynetx::AddATJob(computer_, job, newJobId);
    if (!replaced)
      ui::MsgBox(QStringLiteral("The existing task could not be updated.  You may not have permission to schedule a task on this computer, "
                                "or the schedule service may not be started."),
                 ui::vbExclamation);
    cmdSubmit->setText(QStringLiteral("OK"));
    cmdClose->setText(QStringLiteral("Close"));
  }
  // Runs after failure as well as success: the window returns to browsing, and the list shows what
  // the computer now reports.
  setBrowsing(true);
  LockJobProperties();
  FillScheduleList();
}

// The button closes the window while browsing and cancels while editing; the caption "Abort" tells
// the two apart.
void frmSchedule::cmdClose_Click() {
  if (cmdClose->text() != QLatin1String("Abort")) {
    done(QDialog::Rejected);
    return;
  }
  // The captions are restored before setBrowsing, which copies the Close caption into the
  // accessible name. The refill then replaces the abandoned input with stored values.
  cmdSubmit->setText(QStringLiteral("Schedule"));
  cmdClose->setText(QStringLiteral("Close"));
  setBrowsing(true);
  LockJobProperties();
  FillScheduleList();
}

void frmSchedule::cmdDelete_Click() {
  const ATJob* job = jobOfRow(lvwTasks->selectedRow());
  if (!job) return;
  if (ui::MsgBox(QStringLiteral("Are you sure you want to remove the selected task?"), ui::vbQuestion | ui::vbYesNo) != ui::vbYes) return;
  if (!inventorynetx::DeleteATJob(computer_, job->JobID, job->JobID))
    ui::MsgBox(QStringLiteral("The job could not be deleted."), ui::vbExclamation);
  // The refill follows a failed deletion too, so the rows match the computer's answer. It also
  // invalidates job, which must not be used after this point.
  FillScheduleList();
}

void frmSchedule::cmdBrowse_Click() {
  const QString command = txtCommand->text();
  // Only the second character is tested. An empty or one-character field yields an empty string
  // here and so gets the message as well.
  if (command.mid(1, 1) != QLatin1String(":")) {
    ui::MsgBox(QStringLiteral("In order to browse for a file to schedule, you must enter a starting drive letter and colon in this field "
                              "(e.g. C:\\, D:\\, E:\\)"),
               ui::vbExclamation);
    return;
  }
  ui::FileDialog dialog;
  // Turns a local path into the administrative share of the target: "C:\Tools" on PC1 becomes
  // "\\PC1\C$\Tools". The replacement works on a copy because replace changes the string in place.
  dialog.initialDir = QStringLiteral("\\\\") + computer_ + QLatin1Char('\\') + QString(command).replace(QLatin1Char(':'), QLatin1Char('$'));
  dialog.filter = QStringLiteral("Executable Programs Or Scripts(*.com, *.exe, *.bat, *.vbs) | *.com; *.exe; *.bat; *.vbs");
  dialog.title = QStringLiteral("Choose a program or script to schedule");
  QString chosen = ui::GetOpenFileName(dialog);
  // "\\COMPUTER\C$\dir\x.bat" is "C:\dir\x.bat" on the computer.
  chosen = chosen.mid(2);
  // Drops the computer name up to the first remaining backslash, so "PC1\C$\Tools\x.bat" becomes
  // "C$\Tools\x.bat". Without a backslash indexOf gives -1, and the whole text is kept.
  chosen = chosen.mid(chosen.indexOf(QLatin1Char('\\')) + 1);
  for (int i = 0; i < 4; ++i) {
    const qsizetype dollar = chosen.indexOf(QLatin1Char('$'));
    if (dollar < 0) break;
    chosen[dollar] = QLatin1Char(':');
  }
  txtCommand->setText(chosen);
}


// Offers to start the service only when it can be opened and is fully stopped. A failed open or
// query returns silently, and so does any other state, including paused or still starting.
void frmSchedule::CheckScheduleService() {
  scm::ScManager manager;
  scm::ScService service;
  if (scm::OpenSCManager(QStringLiteral("\\\\") + computer_, QString(), scm::SC_MANAGER_CONNECT, manager) != platform::ERROR_SUCCESS ||
      scm::OpenService(manager, QStringLiteral("Schedule"), scm::GENERIC_READ | scm::GENERIC_EXECUTE | scm::SERVICE_CHANGE_CONFIG,
                       service) != platform::ERROR_SUCCESS)
    return;
  scm::ServiceStatus status;
  if (scm::QueryServiceStatus(service, status) != platform::ERROR_SUCCESS || status.currentState != scm::SERVICE_STOPPED) return;
  if (ui::MsgBox(QStringLiteral("The Schedule service is not running on ") + computer_ +
                     QStringLiteral(".  Would you like to start it now and set it to run automatically?"),
                 ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
    return;
  // Starting comes first, so a service that fails to start keeps its present start type.
  if (scm::StartService(service, {}) != platform::ERROR_SUCCESS) {
    ui::MsgBox(QStringLiteral("The Schedule service could not be started.  You may not be able to add, edit, or delete tasks."),
               ui::vbExclamation);
    return;
  }
  // Only the start type is assigned; the other members keep the defaults of ServiceConfigChange.
  // If this step fails, the service has still been started, which is why the message differs from
  // the one above.
  scm::ServiceConfigChange change;
  change.startType = scm::SERVICE_AUTO_START;
  if (scm::ChangeServiceConfig(service, change) != platform::ERROR_SUCCESS)
    ui::MsgBox(QStringLiteral("The Schedule service was started, but could not be set to load automatically.  Any jobs you schedule now "
                              "may not run after the machine's next reboot cycle."),
               ui::vbExclamation);
}
