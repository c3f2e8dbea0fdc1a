/*
 * Lists a computer's device drivers and lets the user start, stop or reconfigure the selected one.
 * InitForm prepares registry access and then calls FillDeviceList, which ends by selecting a row
 * and running lstServices_ItemClick to load the details and set the buttons. Start and stop go
 * through startOrStop, which waits for the new state and refills the list. The registry name held
 * as each row's key is what the network and registry calls take; lastSelectedKey_ carries the
 * selection across a refill.
 */
#include "console/computer-admin/frmdevices.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/adminpaths.h"
#include "console/computer-admin/adminwidgets.h"
#include "console/computer-admin/reportlist.h"
#include "console/main-window/imagelists.h"

#include "common/didovov.h"
#include "platform/runtime/clock.h"
#include "platform/ui/ui.h"
#include "console/core/contextids.h"
#include "console/core/formbuilder.h"
#include "console/core/shellhelpers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui = platform::ui;

namespace {

// Options and the start types they show and write (the options do not
// stand in numeric order).
constexpr qint32 kStartTypes[5] = {0, 1, 3, 2, 4};
// With kStatePollMs this bounds the wait after a start or stop: 20 polls of 250 ms are about 5
// seconds of sleeping, plus the time the state queries take.
constexpr int kStatePolls = 20;
constexpr int kStatePollMs = 250;

// Lets pending paint and input events run between blocking calls, so that label and cursor changes
// become visible.
void doEvents() { QCoreApplication::processEvents(); }

}  // namespace

// Shown in txtPath when a driver has no image path. It is also a marker: cmdViewFileProps_Click
// compares the box with it, so both uses must keep the same constant.
const QString frmDevices::kNoImage = QStringLiteral("<NO BINARY IMAGE FOUND/REQUIRED FOR THIS DEVICE>");

frmDevices::frmDevices(const ComputerWindowRequest& request, QWidget* parent) : QDialog(parent), request_(request) {
  adminwidgets::setUpWindow(*this, QStringLiteral("frmDevices"));
  buildSurface();
}

frmDevices::~frmDevices() = default;

