/*
 * Builds the services window and fills it with the services of one computer. InitForm copies the
 * request, FetchServices binds the computer, and ListServices turns its children into rows keyed
 * by Name, with a map from display name to Name beside them. A selected row is resolved through
 * that map to a service object, from which lstServices_ItemClick sets the buttons and the lower
 * panel. The container and the map are cleared together at each fetch, and InitForm has to run
 * first because the binding path is made from the fields it copies.
 */
#include "console/computer-admin/frmservices.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/adminwidgets.h"
#include "console/computer-admin/reportlist.h"
#include "console/main-window/imagelists.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/runtime/clock.h"
#include "platform/ui/ui.h"
#include "console/core/formbuilder.h"
#include "console/core/texthelpers.h"

#include <QApplication>
#include <functional>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace com = platform::com;
namespace ui = platform::ui;

namespace computeradmin {

// The test runs on the unsigned number because a failing HRESULT is negative when signed.
// 0x80070425 has 0x8007 in its high half and gives 0x0425, which is 1061; 0x80004005 has 0x8000
// there and gives -1, which matches no Win32 code a caller compares with.
qint32 win32Code(const com::Error& error) {
  const quint32 n = quint32(error.number);
  return (n & 0xFFFF0000u) == 0x80070000u ? qint32(n & 0xFFFF) : -1;
}

}  // namespace computeradmin

namespace {

// At 250 ms each, 120 waits allow 30 seconds for a whole fetch, not for each service.
constexpr int kFetchWaits = 120;
constexpr int kWaitMs = 250;
constexpr qint32 kCannotAcceptControl = 1061;

// Lets the label, the cursor and the list repaint while a fetch holds this thread. Queued input is
// delivered too, so handlers can run in the middle of a caller.
void doEvents() { QCoreApplication::processEvents(); }

}  // namespace

const QString frmServices::kPasswordPlaceholder = QStringLiteral("xxxxxxxx");

frmServices::frmServices(const ComputerWindowRequest& request, QWidget* parent) : QDialog(parent), request_(request) {
  adminwidgets::setUpWindow(*this, QStringLiteral("frmServices"));
  buildSurface();
}

frmServices::~frmServices() = default;