void frmDevices::buildSurface() {
  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  column->addLayout(top);
  auto* listArea = new QVBoxLayout;
  lstServices = new ReportList(this, QStringLiteral("lstServices"), QStringLiteral("Device drivers"), {QStringLiteral("Services")});
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setAccessibleName(QStringLiteral("Status"));
  lblStatus->setAlignment(Qt::AlignCenter);
  lblStatus->hide();
  listArea->addWidget(lstServices, 1);
  listArea->addWidget(lblStatus);
  top->addLayout(listArea, 1);

  auto* side = new QVBoxLayout;
  fraStartup = form::frame(this, QStringLiteral("fraStartup"), QStringLiteral("Startup &Options"));
  auto* options = new QVBoxLayout(fraStartup);
  const char* captions[] = {"&Boot", "S&ystem", "&Manual", "&Automatic", "&Disabled"};
  for (int i = 0; i < 5; ++i) {
    optStartup[i] = form::option(fraStartup, QStringLiteral("optStartup"), i, QString::fromLatin1(captions[i]));
    // The options start locked; cmdUnlock_Click enables them.
    optStartup[i]->setEnabled(false);
    options->addWidget(optStartup[i]);
    // The clicked signal comes from the user's action, not from setChecked. Showing a driver's
    // start type in lstServices_ItemClick therefore doesn't write it back to the computer;
    // connecting toggled instead would.
    connect(optStartup[i], &QRadioButton::clicked, this, [this, i] { optStartup_Click(i); });
  }
  cmdUnlock = form::button(fraStartup, QStringLiteral("cmdUnlock"), QStringLiteral("&Unlock"));
  options->addWidget(cmdUnlock);
  side->addWidget(fraStartup);
  side->addStretch();
  cmdPrint = adminwidgets::reportButton(this, 4);
  side->addWidget(cmdPrint);
  top->addLayout(side);

  fraAdvanced = form::frame(this, QStringLiteral("fraAdvanced"), QString());
  fraAdvanced->setAccessibleName(QStringLiteral("Driver details"));
  auto* grid = new QGridLayout(fraAdvanced);
  txtPath = adminwidgets::lockedText(fraAdvanced, QStringLiteral("txtPath"), QStringLiteral("Image Path"));
  cmdViewFileProps = form::button(fraAdvanced, QStringLiteral("cmdViewFileProps"), QStringLiteral("&Properties..."));
  txtInternalName = adminwidgets::lockedText(fraAdvanced, QStringLiteral("txtInternalName"), QStringLiteral("Internal (Registry) Name"));
  grid->addWidget(form::label(fraAdvanced, QStringLiteral("&Image Path:"), txtPath), 0, 0);
  grid->addWidget(txtPath, 0, 1);
  grid->addWidget(cmdViewFileProps, 0, 2);
  grid->addWidget(form::label(fraAdvanced, QStringLiteral("Internal (Registry) &Name:"), txtInternalName), 1, 0);
  grid->addWidget(txtInternalName, 1, 1, 1, 2);
  column->addWidget(fraAdvanced);

  auto* commands = new QHBoxLayout;
  cmdStart = form::button(this, QStringLiteral("cmdStart"), QStringLiteral("&Start"));
  cmdStop = form::button(this, QStringLiteral("cmdStop"), QStringLiteral("S&top"));
  cmdClose = form::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
  cmdClose->setDefault(true);
  commands->addWidget(cmdStart);
  commands->addWidget(cmdStop);
  commands->addStretch();
  commands->addWidget(cmdClose);
  column->addLayout(commands);

  connect(lstServices, &ReportList::rowClicked, this, [this] { lstServices_ItemClick(); });
  connect(cmdStart, &QPushButton::clicked, this, &frmDevices::cmdStart_Click);
  connect(cmdStop, &QPushButton::clicked, this, &frmDevices::cmdStop_Click);
  connect(cmdUnlock, &QPushButton::clicked, this, &frmDevices::cmdUnlock_Click);
  connect(cmdViewFileProps, &QPushButton::clicked, this, &frmDevices::cmdViewFileProps_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

// The computer name must be known before the registry use begins, and that must come before the
// fill, because selecting the first row already reads an image path from the registry. A false
// answer tells the opener to discard the window.
bool frmDevices::InitForm(frmDevices* frmDev) {
  self_ = frmDev;
  computer_ = request_.computerName();
  unlockWarning_ = true;
  registry_.begin(computer_);
  setWindowTitle(QStringLiteral("Devices On \\\\") + computer_);
  adminwidgets::centreOn(*this, request_.owner);
  if (FillDeviceList()) return true;
  ui::MsgBox(QStringLiteral("Corvana was unable to obtain device information for computer ") + computer_ +
                 QStringLiteral(".\nThe computer may no longer be on the network, or you may not have appropriate access rights."),
             ui::vbExclamation);
  return false;
}

bool frmDevices::FillDeviceList() {
  lstServices->clear();
  lblStatus->setText(QStringLiteral("Fetching Devices ... Please Wait"));
  lblStatus->show();
  // Paints the status label before the enumeration blocks the thread.
  doEvents();
  // These variables are shared: EnumDevices fills them and addRow, which captures them by
  // reference, turns them into a row. States 1 and 3 get the stop picture, 2 and 4 the play
  // picture; a device in another state, such as 7, gets no row.
  QString key, display;
  qint32 state = 0;
  const auto addRow = [&] {
    if (state == 1 || state == 3) lstServices->addRow(key, {display}, imglstSmall().icon(QStringLiteral("stop")));
    else if (state == 2 || state == 4) lstServices->addRow(key, {display}, imglstSmall().icon(QStringLiteral("play")));
  };
  // The last argument is 1 on the first call and 0 on the following ones, which continue until
  // EnumDevices answers false. A failure on the first call means there is no list at all.
  if (!adminnetx::EnumDevices(computer_, key, display, state, 1)) return false;
  addRow();
  while (adminnetx::EnumDevices(computer_, key, display, state, 0)) addRow();
  if (lstServices->rowCount() == 0) return false;
  // After a refill the driver selected before is found again by key, since its row number may have
  // changed. On the first fill, or when the key is gone, row 0 is taken.
  const int row = lastSelectedKey_.isEmpty() ? -1 : lstServices->rowOfKey(lastSelectedKey_);
  lstServices->selectRow(row >= 0 ? row : 0);
  // The details are loaded by this direct call, so they match the new selection without waiting
  // for a click.
  lstServices_ItemClick();
  doEvents();
  lblStatus->clear();
  lblStatus->hide();
  return true;
}

// Queries the computer again for the selected driver instead of relying on the state seen when the
// list was filled, and corrects the row's picture to match. The order matters: the state sets the
// buttons first, then the accepted controls and the start type can only take a button away.
void frmDevices::lstServices_ItemClick() {
  const int row = lstServices->selectedRow();
  if (row < 0) return;
  const QString key = lstServices->key(row);
  // Each selection locks the options again, so an unlock holds for one driver at a time.
  for (QRadioButton* option : optStartup) option->setEnabled(false);
  qint32 startType = -1;
  if (adminnetx::GetDeviceStartup(computer_, key, startType))
    for (int i = 0; i < 5; ++i)
      if (kStartTypes[i] == startType) optStartup[i]->setChecked(true);
  qint32 mask = 0;
  // An unreadable mask counts as no accepted controls, which leaves Stop disabled below.
  if (!adminnetx::GetDeviceAcceptedControls(computer_, key, mask)) mask = 0;
  qint32 state = 0;
  if (adminnetx::GetDeviceState(computer_, key, state)) {
    if (state == 1 || state == 3) {
      lstServices->setIcon(row, imglstSmall().icon(QStringLiteral("stop")));
      cmdStart->setEnabled(true);
      cmdStop->setEnabled(false);
    } else if (state == 2 || state == 4) {
      lstServices->setIcon(row, imglstSmall().icon(QStringLiteral("play")));
      cmdStart->setEnabled(false);
      cmdStop->setEnabled(true);
    } else if (state == 6 || state == 7) {
      cmdStart->setEnabled(false);
      cmdStop->setEnabled(true);
    }
  }
  // Bit 0 of the mask must be set for Stop to be offered. In state 4 with mask 0, Stop is enabled
  // above and switched off here.
  if (!(mask & 1)) cmdStop->setEnabled(false);
  // Option 4 stands for start type 4, disabled; such a driver can't be started until its start
  // type changes.
  if (optStartup[4]->isChecked()) cmdStart->setEnabled(false);
  const QString image = GetDeviceImagePath(key);
  txtPath->setText(image.isEmpty() ? kNoImage : image);
  txtInternalName->setText(key);
  lastSelectedKey_ = key;
}

QString frmDevices::GetDeviceImagePath(const QString& key) const {
  QString server = computer_;
  // A null handle means the remote registry could not be opened; the caller then shows kNoImage.
  const Didovov::Handle hive = Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
  if (!hive) return QString();
  QString image = Didovov::DeNullString(
      Didovov::GetRemoteKeyValue(QStringLiteral("System\\CurrentControlSet\\Services\\") + key, QStringLiteral("ImagePath"), hive));
  // The Windows directory is read from the same remote registry, because the target's may differ
  // from the one on the machine running the console.
  const QString root = Didovov::DeNullString(Didovov::GetRemoteKeyValue(
      QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion"), QStringLiteral("PathName"), hive));
  Didovov::CloseKeyHandle(hive);
  if (image.isEmpty()) return QString();
  // The form with percent signs is tested first because it contains the bare one; the other way
  // round, the percent signs would stay in the path.
  if (image.contains(QLatin1String("%SystemRoot%"), Qt::CaseInsensitive))
    image.replace(QLatin1String("%SystemRoot%"), root, Qt::CaseInsensitive);
  else if (image.contains(QLatin1String("SystemRoot"), Qt::CaseInsensitive))
    image.replace(QLatin1String("SystemRoot"), root, Qt::CaseInsensitive);
  // With root C:\Windows, "\SystemRoot\System32\a.sys" has become "\C:\Windows\System32\a.sys",
  // and dropping the leading backslash leaves a normal path.
  if (image.startsWith(QLatin1Char('\\'))) image.remove(0, 1);
  return image;
}

// Sends the request by registry name and uses the display name for messages. A refused request
// ends here with the list untouched; an accepted one is followed by polling and a refill.
void frmDevices::startOrStop(bool start) {
  const int row = lstServices->selectedRow();
  if (row < 0) return;
  const QString key = lstServices->key(row);
  const QString display = lstServices->text(row);
  if (!(start ? adminnetx::StartService(computer_, key) : adminnetx::StopService(computer_, key))) {
    ui::MsgBox(QStringLiteral("The ") + display + (start ? QStringLiteral(" device could not be started.") : QStringLiteral(" device could not be stopped.")),
               ui::vbExclamation);
    return;
  }
  setCursor(Qt::WaitCursor);
  const qint32 wanted = start ? 4 : 1;
  // Leaves early once the wanted state is reached: 4 after a start, 1 after a stop. Running out of
  // polls raises no message; the refill shows the state the computer then reports.
  for (int i = 0; i < kStatePolls; ++i) {
    qint32 state = 0;
    if (adminnetx::GetDeviceState(computer_, key, state) && state == wanted) break;
    platform::runtime::sleep(kStatePollMs);
  }
  unsetCursor();
  doEvents();
  FillDeviceList();
}

void frmDevices::cmdStart_Click() { startOrStop(true); }

void frmDevices::cmdStop_Click() { startOrStop(false); }

// The warning is asked until the user once answers Yes; after No the flag stays set and the next
// click asks again. Later unlocks in the same window skip the question.
void frmDevices::cmdUnlock_Click() {
  if (unlockWarning_ &&
      ui::MsgBox(QStringLiteral("Changing the startup parameters for certain devices can render a machine unbootable.  Before "
                                "proceeding, make sure you know the function of the device you are attempting to modify.  Do you "
                                "wish to proceed?"),
                 ui::vbExclamation | ui::vbYesNo) != ui::vbYes)
    return;
  for (QRadioButton* option : optStartup) option->setEnabled(true);
  unlockWarning_ = false;
}

// Writes the new start type at once, with no separate save step. Index is the option's position,
// not the stored value: Index 3, Automatic, writes 2, and Index 2, Manual, writes 3. The range
// check protects the table lookup.
void frmDevices::optStartup_Click(int Index) {
  const int row = lstServices->selectedRow();
  if (row < 0 || Index < 0 || Index > 4) return;
  setCursor(Qt::WaitCursor);
  adminnetx::SetDeviceStartup(computer_, lstServices->key(row), kStartTypes[Index]);
  unsetCursor();
}

void frmDevices::cmdViewFileProps_Click() {
  // The marker text is turned into an empty path, so it is never taken for a file name.
  const QString path = adminpaths::executableFileOf(computer_, txtPath->text() == kNoImage ? QString() : txtPath->text(), true);
  if (path.isEmpty()) {
    ui::MsgBox(QStringLiteral("Corvana could not determine the proper path to the driver file to view its properties."), ui::vbExclamation);
    return;
  }
  modMain::ShowFileProperties(path);
}

void frmDevices::closeEvent(QCloseEvent* event) {
  // Ends the registry use that InitForm began.
  registry_.end();
  QDialog::closeEvent(event);
}

void frmDevices::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ContextIDs::ShowHelpTopic(ContextIDs::kServices);
    return;
  }
  QDialog::keyPressEvent(event);
}