void frmServices::buildSurface() {
  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  column->addLayout(top);

  // The list and the status label take turns in this area: FetchServices hides the list before
  // ListServices shows the label, which then has the full height to centre its text in.
  auto* listArea = new QVBoxLayout;
  lstServices = new ReportList(this, QStringLiteral("lstServices"), QStringLiteral("Services"), {QStringLiteral("Services")});
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setAlignment(Qt::AlignCenter);
  lblStatus->setAccessibleName(QStringLiteral("Status"));
  lblStatus->hide();
  listArea->addWidget(lstServices, 1);
  listArea->addWidget(lblStatus, 1);
  top->addLayout(listArea, 1);

  auto* side = new QVBoxLayout;
  fraStartup = form::frame(this, QStringLiteral("fraStartup"), QStringLiteral("Startup Options"));
  auto* options = new QVBoxLayout(fraStartup);
  const char* captions[] = {"&Manual", "&Automatic", "&Disabled"};
  for (int i = 0; i < 3; ++i) {
    optStartup[i] = form::option(fraStartup, QStringLiteral("optStartup"), i, QString::fromLatin1(captions[i]));
    options->addWidget(optStartup[i]);
    // clicked is raised by the user and not by setChecked, so showing the start type of a service
    // does not count as choosing one. The index is captured by value because the loop variable is
    // gone by then.
    connect(optStartup[i], &QRadioButton::clicked, this, [this, i] { optStartup_Click(i); });
  }
  side->addWidget(fraStartup);
  side->addStretch();
  cmdPrint = adminwidgets::reportButton(this, 2);
  side->addWidget(cmdPrint);
  top->addLayout(side);

  auto* commands = new QHBoxLayout;
  cmdStart = form::button(this, QStringLiteral("cmdStart"), QStringLiteral("&Start"));
  cmdPause = form::button(this, QStringLiteral("cmdPause"), QStringLiteral("&Pause"));
  cmdStop = form::button(this, QStringLiteral("cmdStop"), QStringLiteral("S&top"));
  cmdAdvanced = form::button(this, QStringLiteral("cmdAdvanced"), QStringLiteral("Ad&vanced"));
  cmdClose = form::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
  cmdClose->setDefault(true);
  for (QPushButton* b : {cmdStart, cmdPause, cmdStop, cmdAdvanced}) commands->addWidget(b);
  commands->addStretch();
  commands->addWidget(cmdClose);
  column->addLayout(commands);

  fraAdvanced = form::frame(this, QStringLiteral("fraAdvanced"), QString());
  fraAdvanced->setAccessibleName(QStringLiteral("Advanced service settings"));
  auto* grid = new QGridLayout(fraAdvanced);
  txtStartupParameters = form::text(fraAdvanced, QStringLiteral("txtStartupParameters"), QStringLiteral("Arguments Passed at Service Startup"));
  txtPath = adminwidgets::lockedText(fraAdvanced, QStringLiteral("txtPath"), QStringLiteral("Path"));
  cmdViewFileProps = form::button(fraAdvanced, QStringLiteral("cmdViewFileProps"), QStringLiteral("Pr&operties..."));
  txtInternalName = adminwidgets::lockedText(fraAdvanced, QStringLiteral("txtInternalName"), QStringLiteral("Internal (Registry) Name"));
  grid->addWidget(form::label(fraAdvanced, QStringLiteral("Arg&uments Passed at Service Startup:"), txtStartupParameters), 0, 0);
  grid->addWidget(txtStartupParameters, 0, 1, 1, 2);
  grid->addWidget(form::label(fraAdvanced, QStringLiteral("Pat&h:"), txtPath), 1, 0);
  grid->addWidget(txtPath, 1, 1);
  grid->addWidget(cmdViewFileProps, 1, 2);
  grid->addWidget(form::label(fraAdvanced, QStringLiteral("&Internal (Registry) Name:"), txtInternalName), 2, 0);
  grid->addWidget(txtInternalName, 2, 1, 1, 2);

  fraAccount = form::frame(fraAdvanced, QStringLiteral("fraAccount"), QString());
  fraAccount->setAccessibleName(QStringLiteral("Log-on account"));
  auto* account = new QGridLayout(fraAccount);
  txtAccountName = new QComboBox(fraAccount);
  txtAccountName->setObjectName(QStringLiteral("txtAccountName"));
  txtAccountName->setAccessibleName(QStringLiteral("Run As Account"));
  txtAccountName->setEditable(true);
  txtAccountName->setInsertPolicy(QComboBox::NoInsert);
  txtAccountPassword = form::text(fraAccount, QStringLiteral("txtAccountPassword"), QStringLiteral("Account Password"));
  txtAccountPassword->setEchoMode(QLineEdit::Password);
  cmdSet = form::button(fraAccount, QStringLiteral("cmdSet"), QStringLiteral("Updat&e"));
  account->addWidget(form::label(fraAccount, QStringLiteral("&Run As Account:"), txtAccountName), 0, 0);
  account->addWidget(txtAccountName, 0, 1);
  account->addWidget(form::label(fraAccount, QStringLiteral("Account Pass&word:"), txtAccountPassword), 1, 0);
  account->addWidget(txtAccountPassword, 1, 1);
  account->addWidget(cmdSet, 1, 2);
  grid->addWidget(fraAccount, 3, 0, 1, 3);
  column->addWidget(fraAdvanced);
  fraAdvanced->hide();

  connect(lstServices, &ReportList::rowClicked, this, [this] { lstServices_ItemClick(); });
  connect(cmdStart, &QPushButton::clicked, this, &frmServices::cmdStart_Click);
  connect(cmdPause, &QPushButton::clicked, this, &frmServices::cmdPause_Click);
  connect(cmdStop, &QPushButton::clicked, this, &frmServices::cmdStop_Click);
  connect(cmdViewFileProps, &QPushButton::clicked, this, &frmServices::cmdViewFileProps_Click);
  connect(cmdAdvanced, &QPushButton::clicked, this, &frmServices::cmdAdvanced_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
  // editTextChanged follows typing as well as changes made by code; activated adds the case where
  // the user picks the entry already shown. The password box uses textEdited instead, which
  // setText does not raise.
  connect(txtAccountName, &QComboBox::editTextChanged, this, [this] { txtAccountName_Change(); });
  connect(txtAccountName, &QComboBox::activated, this, [this] { txtAccountName_Change(); });
  connect(txtAccountPassword, &QLineEdit::textEdited, this, [this] { txtAccountPassword_Change(); });
  connect(cmdSet, &QPushButton::clicked, this, &frmServices::cmdSet_Click);
}

bool frmServices::InitForm(frmServices* frmService) {
  self_ = frmService;
  computer_ = request_.computerName();
  domain_ = request_.domain;
  domainController_ = request_.domainController;
  itemKey_ = request_.itemKey;
  customList_ = request_.customList;
  displayNames_.clear();
  setWindowTitle(QStringLiteral("Services On \\\\") + computer_);
  if (FetchServices()) {
    if (const QWidget* owner = request_.owner) {
      const QRect main = owner->frameGeometry();
      // Centres the window across its owner and puts its top 300 twips below the owner's. An owner
      // at left 100 and 1000 wide with a window 400 wide gives 100 + 500 - 200 = 400.
      move(main.left() + main.width() / 2 - frameGeometry().width() / 2, main.top() + adminwidgets::twips(300));
    }
    return true;
  }
  ui::MsgBox(QStringLiteral("Corvana was unable to obtain service information for computer ") + computer_ +
                 QStringLiteral(".\nThe computer may no longer be on the network, or you may not have appropriate access rights."),
             ui::vbExclamation);
  return false;
}

void frmServices::setBusy(bool busy) {
  if (busy) setCursor(Qt::WaitCursor);
  else unsetCursor();
}

// Rows, map and container are dropped before anything can fail, so a failed fetch leaves no old
// service to look up. Events run before the binding call blocks, so that the hidden list and the
// wait cursor are seen.
bool frmServices::FetchServices() {
  lstServices->clear();
  displayNames_.clear();
  container_.release();
  lstServices->hide();
  doEvents();
  setBusy(true);
  doEvents();
  bool listed = false;
  try {
    const QString path = customList_ ? itemKey_ + QStringLiteral(",computer")
                                     : QStringLiteral("WinNT://") + domain_ + QLatin1Char('/') + computer_ + QStringLiteral(",computer");
    container_ = platform::adsi::GetObject(path);
    // Must be set before ListServices enumerates; without it a WinNT computer also returns its
    // users and groups.
    container_.put("Filter", QVariantList{QStringLiteral("Service")});
    listed = ListServices();
    if (listed) {
      lstServices->show();
      doEvents();
    }
  } catch (const com::Error& e) {
    // ListServices absorbs the automation errors of its own steps, so those arriving here come
    // from binding or from setting the filter. A path syntax error and codes 53 and 5 keep the
    // list hidden; after other errors it is shown empty.
    const qint32 code = computeradmin::win32Code(e);
    const bool hidden = quint32(e.number) == quint32(platform::MK_E_SYNTAX) || code == 53 || code == 5;
    if (!hidden) lstServices->show();
  }
  setBusy(false);
  doEvents();
  return listed;
}

namespace {

// The row icon of a service state; empty for the states that get no row.
QString stateIcon(qint32 status) {
  switch (status) {
    case 1:
    case 3: return QStringLiteral("stop");
    case 2:
    case 4: return QStringLiteral("play");
    case 6:
    case 7: return QStringLiteral("pause");
    default: return QString();
  }
}

}  // namespace

bool frmServices::ListServices() {
  const QString fetching = QStringLiteral("Fetching Services ... Please Wait");
  lblStatus->setText(fetching);
  lblStatus->show();
  doEvents();
  // Reset once per pass, so the steps share one budget. A service that answers 1061 three times
  // costs 750 ms and leaves 117 waits for the rest.
  fetchWaits_ = 0;
  // One step of the pass, run again while the service manager answers 1061
  // and the fetch has waits left; any other failure skips the step.
  auto step = [&](const QString& waitingOn, const std::function<void()>& body) {
    // The body may run several times, so it must hold only work that can be repeated, like the
    // reads below.
    for (;;) {
      try {
        body();
        return true;
      } catch (const com::Error& e) {
        if (computeradmin::win32Code(e) != kCannotAcceptControl || fetchWaits_ >= kFetchWaits) return false;
        ++fetchWaits_;
        lblStatus->setText(QStringLiteral("Waiting on ") + waitingOn);
        doEvents();
        platform::runtime::sleep(kWaitMs);
        lblStatus->setText(fetching);
        doEvents();
      }
    }
  };
  QList<QVariant> children;
  // A failed enumeration leaves children empty, and the row count below then reports the failure.
  step(QString(), [&] { children = container_.call("NewEnum").toList(); });
  for (const QVariant& child : children) {
    const com::Object service = child.value<com::Object>();
    QString name, display;
    if (!step(QString(), [&] {
          name = service.get("Name").toString();
          display = service.get("DisplayName").toString();
        }))
      continue;
    qint32 status = 0;
    // A service whose status cannot be read gets no row, yet it still enters the map below and can
    // be found by its display name.
    if (step(display, [&] { status = service.get("Status").toInt(); })) {
      const QString icon = stateIcon(status);
      if (!icon.isEmpty()) lstServices->addRow(name, {display}, imglstSmall().icon(icon));
    }
    // If two services named A1 and A2 share a display name, the map keeps the one enumerated
    // first; a plain insert would overwrite it.
    if (!displayNames_.contains(display)) displayNames_.insert(display, name);
  }
  if (lstServices->rowCount() == 0) return false;
  RestoreSelection();
  doEvents();
  lblStatus->clear();
  lblStatus->hide();
  return true;
}

// Needs at least one row, which ListServices checks before calling. The remembered key is a
// service Name and not a row number, so it survives a changed order; on a first fetch, or when
// that service is gone, row 0 is taken.
void frmServices::RestoreSelection() {
  const int row = lastSelectedKey_.isEmpty() ? -1 : lstServices->rowOfKey(lastSelectedKey_);
  lstServices->selectRow(row >= 0 ? row : 0);
  lstServices_ItemClick();
}

// Throws for an unknown display name or a released container instead of returning null, so callers
// must be ready for com::Error. The lookup in the container goes by Name, hence the detour through
// the map.
com::Object frmServices::serviceByDisplayName(const QString& displayName) const {
  const auto found = displayNames_.constFind(displayName);
  if (found == displayNames_.constEnd() || container_.isNull()) throw com::Error::of(platform::E_ADS_UNKNOWN_OBJECT);
  return container_.call("GetObject", {QStringLiteral("service"), *found}).value<com::Object>();
}

com::Object frmServices::selectedService() const {
  const int row = lstServices->selectedRow();
  if (row < 0) return com::Object();
  return serviceByDisplayName(lstServices->text(row));
}

void frmServices::setButtonsForState(qint32 status) {
  switch (status) {
    case 1:
    case 3:
      cmdStart->setEnabled(true);
      cmdPause->setEnabled(false);
      cmdStop->setEnabled(false);
      break;
    case 2:
    case 4:
      cmdStart->setEnabled(false);
      cmdPause->setEnabled(true);
      cmdPause->setText(QStringLiteral("&Pause"));
      cmdStop->setEnabled(true);
      break;
    case 6:
    case 7:
      cmdStart->setEnabled(false);
      cmdPause->setEnabled(true);
      cmdPause->setText(QStringLiteral("&Continue"));
      cmdStop->setEnabled(true);
      break;
    default:
      break;
  }
  // text() returns a copy, so removing the ampersand leaves the shortcut on the button. It runs
  // after the switch to pick up a caption that has just become Continue.
  cmdPause->setAccessibleName(cmdPause->text().remove(QLatin1Char('&')));
}

// The flag turns away a nested call while one is still reading. The state sets the buttons first
// and the later tests only switch them off, so moving setButtonsForState down would undo those
// tests.
void frmServices::lstServices_ItemClick() {
  if (selectionBusy_) return;
  selectionBusy_ = true;
  try {
    const int row = lstServices->selectedRow();
    if (row >= 0) {
      const com::Object service = selectedService();
      showStartType(service.get("StartType").toInt());
      const qint32 status = service.get("Status").toInt();
      setButtonsForState(status);
      const QString name = service.get("Name").toString();
      qint32 mask = 0;
      // A mask of 1 keeps Stop as the state left it and disables Pause. If the mask cannot be had,
      // both buttons keep what the state gave them.
      if (adminnetx::GetSuppServCont(computer_, name, mask)) {
        if (!(mask & 1)) cmdStop->setEnabled(false);
        if (!(mask & 2)) cmdPause->setEnabled(false);
      }
      // Relies on showStartType having run above: a service whose start type is Disabled cannot be
      // started even when it is stopped.
      if (optStartup[2]->isChecked()) cmdStart->setEnabled(false);
      txtPath->setText(service.get("Path").toString());
      txtInternalName->setText(name);
      fillAccountFields(service);
      // Comes after the account fields because filling the combo box can raise editTextChanged and
      // so run txtAccountName_Change.
      cmdSet->setEnabled(false);
      txtStartupParameters->clear();
      // Stored last, so a selection whose details could not be read in full does not replace the
      // remembered one.
      lastSelectedKey_ = lstServices->key(row);
    }
  } catch (const com::Error&) {
    // A step that fails ends the handler there.
  }
  // Placed after the try so that a caught failure also drops the flag; left set, it would make
  // later clicks return at once.
  selectionBusy_ = false;
}
